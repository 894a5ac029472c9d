#include "game/upgrades/CapacityUpgradeVizual.h"

#include "game/core/UpgradeHandler.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void CapacityUpgradeVizual::Describe(platform::TypeBuilder<CapacityUpgradeVizual>& t) { t.Base<UpgradeVizual>(); }

void CapacityUpgradeVizual::OnEnable() {
  if (upgrades) upgrades->CapacityUpgraded.Add<&CapacityUpgradeVizual::Upgrade>(this);
}

void CapacityUpgradeVizual::OnDisable() {
  if (upgrades) upgrades->CapacityUpgraded.Remove<&CapacityUpgradeVizual::Upgrade>(this);
}

}  // namespace game
