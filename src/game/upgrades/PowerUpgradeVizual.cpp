/*
 * Ties the inherited growth step to the power event; the animation itself is run by UpgradeVizual.
 */
#include "game/upgrades/PowerUpgradeVizual.h"

#include "game/core/UpgradeHandler.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void PowerUpgradeVizual::Describe(platform::TypeBuilder<PowerUpgradeVizual>& t) { t.Base<UpgradeVizual>(); }

void PowerUpgradeVizual::OnCreate() {
  if (upgrades) ListenWhileEnabled<&PowerUpgradeVizual::Upgrade>(upgrades->PowerUpgraded);
}

}  // namespace game
