#pragma once
#include "platform/render/Bounds.h"
#include "platform/render/Renderer.h"

namespace platform {

class Mesh;

// Draws a mesh with the object's world transform.
class MeshRenderer : public Renderer {
 public:
  MeshRenderer() : Renderer(Kind::Mesh) {}

  // Describes the designer-set fields (the material, then the mesh).
  static void Describe(TypeBuilder<MeshRenderer>& t);

  // The mesh drawn (null: nothing is drawn).
  Mesh* GetMesh() const { return mesh; }
  void SetMesh(Mesh* m) { mesh = m; }
  // The mesh's bounds in world space (a zero box at the object's position without a mesh).
  Bounds WorldBounds() const;

 private:
  Mesh* mesh = nullptr;
};

}  // namespace platform
