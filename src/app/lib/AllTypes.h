#pragma once

namespace app {

// Registers every described type of the engine and the game, so designer files can name them.
void RegisterAllTypes();

}  // namespace app
