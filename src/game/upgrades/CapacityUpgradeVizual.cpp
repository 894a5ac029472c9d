/*
 * Ties the growth step inherited from UpgradeVizual to the capacity event; without a handler the
 * part simply stays as it is.
 */
#include "game/upgrades/CapacityUpgradeVizual.h"

#include "game/core/UpgradeHandler.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void CapacityUpgradeVizual::Describe(platform::TypeBuilder<CapacityUpgradeVizual>& t) { t.Base<UpgradeVizual>(); }

void CapacityUpgradeVizual::OnCreate() {
  if (upgrades) ListenWhileEnabled<&CapacityUpgradeVizual::Upgrade>(upgrades->CapacityUpgraded);
}

}  // namespace game
