#pragma once
// A small digging level built by code: layers of pieces (solid box, look, particles, a chunk
// below each) and a vehicle whose "Loader" and "Sucker" colliders really overlap them as the
// test drives it about. Real colliders, real trigger reports, fixed frames of 0.02 s.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/collection/Collectable.h"
#include "game/collection/CollectableColoring.h"
#include "game/collection/CollectableLayer.h"
#include "game/collection/CollectionTypes.h"
#include "game/collection/Diamond.h"
#include "game/collection/DiamondSettings.h"
#include "game/collection/Pickable.h"
#include "game/collection/Sucker.h"
#include "game/core/CoreTypes.h"
#include "game/core/GameManager.h"
#include "game/core/Inventory.h"
#include "game/core/MovementSettings.h"
#include "game/core/UpgradeHandler.h"
#include "game/effects/IAudio.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/AnimationCurve.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateRef.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

namespace collection_test {

using platform::Color;
using platform::Vec3;

using testing_support::GetField;
using testing_support::SetField;

// A sound component that counts its plays.
class SoundProbe : public platform::Component, public game::IAudio {
 public:
  void Play() override { ++plays; }
  int plays = 0;
};

// The shared data assets of a level.
struct Assets {
  game::Inventory inventory;
  game::MovementSettings movement;
  game::UpgradeHandler upgrades;
  game::DiamondSettings diamondSettings;
  Assets() {
    game::RegisterCoreTypes();
    game::RegisterCollectionTypes();
    platform::Register<SoundProbe>();
    SetField(inventory, "BaseCapacity", 20);
    SetField(upgrades, "inventory", &inventory);
    SetField(upgrades, "moveSettings", &movement);
    inventory.Init();
  }
};

// One piece as a level file would author it: a solid box with its look and particles, and a chunk.
struct Piece {
  platform::SceneObject* object = nullptr;
  game::Collectable* collectable = nullptr;
  platform::BoxCollider* box = nullptr;
  platform::MeshRenderer* look = nullptr;
  platform::ParticleSystem* particles = nullptr;  // collides with the particle killer
  platform::ParticleSystem* dust = nullptr;       // no collision
  platform::SceneObject* chunkObject = nullptr;
  game::Pickable* chunk = nullptr;
  platform::SphereCollider* chunkCollider = nullptr;
  platform::MeshRenderer* chunkLook = nullptr;
  SoundProbe* chunkSound = nullptr;

