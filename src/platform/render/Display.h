#pragma once
#include "platform/math/Math.h"

namespace platform {

// Size of the picture in pixels (the window, or the headless frame). The front end sets it; until
// then it is the game's portrait reference of 540 x 960.
class Display {
 public:
  // Width and height in pixels.
  static Vec2 Size();
  // Sets the size; values below one pixel count as one.
  static void SetSize(const Vec2& pixels);
  // Width divided by height.
  static float Aspect();
};

}  // namespace platform
