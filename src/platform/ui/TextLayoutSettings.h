#pragma once
#include <string_view>

#include "platform/math/Math.h"
#include "platform/ui/TextAlignment.h"

namespace platform {

// What a text layout needs besides the characters: the rectangle (local corners), the font and
// its size in canvas pixels, alignment and line spacing.
struct TextLayoutSettings {
  Vec2 rectMin{0, 0};
  Vec2 rectMax{0, 0};
  std::string_view font;
  float fontSize = 36;
  float lineSpacing = 1;
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace platform
