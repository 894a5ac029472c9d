#include "platform/render/Material.h"

#include "platform/scene/TypeBuilder.h"

namespace platform {

void Material::Describe(TypeBuilder<Material>& t) {
  t.Field("shader", &Material::shader)
      .Field("color", &Material::color)
      .Field("mainTexture", &Material::mainTexture)
      .Field("mainTextureOffset", &Material::mainTextureOffset)
      .Field("mainTextureScale", &Material::mainTextureScale);
}

}  // namespace platform
