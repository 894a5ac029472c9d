#pragma once
#include <cstddef>

namespace platform {

class Material;
class Mesh;

// A run of render items that share one mesh and one material (one instanced draw).
struct RenderBatch {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;  // null: the front end's default material
  std::size_t first = 0;               // index of the first item in RenderQueue::Items()
  std::size_t count = 0;
  bool transparent = false;  // drawn after the opaque ones, far to near
};

}  // namespace platform
