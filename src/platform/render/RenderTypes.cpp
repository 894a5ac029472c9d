/*
 * Registers the drawing types with the type registry, then installs the loader that resolves mesh
 * names found in files. The loader only looks up meshes that already exist by name; it reads
 * nothing from disk.
 */
#include "platform/render/RenderTypes.h"

#include <string>

#include "platform/assets/ResourceLoaders.h"

#include "platform/render/AnimationCurve.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorMotion.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Keyframe.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void RegisterRenderTypes() {
  Register<Mesh>();
  Register<Material>();
  Register<Keyframe>();
  Register<AnimationCurve>();
  Register<Renderer>();
  Register<MeshRenderer>();
  Register<BlobShadow>();
  Register<LineRenderer>();
  Register<Camera>();
  Register<VirtualCamera>();
  Register<ParticleBurst>();
  Register<ParticleSystem>();
  Register<AnimatorMotion>();
  Register<Animator>();
  // Files name meshes as {"resource": "cube"}: the built-ins and the generated meshes kept by name.
  ResourceLoaders::Get().Register("Mesh", [](std::string_view name, std::string& error) -> Resource* {
    // A failed lookup returns null and replaces the error text, quoting the name asked for: "cub"
    // gives no mesh "cub" and the list of built-in names. On success the error string is left
    // untouched.
    Mesh* m = Mesh::Find(name);
    if (!m) {
      error = "no mesh \"";
      error.append(name).append("\" (built in: cube, sphere, cylinder, capsule, plane, quad)");
    }
    return m;
  });
}

}  // namespace platform
