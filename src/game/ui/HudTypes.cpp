/*
 * Registers eight interface components, among them LoadCounter, DriveHint and UpgradeEffectLabel,
 * in one call. Unlike RegisterProductionTypes, it calls no other registration function, so it adds
 * no engine or core types of its own.
 */
#include "game/ui/HudTypes.h"

#include "game/ui/DriveHint.h"
#include "game/ui/GuiCamera.h"
#include "game/ui/JoysticVizualizer.h"
#include "game/ui/LoadCounter.h"
#include "game/ui/MoneyGui.h"
#include "game/ui/UpgradeButton.h"
#include "game/ui/UpgradeEffectLabel.h"
#include "game/ui/UpgradesGui.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void RegisterHudTypes() {
  platform::Register<MoneyGui>();
  platform::Register<UpgradeButton>();
  platform::Register<UpgradesGui>();
  platform::Register<JoysticVizualizer>();
  platform::Register<GuiCamera>();
  platform::Register<LoadCounter>();
  platform::Register<DriveHint>();
  platform::Register<UpgradeEffectLabel>();
}

}  // namespace game