  Vec3 Position() const { return object->GetTransform().Position(); }
  Vec3 ChunkPosition() const { return chunkObject->GetTransform().Position(); }
};

inline Piece MakePiece(platform::Scene& s, platform::Transform* parent, const Vec3& at, Assets& assets,
                       bool authoredTrigger = false) {
  Piece p;
  p.object = s.CreateObject("Piece", parent);
  p.object->GetTransform().SetPosition(at);
  p.box = p.object->AddComponent<platform::BoxCollider>();
  p.box->SetIsTrigger(authoredTrigger);
  p.look = p.object->AddComponent<platform::MeshRenderer>();
  p.object->AddComponent<game::CollectableColoring>();
  p.particles = p.object->AddComponent<platform::ParticleSystem>();
  p.particles->SetCollisionEnabled(true);
  p.particles->SetLooping(false);
  SetField(*p.particles, "playOnEnable", false);
  auto* dustObject = s.CreateObject("Dust", &p.object->GetTransform());
  p.dust = dustObject->AddComponent<platform::ParticleSystem>();
  p.dust->SetLooping(false);
  SetField(*p.dust, "playOnEnable", false);
  p.collectable = p.object->AddComponent<game::Collectable>();

  p.chunkObject = s.CreateObject("Chunk", &p.object->GetTransform());
  p.chunkObject->GetTransform().SetLocalPosition({0, 0.25f, 0});
  p.chunkCollider = p.chunkObject->AddComponent<platform::SphereCollider>();
  p.chunkCollider->SetRadius(0.3f);
  p.chunkLook = p.chunkObject->AddComponent<platform::MeshRenderer>();
  p.chunkLook->SetEnabled(false);  // authored hidden: the break shows it
  p.chunkObject->AddComponent<game::CollectableColoring>();
  p.chunkSound = p.chunkObject->AddComponent<SoundProbe>();
  p.chunk = p.chunkObject->AddComponent<game::Pickable>();
  SetField(*p.chunk, "collider", platform::Ref<platform::Collider>(p.chunkCollider));
  SetField(*p.chunk, "inventory", &assets.inventory);
  return p;
}

struct Layer {
  platform::SceneObject* object = nullptr;
  game::CollectableLayer* layer = nullptr;
  std::vector<Piece> pieces;
};

struct LayerPlan {
  int pieces = 3;
  int diamonds = 0;               // numberOfDiamondsInLayer
  platform::TemplateRef diamond;  // the diamond template
  float spacing = 3.0f;           // 3 units: the vehicle touches one piece at a time
  bool authoredTrigger = false;   // the pieces' colliders as authored
};

// A layer of n pieces, `diamonds` of them asked to hold a copy of `diamond`.
inline LayerPlan Pieces(int n, int diamonds = 0, platform::TemplateRef diamond = {}) {
  LayerPlan plan;
  plan.pieces = n;
  plan.diamonds = diamonds;
  plan.diamond = std::move(diamond);
  return plan;
}

// A row of pieces along x at height y.
inline Layer MakeLayer(platform::Scene& s, const LayerPlan& plan, float y, Assets& assets) {
  Layer l;
  l.object = s.CreateObject("Layer");
  l.layer = l.object->AddComponent<game::CollectableLayer>();
  SetField(*l.layer, "numberOfDiamondsInLayer", plan.diamonds);
  SetField(*l.layer, "diamond", plan.diamond);
  for (int i = 0; i < plan.pieces; ++i) {
    l.pieces.push_back(MakePiece(s, &l.object->GetTransform(), {plan.spacing * i, y, 0}, assets, plan.authoredTrigger));
  }
  return l;
}

// The diamond template: a look, a sound, a sparkle below it.
inline platform::TemplateRef MakeDiamondTemplate(testing_support::TestWorld& tw, Assets& assets) {
  platform::Scene& store = tw.World().TemplateStore();
  platform::SceneObject* proto = store.CreateObject("Diamond");
  proto->AddComponent<platform::MeshRenderer>();
  proto->AddComponent<SoundProbe>();
  platform::SceneObject* sparkleObject = store.CreateObject("Sparkle", &proto->GetTransform());
  auto* sparkle = sparkleObject->AddComponent<platform::ParticleSystem>();
  sparkle->SetLooping(false);
  SetField(*sparkle, "playOnEnable", false);
  auto* diamond = proto->AddComponent<game::Diamond>();
  SetField(*diamond, "inventory", &assets.inventory);
  SetField(*diamond, "settings", &assets.diamondSettings);
  SetField(*diamond, "collectedParticle", platform::Ref<platform::ParticleSystem>(sparkle));
  return platform::TemplateRef{proto, "diamond"};
}

// The vehicle: a kinematic root with the "Loader" box, the "Sucker" sphere and the suction point
// one unit above the root.
struct Vehicle {
  platform::SceneObject* root = nullptr;
  platform::SceneObject* loaderObject = nullptr;
  platform::BoxCollider* loader = nullptr;
  platform::SceneObject* suckerObject = nullptr;
  game::Sucker* sucker = nullptr;
  platform::SceneObject* suckPoint = nullptr;

