#pragma once

namespace platform {

// Registers the input module's designer-described types (the player input and its handler lists)
// with the type registry. Safe to call more than once.
void RegisterInputTypes();

}  // namespace platform
