#include "game/player/InputHandler.h"

#include "game/core/Helper.h"
#include "platform/input/InputContext.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

using platform::TouchPhase;
using platform::Vec2;
using platform::Vec3;

InputHandler::InputHandler() : RawInput(0, 0, 0) {}

void InputHandler::Describe(platform::TypeBuilder<InputHandler>& t) {
  t.Operation("OnMovement", &InputHandler::OnMovement).Operation("OnTouchMovement", &InputHandler::OnTouchMovement);
}

void InputHandler::OnMovement(const platform::InputContext& context) {
  // Every phase counts: the canceled callback brings the stick or keys back to zero.
  const Vec2 value = context.ReadValue<Vec2>();
  RawInput.x = value.x;
  RawInput.z = value.y;
  inputValue = value;
}

void InputHandler::OnTouchMovement(const platform::InputContext& context) {
  // Kept on every call, so the joystick drawing always sees the latest record.
  Touch = context.ReadTouch();
  if (Touch.phase == TouchPhase::Began) {
    // Decided once per touch: a touch that begins on the interface belongs to it until it ends.
    touchOverUi = Helper::IsOverUi(Touch.startPosition);
    if (touchOverUi) return;
  } else if (touchOverUi) {
    return;
  }
  if (Touch.phase == TouchPhase::Ended) {
    RawInput = Vec3(0, 0, 0);
    return;
  }
  // Began, Moved, Stationary, Canceled and None alike: the drag from the start point, screen right
  // to world +x and screen up to world +z, held to full length.
  Vec3 v(Touch.position.x - Touch.startPosition.x, RawInput.y, Touch.position.y - Touch.startPosition.y);
  if (glm::dot(v, v) > TOUCH_LIMIT_UNITS * TOUCH_LIMIT_UNITS) v = v / glm::length(v) * TOUCH_LIMIT_UNITS;
  RawInput = v / TOUCH_LIMIT_UNITS;
}

}  // namespace game
