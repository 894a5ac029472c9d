/*
 * Ties the inherited growth step to the speed event, leaving scale and animation to UpgradeVizual.
 */
#include "game/upgrades/SpeedUpgradeVizual.h"

#include "game/core/UpgradeHandler.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void SpeedUpgradeVizual::Describe(platform::TypeBuilder<SpeedUpgradeVizual>& t) { t.Base<UpgradeVizual>(); }

void SpeedUpgradeVizual::OnCreate() {
  if (upgrades) ListenWhileEnabled<&SpeedUpgradeVizual::Upgrade>(upgrades->SpeedUpgraded);
}

}  // namespace game
