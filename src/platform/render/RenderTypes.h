#pragma once

namespace platform {

// Registers every designer-described drawing type (materials, renderers, cameras, particles,
// animators, curves ...) with the type registry. Safe to call more than once.
void RegisterRenderTypes();

}  // namespace platform
