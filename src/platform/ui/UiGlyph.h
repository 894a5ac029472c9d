#pragma once
#include "platform/math/Math.h"

namespace platform {

// One laid-out character of a text, in the text element's local space (canvas pixels around its
// pivot): its box's bottom-left corner and size. Line breaks and blanks have boxes but draw nothing.
struct UiGlyph {
  char32_t code = 0;
  Vec2 position{0, 0};
  Vec2 size{0, 0};
  int line = 0;
  bool visible = true;

  // The box's centre, the point character animations turn and scale about.
  Vec2 Center() const { return position + size * 0.5f; }
};

}  // namespace platform
