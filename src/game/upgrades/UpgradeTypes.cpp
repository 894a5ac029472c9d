/*
 * Makes the upgrade zone, the growing parts and the body known to the type registry, after the
 * core types they refer to.
 */
#include "game/upgrades/UpgradeTypes.h"

#include "game/core/CoreTypes.h"
#include "game/upgrades/CapacityUpgradeVizual.h"
#include "game/upgrades/LoaderBodyUpgrade.h"
#include "game/upgrades/PowerUpgradeVizual.h"
#include "game/upgrades/SpeedUpgradeVizual.h"
#include "game/upgrades/UpgradeTrigger.h"
#include "game/upgrades/UpgradeVizual.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void RegisterUpgradeTypes() {
  // The upgrade handler the zone and the parts name in their fields.
  RegisterCoreTypes();
  platform::Register<UpgradeTrigger>();
  // The shared base comes ahead of the three parts whose Describe names it through Base.
  platform::Register<UpgradeVizual>();
  platform::Register<SpeedUpgradeVizual>();
  platform::Register<PowerUpgradeVizual>();
  platform::Register<CapacityUpgradeVizual>();
  platform::Register<LoaderBodyUpgrade>();
}

}  // namespace game
