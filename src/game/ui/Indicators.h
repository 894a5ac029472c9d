#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Indicator;
class Inventory;
class Loader;
class UpgradeHandler;

// Shows and hides the level's three guide lines as the game announces changes, never by looking
// every frame: the unload line while the load is at or above capacity, the build line from a brick
// joining the carried stack until the bridge asks the stack for one, and the upgrade line from a
// change of money that covers the cheapest upgrade until the vehicle enters or leaves the upgrade
// zone. Each handler compares with the indicator's current state first and switches it only when
// it must.
class Indicators : public platform::Component {
 public:
  // Describes the designer-set fields: inventory, upgrades, loader, unloadIndicator,
  // buildIndicator, upgradeIndicator.
  static void Describe(platform::TypeBuilder<Indicators>& t);

  // While enabled, follows, in this order, the load, the money, the upgrade zone, the bricks
  // joining the stack and the requests for bricks. Nothing is shown or hidden until the first
  // announcement.
  void OnCreate() override;

  // The load changed: the unload line is shown when Collected is at least Capacity, hidden below.
  void UnloadIndicator();
  // The money changed: shows the upgrade line when Money is at least the cheapest next level of
  // capacity, power and speed (locks are not looked at). Never hides it.
  void ActivateUpgrade();
  // The vehicle entered or left the upgrade zone: either way the upgrade line goes.
  void DeactivateUpgrade(bool enter);
  // A brick joined the carried stack: the build line is shown.
  void ActivateBuild();
  // The stack was asked for a brick: the build line goes, even if bricks remain.
  void DeactivateBuild();

 private:
  // Without the inventory, the upgrade handler or the vehicle's stack there is nothing to follow;
  // a missing line only loses that guide.
  void ValidateFields(platform::ValidationReport& report) const;

  Inventory* inventory = nullptr;
  UpgradeHandler* upgrades = nullptr;
  platform::Ref<Loader> loader;
  platform::Ref<Indicator> unloadIndicator;
  platform::Ref<Indicator> buildIndicator;
  platform::Ref<Indicator> upgradeIndicator;
};

}  // namespace game
