#pragma once

namespace game {

// Registers the player control's described types (the input handler so far) with the type
// registry. Safe to call more than once.
void RegisterPlayerTypes();

}  // namespace game
