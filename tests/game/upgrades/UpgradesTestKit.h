#pragma once
// The vehicle as the upgrades see it, built by code: a kinematic root carrying the "Loader"
// collider (with the Unloader the stations know it by), the body with the three growing parts and
// the brick holder, and an upgrade zone to drive into. Fixed frames of 0.02 s, real trigger reports.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "game/core/CoreTypes.h"
#include "game/core/Inventory.h"
#include "game/core/MovementSettings.h"
#include "game/core/UpgradeHandler.h"
#include "game/production/ProductionTypes.h"
#include "game/production/Unloader.h"
#include "game/upgrades/CapacityUpgradeVizual.h"
#include "game/upgrades/LoaderBodyUpgrade.h"
#include "game/upgrades/PowerUpgradeVizual.h"
#include "game/upgrades/SpeedUpgradeVizual.h"
#include "game/upgrades/UpgradeTrigger.h"
#include "game/upgrades/UpgradeTypes.h"
#include "game/upgrades/UpgradeVizual.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

namespace upgrades_test {

using platform::Vec3;

// Frames per second of the test world.
constexpr int kFps = 50;
// Frames of one growth with the default duration of 0.5 s.
constexpr int kGrowthFrames = kFps / 2;

using testing_support::SetField;

inline void ExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The shared data assets, with money for any number of purchases.
struct Assets {
  game::Inventory inventory;
  game::MovementSettings movement;
  game::UpgradeHandler upgrades;
  Assets() {
    platform::RegisterPhysicsTypes();
    game::RegisterCoreTypes();
    game::RegisterProductionTypes();
    game::RegisterUpgradeTypes();
    SetField(inventory, "BaseCapacity", 20);
    SetField(upgrades, "inventory", &inventory);
    SetField(upgrades, "moveSettings", &movement);
    inventory.Init();
    inventory.SetMoney(1000000000);
  }
  // Restores these levels as a level start does.
  void Restore(testing_support::TestWorld& w, int speed, int power, int capacity) {
    w.Store().SetInt(game::UpgradeHandler::SPEED_UPGRADE, speed);
    w.Store().SetInt(game::UpgradeHandler::POWER_UPGRADE, power);
    w.Store().SetInt(game::UpgradeHandler::CAPACITY_UPGRADE, capacity);
    inventory.SetMoney(1000000000);
    upgrades.Init();
  }
};

enum class Kind { Speed, Power, Capacity };

inline const char* Name(Kind k) {
  switch (k) {
    case Kind::Speed:
      return "speed";
    case Kind::Power:
      return "power";
    case Kind::Capacity:
      return "capacity";
  }
  return "";
}

inline void Buy(game::UpgradeHandler& upgrades, Kind k) {
  switch (k) {
    case Kind::Speed:
      upgrades.UpgradeSpeed();
      break;
    case Kind::Power:
      upgrades.UpgradePower();
      break;
    case Kind::Capacity:
      upgrades.UpgradeCapacity();
      break;
  }
}

// Counts a part's finished growths.
class GrowthListener : public platform::Component {
 public:
  int heard = 0;
  void Listen(game::UpgradeVizual& part) { part.Upgraded.Add<&GrowthListener::Heard>(this); }
  void Heard() { ++heard; }
};

// Records every UpgradeZoneEntered from Listen on, as the upgrade panel listens.
class ZoneListener : public platform::Component {
 public:
  game::UpgradeHandler* upgrades = nullptr;
  std::vector<bool> heard;
  void Listen(game::UpgradeHandler& u) {
    upgrades = &u;
    u.UpgradeZoneEntered.Add<&ZoneListener::Heard>(this);
  }
  void OnDestroy() override {
    if (upgrades) upgrades->UpgradeZoneEntered.Remove<&ZoneListener::Heard>(this);
  }
  void Heard(bool entered) { heard.push_back(entered); }
};

inline void RegisterProbes() {
  platform::Register<GrowthListener>();
  platform::Register<ZoneListener>();
}

// One growing part under the body, at its authored scale.
template <class Part>
Part* MakePart(platform::Scene& s, platform::Transform* parent, std::string_view name, Assets& assets,
               const Vec3& authored) {
  platform::SceneObject* o = s.CreateObject(name, parent);
  o->GetTransform().SetLocalScale(authored);
  auto* part = o->AddComponent<Part>();
  SetField(*part, "upgrades", &assets.upgrades);
  return part;
}

struct VehiclePlan {
  Vec3 bodyScale{1, 1, 1};
  Vec3 speedScale{1, 1, 1};
  Vec3 powerScale{0.5f, 0.5f, 0.5f};
  Vec3 capacityScale{2, 1, 1};
  Vec3 holderPosition{0.3f, 0.4f, 0.5f};  // authored; the body replaces it
  bool holder = true;
};

// The vehicle: root (kinematic) › LoaderCollider ("Loader", box, Unloader); root › Body
// (LoaderBodyUpgrade) › Speed, Power, Capacity parts and the BrickHolder.
struct Vehicle {
  platform::SceneObject* root = nullptr;
  platform::SceneObject* loaderObject = nullptr;
  platform::SceneObject* body = nullptr;
  game::LoaderBodyUpgrade* bodyUpgrade = nullptr;
  game::SpeedUpgradeVizual* speed = nullptr;
  game::PowerUpgradeVizual* power = nullptr;
  game::CapacityUpgradeVizual* capacity = nullptr;
  platform::SceneObject* holder = nullptr;

