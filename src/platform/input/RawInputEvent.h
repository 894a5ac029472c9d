#pragma once
#include <cstdint>

#include "platform/input/Key.h"
#include "platform/math/Math.h"

namespace platform {

// One event from a device (or a script) as the front end pushes it: a finger, the mouse, a key or a
// stick. Screen positions are pixels with the origin at the bottom left.
struct RawInputEvent {
  enum class Kind : std::uint8_t {
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCanceled,
    MouseDown,
    MouseMoved,
    MouseUp,
    KeyDown,
    KeyUp,
    Stick,
  };

  Kind kind = Kind::KeyDown;
  int finger = 0;                           // touches: the device's finger number; stick: 0 left, 1 right
  Vec2 value{0, 0};                         // touches and mouse: the position; stick: its x, y
  platform::Key key = platform::Key::None;  // keys

  friend bool operator==(const RawInputEvent&, const RawInputEvent&) = default;
};

}  // namespace platform
