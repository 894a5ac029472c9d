/*
 * Registers the mesh field after the base renderer's own, and builds the world box anew from the
 * mesh and the object's transform at each call.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/Mesh.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  t.Base<Renderer>();
  t.Field("mesh", &MeshRenderer::mesh);
}

Bounds MeshRenderer::WorldBounds() const {
  const Transform& tr = GetTransform();
  if (!mesh) return Bounds{tr.Position(), Vec3(0, 0, 0)};
  return mesh->GetBounds().Transformed(tr.LocalToWorld());
}

}  // namespace platform
