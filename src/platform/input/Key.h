#pragma once
#include <cstddef>
#include <string_view>

namespace platform {

// A keyboard key, by the name that bindings files and input scripts use for it.
enum class Key : unsigned char {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Up,
  Down,
  Left,
  Right,
  Space,
  Enter,
  Escape,
  Tab,
  Backspace,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

// Number of key values, None included.
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// The key of a name ("W", "Up", "Space", "0", "F1"; letters in either case), or Key::None.
Key KeyFromName(std::string_view name);
// The key's name as files write it (empty for None).
std::string_view KeyName(Key key);

}  // namespace platform
