#pragma once

namespace game {

// Registers the upgrade presentation types (the upgrade zone, the growing parts and the body), so
// designer files can name them. Safe to call more than once.
void RegisterUpgradeTypes();

}  // namespace game
