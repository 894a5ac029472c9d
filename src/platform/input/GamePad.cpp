/*
 * Turns raw pad state into game input. Sticks pass through the dead zone and d-pad buttons become
 * key events, and the devices hear of either only when the result differs from before.
 */
#include "platform/input/GamePad.h"

#include <algorithm>

#include "platform/input/InputDevices.h"

namespace platform {
namespace {

static_assert(GamePad::kStickCount == InputDevices::kStickCount);

// Indexed by Button, so the order must follow that enum.
constexpr Key kButtonKeys[GamePad::kButtonCount] = {Key::Up, Key::Down, Key::Left, Key::Right};

// The stick as the game reads it: pads' y grows downwards, the game's points up (0 - y keeps a
// centred axis at +0 in recordings).
Vec2 GameStick(const Vec2& raw) { return GamePad::ApplyDeadZone(Vec2(raw.x, 0.0f - raw.y)); }

}  // namespace

// Keeps the direction and rescales the length: (0.6, 0) has (0.6 - 0.2) / 0.8 = 0.5 and gives
// (0.5, 0), while (1, 1) is capped at length 1. The early return also keeps a zero length out of
// the division.
Vec2 GamePad::ApplyDeadZone(const Vec2& raw) {
  const float len = glm::length(raw);
  if (len <= kDeadZone) return Vec2(0, 0);
  const float scaled = std::min((len - kDeadZone) / (1.0f - kDeadZone), 1.0f);
  return raw * (scaled / len);
}

void GamePad::SetAxis(int stick, int axis, float value, InputDevices& devices) {
  if (stick < 0 || stick >= kStickCount || axis < 0 || axis > 1) return;
  // The dead zone is radial, so the new axis is joined with the other's last raw value.
  Vec2 raw = raw_[stick];
  raw[axis] = value;
  SetStick(stick, raw, devices);
}

void GamePad::SetStick(int stick, const Vec2& raw, InputDevices& devices) {
  if (stick < 0 || stick >= kStickCount) return;
  const Vec2 before = GameStick(raw_[stick]);
  raw_[stick] = raw;
  const Vec2 after = GameStick(raw);
  if (after != before) devices.StickMoved(after, stick);
}

void GamePad::SetButton(Button button, bool down, InputDevices& devices) {
  bool& held = down_[static_cast<int>(button)];
  if (held == down) return;
  held = down;
  if (down) {
    devices.KeyDown(kButtonKeys[static_cast<int>(button)]);
  } else {
    devices.KeyUp(kButtonKeys[static_cast<int>(button)]);
  }
}

void GamePad::Release(InputDevices& devices) {
  for (int s = 0; s < kStickCount; ++s) SetStick(s, Vec2(0, 0), devices);
  for (int b = 0; b < kButtonCount; ++b) SetButton(static_cast<Button>(b), false, devices);
}

}  // namespace platform
