#pragma once
#include <string>
#include <string_view>

#include "platform/math/Math.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/DataAsset.h"

namespace platform {

template <class T>
class TypeBuilder;
class ValidationReport;

// A shared drawing recipe: a shader, its base colour and main texture (with a scrolling offset),
// and named shader values. Designers reference it as {"asset": "TrackMaterial"}; every renderer
// that names it draws with the same object, so changing it (the track scroll) changes them all.
// Per-renderer colours go through property blocks instead.
class Material : public DataAsset {
 public:
  Material() = default;

  // Describes the designer-set fields.
  static void Describe(TypeBuilder<Material>& t);

  // The shader's name: "lit", "unlit", "liquid", "transparent" ...
  const std::string& Shader() const { return shader; }
  void SetShader(std::string_view name) { shader = name; }

  // The base colour ("_BaseColor" unless a renderer's block overrides it).
  platform::Color Color() const { return color; }
  void SetColor(const platform::Color& c) { color = c; }

  // The main texture's name (empty: none).
  const std::string& MainTexture() const { return mainTexture; }
  void SetMainTexture(std::string_view name) { mainTexture = name; }
  // Offset of the main texture's coordinates; grows without bound when scrolled (textures wrap).
  Vec2 MainTextureOffset() const { return mainTextureOffset; }
  void SetMainTextureOffset(const Vec2& offset) { mainTextureOffset = offset; }
  // Tiling of the main texture's coordinates.
  Vec2 MainTextureScale() const { return mainTextureScale; }
  void SetMainTextureScale(const Vec2& scale) { mainTextureScale = scale; }

  // Named shader values of the material ("FillAmount", "FresnelColor" ...), the defaults a
  // renderer's block overrides.
  const MaterialPropertyBlock& Properties() const { return properties; }
  MaterialPropertyBlock& MutableProperties() { return properties; }
  // True when the shader draws see-through (the front end sorts those back to front).
  bool IsTransparent() const { return shader == "transparent"; }

 private:
  // Values the game cannot run with are errors of the designer file.
  void ValidateFields(ValidationReport& report) const;
  std::string shader = "lit";
  platform::Color color = platform::Color::White();
  std::string mainTexture;
  Vec2 mainTextureOffset{0, 0};
  Vec2 mainTextureScale{1, 1};
  MaterialPropertyBlock properties;
};

}  // namespace platform