  game::UpgradeVizual* Part(Kind k) const {
    switch (k) {
      case Kind::Speed:
        return speed;
      case Kind::Power:
        return power;
      case Kind::Capacity:
        return capacity;
    }
    return nullptr;
  }
  Vec3 Scale(Kind k) const { return Part(k)->GetTransform().LocalScale(); }
  Vec3 BodyScale() const { return body->GetTransform().LocalScale(); }
  Vec3 HolderPosition() const { return holder->GetTransform().LocalPosition(); }
  void MoveTo(const Vec3& at) { root->GetTransform().SetPosition(at); }
};

inline Vehicle MakeVehicle(platform::Scene& s, Assets& assets, const VehiclePlan& plan, const Vec3& at) {
  Vehicle v;
  v.root = s.CreateObject("Vehicle");
  v.root->GetTransform().SetPosition(at);
  v.root->AddComponent<platform::KinematicBody>();
  v.loaderObject = s.CreateObject("LoaderCollider", &v.root->GetTransform());
  v.loaderObject->SetTag("Loader");
  v.loaderObject->AddComponent<platform::BoxCollider>();
  v.loaderObject->AddComponent<game::Unloader>();

  v.body = s.CreateObject("Body", &v.root->GetTransform());
  v.body->GetTransform().SetLocalScale(plan.bodyScale);
  v.bodyUpgrade = v.body->AddComponent<game::LoaderBodyUpgrade>();
  SetField(*v.bodyUpgrade, "upgrades", &assets.upgrades);
  platform::Transform* body = &v.body->GetTransform();
  v.speed = MakePart<game::SpeedUpgradeVizual>(s, body, "Speed", assets, plan.speedScale);
  v.power = MakePart<game::PowerUpgradeVizual>(s, body, "Power", assets, plan.powerScale);
  v.capacity = MakePart<game::CapacityUpgradeVizual>(s, body, "Capacity", assets, plan.capacityScale);
  v.holder = s.CreateObject("BrickHolder", body);
  v.holder->GetTransform().SetLocalPosition(plan.holderPosition);
  if (plan.holder)
    SetField(*v.bodyUpgrade, "brickHolder", platform::Ref<platform::Transform>(&v.holder->GetTransform()));
  return v;
}

// Far from the zone.
inline const Vec3 kParked{0, 0, -50};

// A level with the vehicle parked; the first frame has run.
inline Vehicle LoadVehicle(testing_support::TestWorld& w, Assets& assets, const VehiclePlan& plan = {}) {
  Vehicle v;
  w.LoadScene("level", [&](platform::Scene& s) { v = MakeVehicle(s, assets, plan, kParked); });
  w.StepFrames(1);
  return v;
}

}  // namespace upgrades_test
