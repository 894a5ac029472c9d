#pragma once
#include <string>
#include <string_view>

#include "platform/ui/UiGraphic.h"

namespace platform {

class ValidationReport;
// A filled rectangle of the interface: a sprite (by name; none: plain colour) tinted by its
// colour, optionally with rounded corners. Its drawing is the component's enabled flag.
class UiImage : public UiGraphic {
 public:
  // Describes the designer-set fields.
  static void Describe(TypeBuilder<UiImage>& t);

  const std::string& Sprite() const { return sprite; }
  void SetSprite(std::string_view name) { sprite = name; }
  // Radius of the rounded corners in canvas pixels (0: square).
  float CornerRadius() const { return cornerRadius; }
  void SetCornerRadius(float r) { cornerRadius = r < 0 ? 0 : r; }

 private:
  // Values the game cannot run with are errors of the designer file.
  void ValidateFields(ValidationReport& report) const;
  std::string sprite;
  float cornerRadius = 0;
};

}  // namespace platform
