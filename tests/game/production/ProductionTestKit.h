/*
 * Sets up the shared level and gives tests the handles to drive and read it. LoadLevel registers
 * the types, makes the brick and bundle templates, builds the scene and steps one frame; from then
 * on a test moves the vehicle or a walker, steps frames, and reads the yards, the pile and the
 * inventory. Yard, Pile and Vehicle hold plain pointers to scene objects, valid only while the
 * world lives. Production fields are set by name through SetField, so the names here must match
 * the registered ones.
 */
#pragma once
// A small production level built by code: a brick station, a simpler brick station and a money
// station, each with its yard or pile, the vehicle ("Loader" collider carrying the Unloader) and a
// walking worker ("Player"). Real colliders and trigger reports, fixed frames of 0.02 s (one
// physics step each).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/GameManager.h"
#include "game/core/Inventory.h"
#include "game/effects/IAudio.h"
#include "game/production/BrickProductionTrigger.h"
#include "game/production/CollectablesCollection.h"
#include "game/production/Money.h"
#include "game/production/MoneyProduction.h"
#include "game/production/PickableUnloading.h"
#include "game/production/Product.h"
#include "game/production/Production.h"
#include "game/production/ProductionTypes.h"
#include "game/production/Unloader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateRef.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

namespace production_test {

using platform::Color;
using platform::Vec2i;
using platform::Vec3;

using testing_support::SetField;

// A sound component that counts its plays.
class SoundProbe : public platform::Component, public game::IAudio {
 public:
  // Plays nothing; being a component as well as an IAudio lets the probe sit on the very object
  // that is to sound.
  void Play() override { ++plays; }
  int plays = 0;
};

// Counts MoneyChanged raises.
class MoneyListener : public platform::Component {
 public:
  game::Inventory* inventory = nullptr;
  int heard = 0;
  // Meant to be called once per listener: a second inventory would replace the pointer, and
  // OnDestroy would leave the first subscription behind.
  void Listen(game::Inventory& i) {
    inventory = &i;
    i.MoneyChanged.Add<&MoneyListener::Heard>(this);
  }
  // The event keeps a pointer to this component, so it has to be removed before the component
  // goes. That needs the inventory to be still alive, which is so when the Level was declared
  // before the world.
  void OnDestroy() override {
    if (inventory) inventory->MoneyChanged.Remove<&MoneyListener::Heard>(this);
  }
  void Heard() { ++heard; }
};

// Has to run before components of these types are built and their fields set. LoadLevel calls it
// for every level, so it runs many times in one process.
inline void RegisterTypes() {
  game::RegisterProductionTypes();
  platform::Register<SoundProbe>();
  platform::Register<MoneyListener>();
}

inline platform::ParticleSystem* AddQuietParticles(platform::SceneObject& o) {
  auto* p = o.AddComponent<platform::ParticleSystem>();
  // Starting by itself is switched off, so particles seen playing were started by the code under
  // test.
  SetField(*p, "playOnEnable", false);
  return p;
}

inline const std::string kCollectorTag = "Collector";

// The brick template: a small trigger box that code moves, a look and the Product.
inline platform::TemplateRef MakeBrickTemplate(testing_support::TestWorld& tw) {
  // Lives in the template store and not in the scene, so the model brick itself never lies about
  // in the level.
  platform::SceneObject* proto = tw.World().TemplateStore().CreateObject("Brick");
  proto->AddComponent<platform::KinematicBody>();
  auto* box = proto->AddComponent<platform::BoxCollider>();
  box->SetSize({0.4f, 0.4f, 0.4f});
  box->SetIsTrigger(true);
  proto->AddComponent<platform::MeshRenderer>();
  auto* product = proto->AddComponent<game::Product>();
  // The same constant tags the level's collector walker, which keeps the brick and the one who may
  // collect it in step.
  SetField(*product, "collectorTag", kCollectorTag);
  return platform::TemplateRef{proto, "brick"};
}

// The bundle template: a small trigger sphere that code moves, a look, the Money and its sound.
inline platform::TemplateRef MakeMoneyTemplate(testing_support::TestWorld& tw, game::Inventory& inventory) {
  platform::SceneObject* proto = tw.World().TemplateStore().CreateObject("Bundle");
  proto->AddComponent<platform::KinematicBody>();
  auto* sphere = proto->AddComponent<platform::SphereCollider>();
  sphere->SetRadius(0.2f);
  sphere->SetIsTrigger(true);
  proto->AddComponent<platform::MeshRenderer>();
  auto* money = proto->AddComponent<game::Money>();
  // Bundles pay into this inventory through a plain pointer, so it must outlive every bundle made
  // from the template.
  SetField(*money, "inventory", &inventory);
  proto->AddComponent<SoundProbe>();
  return platform::TemplateRef{proto, "money"};
}

// How a yard or pile is laid out.
struct GridSetup {
  // Keep this the first member: LevelSetup writes its pile as GridSetup{Vec3{40, 0, 10}}, which
  // fills members in order.
  Vec3 at{0, 0, 10};
  Vec3 centerOffset{0, 0, 0};
  // Spacing of columns along x, layers along y and rows along z.
  Vec3 offset{1, 0.5f, 2};
  // Columns and rows of one layer; (3, 2) puts 6 goods in a layer before the next begins.
  Vec2i layout{3, 2};
  Vec3 start{-4, 0, 0};    // start of the production line, from `at`
  Vec3 lineEnd{-2, 0, 0};  // its end, from `at`
  // A yard gets this as its production's own field, while a pile's object is turned by it.
  Vec3 rotation{0, 90, 0};
  // Seconds for the whole way from start to place, both legs together: 1 s is 50 frames.
  float duration = 1.0f;
  int prewarm = 0;  // goods made on the first frame
};

struct Yard {
  platform::SceneObject* object = nullptr;
  game::Production* production = nullptr;
  platform::SceneObject* start = nullptr;
  platform::SceneObject* lineEnd = nullptr;

