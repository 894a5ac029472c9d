#pragma once
#include "platform/input/TouchRecord.h"
#include "platform/math/Math.h"
#include "platform/scene/DataAsset.h"

namespace platform {
class InputContext;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The one movement vector of the whole game, made from the player's input: a floating joystick
// (the drag of a finger from where it went down, outside the interface) or a two-axis movement
// action. It does nothing each frame; the input actions call its two handlers, and the movement,
// the driving sound and the joystick drawing read its public fields.
class InputHandler : public platform::DataAsset {
 public:
  // Drag length in screen pixels that asks for full speed.
  static constexpr float TOUCH_LIMIT_UNITS = 100.0f;

  // Sets the movement vector to zero.
  InputHandler();

  static void Describe(platform::TypeBuilder<InputHandler>& t);

  // Handler of the two-axis movement action: the value (x, y) becomes (x, 0, y), as read, in
  // every phase.
  void OnMovement(const platform::InputContext& context);
  // Handler of the touch action: keeps the record and, unless the touch began over the interface,
  // turns the drag from its start into the movement vector (zero when it ends).
  void OnTouchMovement(const platform::InputContext& context);

  // The last value of the two-axis action, as read (for checks; the game reads RawInput).
  platform::Vec2 InputValue() const { return inputValue; }
  // True while the current touch began over an interface element.
  bool TouchOverUi() const { return touchOverUi; }

  // The movement in world axes: x is screen right, z is screen up, y is always 0; its length is
  // the share of full speed asked for.
  platform::Vec3 RawInput;

 private:
  platform::Vec2 inputValue{0, 0};

 public:
  // The last touch record delivered to OnTouchMovement, whole (the joystick drawing reads it).
  platform::TouchRecord Touch;

 private:
  bool touchOverUi = false;
};

}  // namespace game
