#pragma once

namespace platform {

// Registers every designer-described physics type (colliders, character and kinematic bodies).
void RegisterPhysicsTypes();

}  // namespace platform
