#include "game/upgrades/SpeedUpgradeVizual.h"

#include "game/core/UpgradeHandler.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void SpeedUpgradeVizual::Describe(platform::TypeBuilder<SpeedUpgradeVizual>& t) { t.Base<UpgradeVizual>(); }

void SpeedUpgradeVizual::OnEnable() {
  if (upgrades) upgrades->SpeedUpgraded.Add<&SpeedUpgradeVizual::Upgrade>(this);
}

void SpeedUpgradeVizual::OnDisable() {
  if (upgrades) upgrades->SpeedUpgraded.Remove<&SpeedUpgradeVizual::Upgrade>(this);
}

}  // namespace game
