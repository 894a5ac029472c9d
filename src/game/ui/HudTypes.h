#pragma once

namespace game {

// Registers the player's interface (MoneyGui, UpgradesGui, UpgradeButton, JoysticVizualizer,
// GuiCamera), so designer files can name them. Safe to call more than once.
void RegisterHudTypes();

}  // namespace game
