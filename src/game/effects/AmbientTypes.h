#pragma once

namespace game {

// Registers the ambient-motion components (BuoyancyBob, SelfRotation, RandomRotation,
// RandomScale), so designer files can name them.
void RegisterAmbientTypes();

}  // namespace game
