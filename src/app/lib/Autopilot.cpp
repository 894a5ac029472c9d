#include "app/lib/Autopilot.h"

#include <cmath>
#include <cstdio>

#include "game/collection/Collectable.h"
#include "game/collection/Pickable.h"
#include "game/core/GameManager.h"
#include "game/core/Inventory.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/InputDevices.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace app {
namespace {

constexpr float kDragPixels = 100.0f;     // a full-length drag: full speed
constexpr float kArrive = 0.6f;           // close enough to a piece or a spot (world units)
constexpr double kStuckSeconds = 2.5;     // no progress for this long: back off and turn
constexpr double kUnstickSeconds = 0.8;
constexpr float kProgress = 0.4f;         // moving this far counts as progress

float FlatDistanceSqr(const platform::Vec3& a, const platform::Vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

template <class T>
void Collect(const platform::Scene& scene, std::vector<platform::Ref<T>>& out) {
  out.clear();
  std::vector<T*> found;
  for (platform::SceneObject* root : scene.Roots()) root->GetComponentsInChildren(found, true);
  out.reserve(found.size());
  for (T* c : found) out.emplace_back(c);
}

template <class T>
platform::Ref<T> FindFirst(const platform::Scene& scene) {
  for (platform::SceneObject* root : scene.Roots()) {
    if (T* c = root->GetComponentInChildren<T>(true)) return platform::Ref<T>(c);
  }
  return {};
}

platform::SceneObject* FindTagged(platform::SceneObject& o, std::string_view tag) {
  if (o.CompareTag(tag)) return &o;
  for (platform::Transform* c : o.GetTransform().Children()) {
    if (platform::SceneObject* f = FindTagged(c->GetObject(), tag)) return f;
  }
  return nullptr;
}

}  // namespace

const char* Autopilot::GoalName(Goal g) {
  switch (g) {
    case Goal::Idle: return "wait";
    case Goal::Dig: return "dig";
    case Goal::UnloadBricks: return "unload at the brick station";
    case Goal::UnloadMoney: return "unload at the money station";
    case Goal::Fetch: return "fetch bricks from the yard";
    case Goal::Deliver: return "deliver bricks to the bridge";
    case Goal::Unstick: return "back off";
  }
  return "?";
}

void Autopilot::Start(platform::InputDevices& devices) {
  devices_ = &devices;
  devices.AddSource(*this);
}

void Autopilot::Stop() {
  if (devices_) devices_->RemoveSource(*this);
  devices_ = nullptr;
}

void Autopilot::Refresh(platform::Scene& scene) {
  // Once per scene: the level's pieces, chunks, stations and the vehicle never change identity.
  scene_ = &scene;
  sceneFrames_ = 0;
  goal_ = Goal::Idle;
  fingerDown_ = false;
  vehicle_ = nullptr;
  for (platform::SceneObject* root : scene.Roots()) {
    if (platform::SceneObject* v = FindTagged(*root, "Loader")) {
      vehicle_ = v;
      break;
    }
  }
  inventory_ = platform::AssetDatabase::Get().LoadDataAsset<game::Inventory>("Inventory");
  Collect(scene, pieces_);
  Collect(scene, chunks_);
  lastProgressTime_ = platform::Time::CurrentTime();
  if (vehicle_) lastProgressPos_ = vehicle_->GetTransform().Position();
}

Autopilot::Target Autopilot::NearestDiggable(const platform::Vec3& from) {
  Target best;
  float bestD = 0;
  auto consider = [&](const platform::Vec3& p) {
    const float d = FlatDistanceSqr(from, p);
    if (!best.valid || d < bestD) {
      best.valid = true;
      best.position = p;
      bestD = d;
    }
  };
  // Loose chunks first matter as much as unbroken pieces: a layer clears when every chunk arrived.
  for (const auto& c : chunks_) {
    if (c && c->GetObject().ActiveInHierarchy() && !c->IsFlying() && !c->HasArrived()) {
      consider(c->GetTransform().Position());
    }
  }
  for (const auto& p : pieces_) {
    if (p && p->IsOpen() && !p->IsBroken()) consider(p->GetTransform().Position());
  }
  return best;
}

Autopilot::Goal Autopilot::Choose() {
  game::GameManager* gm = game::GameManager::Instance();
  if (!gm || !inventory_ || !vehicle_) return Goal::Idle;
  const bool layersLeft = gm->CurrentIndex() < gm->LayerCount();
  const bool full = inventory_->Collected() >= inventory_->Capacity();
  if (layersLeft && !full) return Goal::Dig;
  return Goal::Idle;
}

Autopilot::Target Autopilot::TargetOf(Goal goal) {
  switch (goal) {
    case Goal::Dig: return NearestDiggable(vehicle_->GetTransform().Position());
    default: return {};
  }
}

void Autopilot::Announce(Goal goal) {
  if (goal == goal_) return;
  goal_ = goal;
  game::GameManager* gm = game::GameManager::Instance();
  std::printf("autopilot %7.1fs  %-30s layer %d/%d  load %d/%d  money %d\n", platform::Time::CurrentTime(),
              GoalName(goal), gm ? gm->CurrentIndex() : 0, gm ? gm->LayerCount() : 0,
              inventory_ ? inventory_->Collected() : 0, inventory_ ? inventory_->Capacity() : 0,
              inventory_ ? inventory_->Money() : 0);
  std::fflush(stdout);
}

void Autopilot::Steer(platform::InputDevices& devices, const Target& target) {
  if (!fingerDown_) {
    devices.TouchBegan(0, fingerStart_);
    fingerDown_ = true;
    return;
  }
  platform::Vec2 drag(0, 0);
  if (target.valid && vehicle_) {
    const platform::Vec3 at = vehicle_->GetTransform().Position();
    const float dx = target.position.x - at.x, dz = target.position.z - at.z;
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len > 1e-3f) {
      // Slow down near the goal so the vehicle stops on it instead of circling it.
      const float speed = len > 2.0f ? 1.0f : std::max(0.35f, len / 2.0f);
      drag = platform::Vec2(dx / len, dz / len) * (kDragPixels * speed);
    }
  }
  devices.TouchMoved(0, fingerStart_ + drag);
}

