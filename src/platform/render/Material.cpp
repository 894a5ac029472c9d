/*
 * Registers a material's designer fields and checks the shader name when the fields are validated.
 */
#include "platform/render/Material.h"

#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void Material::Describe(TypeBuilder<Material>& t) {
  t.Field("shader", &Material::shader)
      .Field("color", &Material::color)
      .Field("mainTexture", &Material::mainTexture)
      .Field("mainTextureOffset", &Material::mainTextureOffset)
      .Field("mainTextureScale", &Material::mainTextureScale);
  t.Validate(&Material::ValidateFields);
}

void Material::ValidateFields(ValidationReport& r) const {
  // The comparison is exact, so "Lit" is reported too. It's a warning rather than an error, and
  // the name is left as written.
  if (shader != "lit" && shader != "unlit" && shader != "liquid" && shader != "transparent") {
    r.Warning("shader", "\"" + shader + "\" is none of lit, unlit, liquid, transparent: drawn as lit");
  }
}

}  // namespace platform
