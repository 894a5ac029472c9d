#pragma once
#include <cstdint>

#include "platform/input/Key.h"

namespace platform {

// One device control that feeds an action, as a bindings file names it.
struct InputBinding {
  enum class Kind : std::uint8_t {
    Keys,   // four keys as a direction (axis2): {"keys": {"up": "W", "down": "S", "left": "A", "right": "D"}}
    Stick,  // a game pad stick (axis2): {"stick": "left"}
    Touch,  // touches and the mouse (touch): {"touch": "primary"} or {"touch": "any"}
    Key,    // one key (button): {"key": "L"}
  };

  Kind kind = Kind::Key;
  platform::Key up = platform::Key::None, down = platform::Key::None;
  platform::Key left = platform::Key::None, right = platform::Key::None;
  platform::Key key = platform::Key::None;  // Key
  int stick = 0;                            // Stick: 0 left, 1 right
  bool primaryOnly = true;                  // Touch: follow only the primary touch
};

}  // namespace platform
