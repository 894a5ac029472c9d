#pragma once
#include "platform/math/Math.h"

namespace platform {

// One pointer's state as the interface sees it: where it is (screen pixels from the bottom left),
// which finger or mouse it is, and where it went down.
struct PointerEvent {
  Vec2 position{0, 0};
  int pointerId = 0;
  Vec2 pressPosition{0, 0};
};

}  // namespace platform