  // Counts the places that hold a brick; the number of places itself does not shrink when bricks
  // leave.
  int Held() const {
    int n = 0;
    for (const game::ProductPlace& p : production->ProductPlaces) n += p.Populated ? 1 : 0;
    return n;
  }
  // Null when the place is free. The place must have been made already, since the index is not
  // checked.
  game::Product* At(int place) const {
    return production->ProductPlaces[static_cast<std::size_t>(place)].Populated.Get();
  }
};

inline Yard MakeYard(platform::Scene& s, const GridSetup& setup, const platform::TemplateRef& brick) {
  Yard y;
  y.object = s.CreateObject("Yard");
  y.object->GetTransform().SetPosition(setup.at);
  y.start = s.CreateObject("Start", &y.object->GetTransform());
  // Local to the yard, whose object is not turned, so the default start lies at (-4, 0, 10) in the
  // world.
  y.start->GetTransform().SetLocalPosition(setup.start);
  y.lineEnd = s.CreateObject("LineEnd", &y.object->GetTransform());
  y.lineEnd->GetTransform().SetLocalPosition(setup.lineEnd);
  y.production = y.object->AddComponent<game::Production>();
  SetField(*y.production, "product", brick);
  SetField(*y.production, "centerOffset", setup.centerOffset);
  SetField(*y.production, "offset", setup.offset);
  SetField(*y.production, "rotation", setup.rotation);
  SetField(*y.production, "moneyLayout", setup.layout);
  SetField(*y.production, "startProductionPoint", platform::Ref<platform::Transform>(&y.start->GetTransform()));
  SetField(*y.production, "endOfProductionLine", platform::Ref<platform::Transform>(&y.lineEnd->GetTransform()));
  SetField(*y.production, "productionDuration", setup.duration);
  SetField(*y.production, "prewarmCount", setup.prewarm);
  return y;
}

struct Pile {
  platform::SceneObject* object = nullptr;
  game::MoneyProduction* production = nullptr;
  platform::SceneObject* start = nullptr;
  platform::SceneObject* lineEnd = nullptr;

