#pragma once

namespace game {

// Registers the game core's described types (scene references, data assets, components) with the
// type registry. Safe to call more than once.
void RegisterCoreTypes();

}  // namespace game