void Autopilot::Feed(platform::InputDevices& devices) {
  platform::World* world = platform::World::CurrentOrNull();
  if (!world) return;
  platform::Scene& scene = world->ActiveScene();
  if (&scene != scene_) Refresh(scene);
  ++sceneFrames_;
  if (!vehicle_) return;
  const double now = platform::Time::CurrentTime();
  const platform::Vec3 at = vehicle_->GetTransform().Position();

  Goal goal = Choose();
  Target target = TargetOf(goal);
  if (goal != Goal::Idle && !target.valid) goal = Goal::Idle;

  // Unstick: when driving but not getting anywhere, back off in a new direction for a moment.
  if (goal == Goal::Idle || FlatDistanceSqr(at, lastProgressPos_) > kProgress * kProgress) {
    lastProgressPos_ = at;
    lastProgressTime_ = now;
  } else if (now - lastProgressTime_ > kStuckSeconds && now >= unstickUntil_) {
    ++unstickCount_;
    const float angle = 2.39996323f * static_cast<float>(unstickCount_);  // golden angle: new ways out
    unstickDir_ = platform::Vec3(std::cos(angle), 0, std::sin(angle));
    unstickUntil_ = now + kUnstickSeconds;
    lastProgressTime_ = now;
  }
  if (now < unstickUntil_) {
    goal = Goal::Unstick;
    target.valid = true;
    target.position = at + unstickDir_ * 5.0f;
  }
  Announce(goal);
  if (goal == Goal::Idle) target.valid = false;
  Steer(devices, target);
}

}  // namespace app
