#include "platform/render/RenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void RegisterRenderTypes() {
  Register<Material>();
  Register<Renderer>();
  Register<MeshRenderer>();
  Register<Camera>();
}

}  // namespace platform
