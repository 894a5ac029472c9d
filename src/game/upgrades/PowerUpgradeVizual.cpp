#include "game/upgrades/PowerUpgradeVizual.h"

#include "game/core/UpgradeHandler.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void PowerUpgradeVizual::Describe(platform::TypeBuilder<PowerUpgradeVizual>& t) { t.Base<UpgradeVizual>(); }

void PowerUpgradeVizual::OnEnable() {
  if (upgrades) upgrades->PowerUpgraded.Add<&PowerUpgradeVizual::Upgrade>(this);
}

void PowerUpgradeVizual::OnDisable() {
  if (upgrades) upgrades->PowerUpgraded.Remove<&PowerUpgradeVizual::Upgrade>(this);
}

}  // namespace game
