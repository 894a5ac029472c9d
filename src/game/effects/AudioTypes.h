#pragma once

namespace game {

// Registers the game's sound components and the AudioHandler asset (and the engine's sound types
// they use), so designer files can name them.
void RegisterAudioTypes();

}  // namespace game