  // Null for a free place; an index at or past the number of places made so far is out of range.
  game::Money* At(int place) const {
    return production->MoneyPlaces()[static_cast<std::size_t>(place)].Populated.Get();
  }
  int Held() const {
    int n = 0;
    for (const game::MoneyPlace& p : production->MoneyPlaces()) n += p.Populated ? 1 : 0;
    return n;
  }
};

inline Pile MakePile(platform::Scene& s, const GridSetup& setup, const platform::TemplateRef& bundle) {
  Pile p;
  p.object = s.CreateObject("Pile");
  p.object->GetTransform().SetPosition(setup.at);
  p.object->GetTransform().SetEulerAngles(setup.rotation);  // the pile's own turn is the bundles'
  // Start and LineEnd stay outside the pile's hierarchy and are placed in world space. As children
  // they would swing round with the pile's 90 degree turn; this way the default line runs from
  // (36, 0, 10) to (38, 0, 10).
  p.start = s.CreateObject("Start");
  p.start->GetTransform().SetPosition(setup.at + setup.start);
  p.lineEnd = s.CreateObject("LineEnd");
  p.lineEnd->GetTransform().SetPosition(setup.at + setup.lineEnd);
  p.production = p.object->AddComponent<game::MoneyProduction>();
  SetField(*p.production, "money", bundle);
  SetField(*p.production, "centerOffset", setup.centerOffset);
  SetField(*p.production, "offset", setup.offset);
  SetField(*p.production, "moneyLayout", setup.layout);
  SetField(*p.production, "startProductionPoint", platform::Ref<platform::Transform>(&p.start->GetTransform()));
  SetField(*p.production, "endOfProductionLine", platform::Ref<platform::Transform>(&p.lineEnd->GetTransform()));
  SetField(*p.production, "productionDuration", setup.duration);
  SetField(*p.production, "prewarmCount", setup.prewarm);
  return p;
}

// A station's trigger volume: a static 2 × 2 × 2 box.
inline platform::SceneObject* MakeStationObject(platform::Scene& s, std::string_view name, const Vec3& at) {
  platform::SceneObject* o = s.CreateObject(name);
  o->GetTransform().SetPosition(at);
  auto* box = o->AddComponent<platform::BoxCollider>();
  // The volume reaches 1 unit from its centre, so with stations 20 units apart the vehicle is in
  // one at a time.
  box->SetSize({2, 2, 2});
  box->SetIsTrigger(true);
  return o;
}

// The vehicle: a kinematic root whose child holds the "Loader" box and the Unloader.
struct Vehicle {
  platform::SceneObject* root = nullptr;
  platform::SceneObject* loaderObject = nullptr;
  platform::BoxCollider* loader = nullptr;
  game::Unloader* unloader = nullptr;
  platform::ParticleSystem* pour = nullptr;

  // Moves the root, and the loader box follows as its child. It is a jump, so nothing on the way
  // is touched; the stations notice it only once frames are stepped.
  void MoveTo(const Vec3& at) { root->GetTransform().SetPosition(at); }
};

// Without an unloader the tagged box still enters stations, but unloader and pour stay null.
inline Vehicle MakeVehicle(platform::Scene& s, const Vec3& at, bool withUnloader = true) {
  Vehicle v;
  v.root = s.CreateObject("Vehicle");
  v.root->GetTransform().SetPosition(at);
  v.root->AddComponent<platform::KinematicBody>();
  v.loaderObject = s.CreateObject("LoaderCollider", &v.root->GetTransform());
  // The brick stations are given this same tag as their unloaderTag.
  v.loaderObject->SetTag("Loader");
  v.loader = v.loaderObject->AddComponent<platform::BoxCollider>();
  if (withUnloader) {
    v.pour = AddQuietParticles(*v.loaderObject);
    v.unloader = v.loaderObject->AddComponent<game::Unloader>();
    SetField(*v.unloader, "particle", platform::Ref<platform::ParticleSystem>(v.pour));
  }
  return v;
}

// A kinematic walker whose sphere carries `tag`.
inline platform::SceneObject* MakeWalker(platform::Scene& s, std::string_view tag, const Vec3& at) {
  platform::SceneObject* o = s.CreateObject(tag);
  o->SetTag(tag);
  o->GetTransform().SetPosition(at);
  o->AddComponent<platform::KinematicBody>();
  o->AddComponent<platform::SphereCollider>()->SetRadius(0.3f);
  return o;
}

// The parking spots lie far behind the stations at z = 0 and the goods at z = 10, and 30 units
// from each other, so whatever is parked touches nothing.
inline const Vec3 kParked{0, 0, -50};
inline const Vec3 kWorkerParked{0, 0, -80};
inline const Vec3 kBrickStation{0, 0, 0};
inline const Vec3 kSimpleStation{20, 0, 0};
inline const Vec3 kMoneyStation{40, 0, 0};

struct LevelSetup {
  GridSetup yard;
  GridSetup pile{Vec3{40, 0, 10}};
  int dirtNeededForBrick = 10;
  int bricksDivider = 100;  // the simpler brick station's productionDivider
  // Together with the load it sets a bundle's multiplier, cut to a whole number: a load of 250
  // over 100 gives 2.
  int moneyDivider = 100;
  bool vehicleHasUnloader = true;
  std::vector<Color> layerColors;  // a game manager with these colours, when given
};

// The whole level, loaded as one scene and past its first frame. Declare it before the TestWorld:
// the scene points at its inventory until the world ends.
struct Level {
  game::Inventory inventory;
  platform::TemplateRef brick;
  platform::TemplateRef bundle;
  Yard yard;
  Yard simpleYard;
  Pile pile;
  platform::SceneObject* brickStationObject = nullptr;
  game::BrickProductionTrigger* brickStation = nullptr;
  platform::ParticleSystem* sucking = nullptr;
  platform::Animator* animator = nullptr;
  SoundProbe* sound = nullptr;
  game::PickableUnloading* simpleStation = nullptr;
  game::CollectablesCollection* moneyStation = nullptr;
  Vehicle vehicle;
  platform::SceneObject* worker = nullptr;
  platform::SceneObject* collector = nullptr;
  // Null unless the setup lists layer colours.
  game::GameManager* manager = nullptr;

