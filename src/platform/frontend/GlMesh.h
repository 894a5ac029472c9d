#pragma once
#include <epoxy/gl.h>

#include <cstdint>

#include "platform/render/Bounds.h"

namespace platform {

// The GPU copy of a mesh: interleaved position, normal and texture coordinate, and indices.
struct GlMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  std::uint32_t version = 0;  // the mesh's Version() when it was uploaded
  Bounds bounds;              // the mesh's own-space box
};

}  // namespace platform
