#pragma once
#include "platform/input/Key.h"
#include "platform/math/Math.h"

namespace platform {

class InputDevices;

// What a game pad means to the game, whichever front end reads it: its two sticks (0 left, 1
// right) through a radial dead zone with y pointing up, and its d-pad as the arrow keys. A front
// end reports the pad as the device gives it (SDL's events, the browser's pad read each frame);
// only what changes the game's view of it reaches the devices.
class GamePad {
 public:
  // Sticks inside this share of their travel read as centred.
  static constexpr float kDeadZone = 0.2f;
  static constexpr int kStickCount = 2;
  enum class Button { Up, Down, Left, Right };  // the d-pad
  static constexpr int kButtonCount = 4;

  // A stick's position after the radial dead zone, rescaled so movement starts from 0 at its edge.
  static Vec2 ApplyDeadZone(const Vec2& raw);

  // One axis (0 x, 1 y) of a stick as pads give it: -1..1, x to the right, y downwards.
  void SetAxis(int stick, int axis, float value, InputDevices& devices);
  // A whole stick at once, as pads give it.
  void SetStick(int stick, const Vec2& raw, InputDevices& devices);
  // A d-pad button is down or up.
  void SetButton(Button button, bool down, InputDevices& devices);
  // The pad is gone: its sticks centre and its held buttons come up.
  void Release(InputDevices& devices);

 private:
  Vec2 raw_[kStickCount] = {Vec2(0, 0), Vec2(0, 0)};
  bool down_[kButtonCount] = {};
};

}  // namespace platform