  bool Sucking() const { return animator->GetBool("sucking"); }
};

inline void LoadLevel(testing_support::TestWorld& tw, Level& level, const LevelSetup& setup = {}) {
  RegisterTypes();
  // Both templates come before the scene, because the yards and the pile are handed them while it
  // is built.
  level.brick = MakeBrickTemplate(tw);
  level.bundle = MakeMoneyTemplate(tw, level.inventory);
  tw.LoadScene("production", [&](platform::Scene& s) {
    if (!setup.layerColors.empty()) {
      level.manager = s.CreateObject("GameManager")->AddComponent<game::GameManager>();
      SetField(*level.manager, "layersColors", setup.layerColors);
    }
    // Yards and pile are built before the stations, whose production fields point at them.
    level.yard = MakeYard(s, setup.yard, level.brick);
    GridSetup simple = setup.yard;
    // The simple yard takes every other setting from setup.yard, prewarm included. A changed
    // setup.yard.at moves only the first yard.
    simple.at = Vec3(20, 0, 10);
    level.simpleYard = MakeYard(s, simple, level.brick);
    level.pile = MakePile(s, setup.pile, level.bundle);

    level.brickStationObject = MakeStationObject(s, "BrickStation", kBrickStation);
    level.sucking = AddQuietParticles(*level.brickStationObject);
    level.animator = level.brickStationObject->AddComponent<platform::Animator>();
    level.sound = level.brickStationObject->AddComponent<SoundProbe>();
    // Added after the particles and the animator, since its fields refer to both.
    level.brickStation = level.brickStationObject->AddComponent<game::BrickProductionTrigger>();
    SetField(*level.brickStation, "unloaderTag", std::string("Loader"));
    SetField(*level.brickStation, "inventory", &level.inventory);
    SetField(*level.brickStation, "production", platform::Ref<game::Production>(level.yard.production));
    SetField(*level.brickStation, "dirtNeededForBrick", setup.dirtNeededForBrick);
    SetField(*level.brickStation, "suckingParticles", platform::Ref<platform::ParticleSystem>(level.sucking));
    SetField(*level.brickStation, "suckingAnimation", platform::Ref<platform::Animator>(level.animator));

    level.simpleStation =
        MakeStationObject(s, "SimpleStation", kSimpleStation)->AddComponent<game::PickableUnloading>();
    SetField(*level.simpleStation, "unloaderTag", std::string("Loader"));
    SetField(*level.simpleStation, "inventory", &level.inventory);
    SetField(*level.simpleStation, "production", platform::Ref<game::Production>(level.simpleYard.production));
    SetField(*level.simpleStation, "productionDivider", setup.bricksDivider);

    level.moneyStation =
        MakeStationObject(s, "MoneyStation", kMoneyStation)->AddComponent<game::CollectablesCollection>();
    SetField(*level.moneyStation, "inventory", &level.inventory);
    SetField(*level.moneyStation, "moneyProduction", platform::Ref<game::MoneyProduction>(level.pile.production));
    SetField(*level.moneyStation, "productionDivider", setup.moneyDivider);

    // The vehicle starts parked, so no station begins to take a load before a test moves it.
    level.vehicle = MakeVehicle(s, kParked, setup.vehicleHasUnloader);
    level.worker = MakeWalker(s, "Player", kWorkerParked);
    // Set 5 units aside, so the two walkers' spheres do not touch while both are parked.
    level.collector = MakeWalker(s, kCollectorTag, kWorkerParked + Vec3(5, 0, 0));
  });
  tw.StepFrames(1);  // first frames: the trigger hooks are live from here on
}

}  // namespace production_test
