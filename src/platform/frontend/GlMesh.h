#pragma once
#include "platform/frontend/GlTypes.h"

#include <cstdint>

#include "platform/render/Bounds.h"

namespace platform {

// The GPU copy of a mesh: interleaved position, normal and texture coordinate, and indices.
struct GlMesh {
  GlName vertexArray = 0;
  GlName vertexBuffer = 0;
  GlName indexBuffer = 0;
  GlInt indexCount = 0;
  std::uint32_t version = 0;  // the mesh's Version() when it was uploaded
  Bounds bounds;              // the mesh's own-space box
};

}  // namespace platform