  void MoveTo(const Vec3& at) { root->GetTransform().SetPosition(at); }
  Vec3 SuckPointPosition() const { return suckPoint->GetTransform().Position(); }
};

inline Vehicle MakeVehicle(platform::Scene& s, const Vec3& at, float suckSpeed = 2.0f,
                           platform::AnimationCurve curve = platform::AnimationCurve::Linear(0, 0, 1, 1),
                           bool loaderIsTrigger = false) {
  Vehicle v;
  v.root = s.CreateObject("Vehicle");
  v.root->GetTransform().SetPosition(at);
  v.root->AddComponent<platform::KinematicBody>();
  v.loaderObject = s.CreateObject("LoaderCollider", &v.root->GetTransform());
  v.loaderObject->SetTag("Loader");
  v.loader = v.loaderObject->AddComponent<platform::BoxCollider>();
  v.loader->SetIsTrigger(loaderIsTrigger);
  v.suckerObject = s.CreateObject("SuckerVolume", &v.root->GetTransform());
  v.suckerObject->SetTag("Sucker");
  auto* volume = v.suckerObject->AddComponent<platform::SphereCollider>();
  volume->SetRadius(1.0f);
  volume->SetIsTrigger(true);
  v.sucker = v.suckerObject->AddComponent<game::Sucker>();
  v.suckPoint = s.CreateObject("SuckPoint", &v.root->GetTransform());
  v.suckPoint->GetTransform().SetLocalPosition({0, 1, 0});
  SetField(*v.sucker, "SuckPoint", platform::Ref<platform::Transform>(&v.suckPoint->GetTransform()));
  SetField(*v.sucker, "SuckSpeed", suckSpeed);
  SetField(*v.sucker, "SuckingCurve", std::move(curve));
  return v;
}

// Far from every piece.
inline const Vec3 kParked{0, 0, -50};

const std::vector<Color> kLayerColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};

// A level: the game manager, its layers stacked 2 units apart (layer 0 on top), the particle
// killer plane and the vehicle, parked.
struct Level {
  game::GameManager* manager = nullptr;
  std::vector<Layer> layers;
  Vehicle vehicle;
  platform::SceneObject* killer = nullptr;

  Layer& operator[](int i) { return layers[static_cast<std::size_t>(i)]; }
};

struct LevelPlan {
  std::vector<LayerPlan> layers{LayerPlan{}};
  float suckSpeed = 2.0f;
  platform::AnimationCurve curve = platform::AnimationCurve::Linear(0, 0, 1, 1);
  bool loaderIsTrigger = false;
};

inline Level LoadLevel(testing_support::TestWorld& tw, Assets& assets, const LevelPlan& plan) {
  Level level;
  tw.LoadScene("level", [&](platform::Scene& s) {
    level.manager = s.CreateObject("GameManager")->AddComponent<game::GameManager>();
    level.killer = s.CreateObject("ParticleKiller");
    std::vector<platform::Ref<game::LevelLayer>> refs;
    std::vector<Color> colors;
    for (std::size_t i = 0; i < plan.layers.size(); ++i) {
      level.layers.push_back(MakeLayer(s, plan.layers[i], -2.0f * static_cast<float>(i), assets));
      refs.emplace_back(level.layers.back().layer);
      colors.push_back(kLayerColors[i % kLayerColors.size()]);
    }
    SetField(*level.manager, "collectableLayers", refs);
    SetField(*level.manager, "layersColors", colors);
    SetField(*level.manager, "inventory", &assets.inventory);
    SetField(*level.manager, "upgrades", &assets.upgrades);
    level.manager->CollectableParticleKiller = &level.killer->GetTransform();
    level.vehicle = MakeVehicle(s, kParked, plan.suckSpeed, plan.curve, plan.loaderIsTrigger);
  });
  tw.StepFrames(1);  // the manager's first frame sets the layers up
  return level;
}

// Drives onto a piece and stays `frames` frames (the break, then the capture).
inline void Visit(testing_support::TestWorld& tw, Vehicle& v, const Vec3& at, int frames = 3) {
  v.MoveTo(at);
  tw.StepFrames(frames);
}

// Records, at each CollectedChanged, the load and the game manager's layer index.
class LoadListener : public platform::Component {
 public:
  game::Inventory* inventory = nullptr;
  std::vector<std::pair<int, int>> heard;  // (Collected, GameManager current index)
  void Listen(game::Inventory& i) {
    inventory = &i;
    i.CollectedChanged.Add<&LoadListener::Heard>(this);
  }
  void OnDestroy() override {
    if (inventory) inventory->CollectedChanged.Remove<&LoadListener::Heard>(this);
  }
  void Heard() {
    game::GameManager* m = game::GameManager::Instance();
    heard.emplace_back(inventory->Collected(), m ? m->CurrentIndex() : -1);
  }
};

}  // namespace collection_test
