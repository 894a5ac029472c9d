/*
 * Builds the value handed to an action's handler, one factory per action type, each filling only
 * the fields that ReadValue consults for that type.
 */
#include "platform/input/InputContext.h"

#include "platform/input/InputAction.h"

namespace platform {
namespace {
// Axis and button contexts point here, so reading a touch from them dereferences a real, zeroed
// record instead of null.
const TouchRecord kNoTouch{};
}  // namespace

InputContext InputContext::ForAxis(Vec2 value, InputActionPhase phase, const InputAction* action) {
  InputContext c;
  c.action_ = action;
  c.type_ = InputActionType::Axis2;
  c.phase_ = phase;
  c.axis_ = value;
  c.touch_ = &kNoTouch;
  return c;
}

InputContext InputContext::ForTouch(const TouchRecord& touch, InputActionPhase phase, const InputAction* action) {
  InputContext c;
  c.action_ = action;
  c.type_ = InputActionType::Touch;
  c.phase_ = phase;
  // Only the address is kept.
  c.touch_ = &touch;
  return c;
}

InputContext InputContext::ForButton(bool pressed, InputActionPhase phase, const InputAction* action) {
  InputContext c;
  c.action_ = action;
  c.type_ = InputActionType::Button;
  c.phase_ = phase;
  c.pressed_ = pressed;
  c.touch_ = &kNoTouch;
  return c;
}

std::string_view InputContext::ActionName() const {
  return action_ ? std::string_view(action_->Name()) : std::string_view();
}

}  // namespace platform
