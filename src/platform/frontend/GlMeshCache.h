#pragma once
#include "platform/frontend/GlTypes.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/frontend/GlMesh.h"

namespace platform {

class Mesh;

// Meshes on the GPU, uploaded on first use and again whenever their geometry changes. Each mesh's
// vertex array also reads per-instance data (a world matrix at attributes 3-6 and a colour at 7)
// from one shared instance buffer; BindInstances points those attributes at a batch's first
// instance. Vertex attributes: 0 position, 1 normal, 2 texture coordinate.
class GlMeshCache {
 public:
  // Bytes of one instance: a 4x4 world matrix and an RGBA colour, all floats.
  static constexpr std::size_t kInstanceBytes = 20 * sizeof(float);

  GlMeshCache() = default;
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // The uploaded copy of `mesh` (null for a mesh without triangles).
  const GlMesh* Get(const Mesh& mesh);
  // With `mesh`'s vertex array bound: its instance attributes read `instanceBuffer` from
  // instance number `firstInstance` on.
  static void BindInstances(GlName instanceBuffer, std::size_t firstInstance);
  // Number of meshes uploaded.
  std::size_t Size() const { return meshes_.size(); }
  // Frees every GPU copy (the context must be current).
  void Clear();

 private:
  void Upload(const Mesh& mesh, GlMesh& gpu);

  std::unordered_map<const Mesh*, GlMesh> meshes_;
  std::vector<float> scratch_;
};

}  // namespace platform
