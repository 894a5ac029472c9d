#pragma once
#include "platform/math/Math.h"

namespace platform {

// Size of the picture in pixels (the window, or the headless frame), and the part of it clear of
// notches, rounded corners and system bars (the safe area). The front end sets both; until then
// the size is the game's portrait reference of 540 x 960 and all of it is safe.
class Display {
 public:
  // Width and height in pixels.
  static Vec2 Size();
  // Sets the size; values below one pixel count as one.
  static void SetSize(const Vec2& pixels);
  // Width divided by height.
  static float Aspect();

  // Pixels kept clear at the left and bottom edges, and at the right and top edges.
  static Vec2 SafeInsetMin();
  static Vec2 SafeInsetMax();
  // Sets the insets (negative values count as 0); they hold for whatever size comes.
  static void SetSafeInsets(const Vec2& leftBottom, const Vec2& rightTop);
};

}  // namespace platform
