#pragma once
#include <string_view>

#include "platform/math/Math.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Renderer;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The vehicle's tank of liquid: sets the liquid shader's colours and fill amount on the renderer
// of its own object, through that renderer's property block (the shared material is untouched).
class LiquidController : public platform::Component {
 public:
  // The liquid shader's properties.
  static constexpr std::string_view COLOR_LIQUID = "LiquidColor";
  static constexpr std::string_view COLOR_FRESNEL = "FresnelColor";
  static constexpr std::string_view COLOR_SURFACE = "SurfaceColor";
  static constexpr std::string_view LIQUID_FILL = "FillAmount";

  // No designer-set fields: the renderer is the own object's.
  static void Describe(platform::TypeBuilder<LiquidController>& t);

  // Takes the renderer of the own object.
  void OnCreate() override;

  // Stores the colour and gives it to the liquid, its fresnel rim and its surface alike.
  void SetColor(const platform::Color& color);
  // The last colour set; before any, the liquid colour the renderer draws (its block's, else its
  // material's), which is then kept.
  platform::Color GetColor();

  // The colour property: Color() reads through GetColor, SetColor writes.
  platform::Color Color() { return GetColor(); }

  // The fill amount property: 0 empty, 1 full; more than 1 for a load above capacity.
  float LiquidFill() const { return GetLiquidFill(); }
  void SetLiquidFill(float fill);

 private:
  // The fill amount the renderer draws: its block's, else its material's, else 0.
  float GetLiquidFill() const;
  // Reads the renderer's block into the one block, sets the colour under `id`, writes it back.
  void WriteColor(platform::Renderer& r, int id, const platform::Color& value);

  platform::Ref<platform::Renderer> renderer;
  platform::MaterialPropertyBlock propertyBlock;     // the one block for every read and write
  platform::Color color = platform::Color::Black();  // opaque black: no colour known yet

  int liquidId_ = -1;
  int fresnelId_ = -1;
  int surfaceId_ = -1;
  int fillId_ = -1;
};

}  // namespace game
