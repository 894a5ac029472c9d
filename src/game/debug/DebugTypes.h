#pragma once

namespace game {

// Registers the developer shortcuts (LayerDebug, MoneyDebug) with the type registry. Safe to call
// more than once.
void RegisterDebugTypes();

}  // namespace game
