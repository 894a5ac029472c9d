#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/lib/DigGrid.h"
#include "platform/input/InputSource.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace platform {
class BoxCollider;
class Component;
class Scene;
class SceneObject;
class Transform;
}  // namespace platform

namespace game {
class BrickPickup;
class BrickProductionTrigger;
class Bridge;
class Collectable;
class CollectableLayer;
class CollectablesCollection;
class Inventory;
class Loader;
class Money;
class MoneyProduction;
class MovementController;
class VehicleController;
class UpgradeButton;
class UpgradeHandler;
class UpgradeTrigger;
class UpgradesGui;
class Pickable;
class PickablesHolder;
class Production;
}  // namespace game

namespace app {

// Plays the game as a player would, through the touch path only: one finger held down, dragged
// from where it went down toward the next sensible goal (dig while the load has room, unload when
// full or when the layer is done, fetch bricks from the yard, deliver them to the bridge, sell
// every third load for money, pick the money up, and tap the cheapest affordable upgrade on the
// pad's panel). It reads the game's state to choose, never changes it, and is deterministic for a
// given run.
class Autopilot : public platform::InputSource {
 public:
  enum class Goal {
    Idle,
    Dig,
    UnloadBricks,
    UnloadMoney,
    Fetch,
    Deliver,
    CollectMoney,
    Upgrade,
    Burst,
    Board,
    Unstick
  };

  // Pushes its touches into the devices from the next input step on.
  void Start(platform::InputDevices& devices);
  void Stop();
  // True from Start to Stop (while its devices live).
  bool Playing() const { return devices_ != nullptr; }
  void Feed(platform::InputDevices& devices) override;
  void OnDevicesGone() override { devices_ = nullptr; }

  Goal CurrentGoal() const { return goal_; }
  static const char* GoalName(Goal g);

 private:
  struct Target {
    bool valid = false;
    platform::Vec3 position{0, 0, 0};
  };

  void Refresh(platform::Scene& scene);
  Goal Choose();
  Target TargetOf(Goal goal);
  // The nearest of the places that is switched on.
  Target Nearest(const std::vector<platform::Ref<platform::Component>>& places) const;
  // The nearest piece or chunk to dig, found once per frame; when the only ones left wait for the
  // vehicle to leave them, a spot away from them.
  Target NearestDiggable();
  // The vehicle breaks a piece (and captures a chunk) when its volume ENTERS it: a piece that
  // opened while the volume already overlapped it, or anything that lies in the volume undug, waits
  // until the vehicle has left it and is not a goal till then.
  void TrackWhatMustBeLeft(double now, bool digHere);
  bool MustLeave(const DigGrid::Entry& e) const;
  // True when the point lies in the vehicle's digging volume, grown by `margin` on every side.
  bool InDiggingVolume(const platform::Vec3& p, float margin) const;
  // True when the vehicle is where the goal's target is reached: for digging, the target inside
  // its digging volume; otherwise its middle close to the target on the ground.
  bool Arrived(Goal goal, const Target& target, const platform::Vec3& at) const;
  int YardBricks() const;
  // Units of load still to come from the level: one per piece or chunk not yet counted.
  int DirtLeftToDig() const;
  // The cheapest next upgrade level and its button, or null when none is affordable.
  game::UpgradeButton* AffordableUpgrade() const;
  // At the upgrade pad: lifts the driving finger, waits for the panel and taps the button.
  void TapUpgrade(platform::InputDevices& devices, game::UpgradeButton& button);
  int BricksNeeded() const;
  // The nearest holder that a touch would burst now within `reach` (any distance: negative), or an
  // invalid target.
  Target HolderWithin(float reach);
  bool PileHasMoney() const;
  // True for a bundle lying on the pile within the collector's reach.
  bool WithinReach(const game::Money& bundle) const;
  void Announce(Goal goal);
  // Drags the finger so that `mover` (the vehicle, or the worker on foot) goes to the target; the
  // finger rests once arrived.
  void Steer(platform::InputDevices& devices, const platform::Transform& mover, const Target& target, bool arrived);
  // True while a worker walks and the vehicle's seat is empty: boarding comes first.
  bool OnFoot() const;

  platform::InputDevices* devices_ = nullptr;
  const platform::Scene* scene_ = nullptr;
  std::int64_t sceneFrames_ = 0;
  platform::Ref<platform::SceneObject> vehicle_;  // the vehicle's part tagged "Loader"
  platform::Ref<platform::SceneObject> body_;     // the vehicle itself (the part's parent)
  platform::Ref<game::VehicleController> boarding_;
  platform::Ref<game::MovementController> worker_;
  game::Inventory* inventory_ = nullptr;
  DigGrid grid_;
  platform::Ref<platform::BoxCollider> digVolume_;  // the vehicle's trigger that breaks pieces
  float collectorReach_ = 1.4f;                     // the money collector's top above the ground
  std::vector<DigGrid::Entry> mustLeave_;
  int seenLayer_ = -1;  // the layer index when the pieces underneath were last looked for
  std::vector<platform::Ref<game::CollectableLayer>> layers_;
  int openedLayers_ = -1;  // layers open when the grid last woke
  std::int64_t nearestFrame_ = -1;
  Target nearest_;
  DigGrid::Entry nearestEntry_;
  DigGrid::Entry dwellEntry_;  // the dig target the vehicle sits on, and since when
  double dwellSince_ = 0;
  std::vector<platform::Ref<platform::Component>> brickStations_;
  int dirtPerBrick_ = 1;  // units of load a brick takes at the brick station
  platform::Ref<game::CollectablesCollection> moneyStation_;
  platform::Ref<game::Production> yard_;
  platform::Ref<game::BrickPickup> pickup_;
  platform::Ref<game::Loader> loader_;
  platform::Ref<game::Bridge> bridge_;
  platform::Ref<game::MoneyProduction> pile_;
  platform::Ref<game::UpgradeTrigger> upgradeZone_;
  platform::Ref<game::UpgradesGui> panel_;
  std::vector<platform::Ref<game::UpgradeButton>> buttons_;
  game::UpgradeHandler* upgrades_ = nullptr;
  std::vector<platform::Ref<game::PickablesHolder>> holders_;
  // A holder sat on without bursting (it was touchable only once the vehicle was already in it) is
  // left for this level.
  platform::Ref<game::PickablesHolder> holderTarget_;
  double holderSince_ = 0;
  std::vector<platform::Ref<game::PickablesHolder>> holdersLeft_;
  int unloads_ = 0;    // loads taken to a station so far: every third goes to money
  int tapFrames_ = 0;  // frames spent on the pad with the finger lifted

  Goal goal_ = Goal::Idle;
  bool fingerDown_ = false;
  platform::Vec2 fingerStart_{270, 300};
  // Getting unstuck: where the vehicle was when progress was last seen, and since when.
  platform::Vec3 lastProgressPos_{0, 0, 0};
  double lastProgressTime_ = 0;
  double unstickUntil_ = 0;
  platform::Vec3 unstickDir_{0, 0, -1};
  int unstickCount_ = 0;
};

}  // namespace app
