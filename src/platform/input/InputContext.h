#pragma once
#include <string_view>
#include <type_traits>

#include "platform/input/InputActionType.h"
#include "platform/input/TouchRecord.h"
#include "platform/math/Math.h"

namespace platform {

class InputAction;

// What an action's handler is given: the phase of this callback, the action, and its value, read
// as the action's type yields it. Valid only during the call.
class InputContext {
 public:
  // A callback of a two-axis action with its value.
  static InputContext ForAxis(Vec2 value, InputActionPhase phase, const InputAction* action = nullptr);
  // A callback of a touch action with its record (kept by reference: it must outlive the context).
  static InputContext ForTouch(const TouchRecord& touch, InputActionPhase phase, const InputAction* action = nullptr);
  // A callback of a button action.
  static InputContext ForButton(bool pressed, InputActionPhase phase, const InputAction* action = nullptr);

  // This callback's phase.
  InputActionPhase Phase() const { return phase_; }
  // The action started with this callback.
  bool Started() const { return phase_ == InputActionPhase::Started; }
  // The action was performed (a button: once per press).
  bool Performed() const { return phase_ == InputActionPhase::Performed; }
  // The action ended with this callback.
  bool Canceled() const { return phase_ == InputActionPhase::Canceled; }
  // What the action yields.
  InputActionType Type() const { return type_; }
  // The action that called (null for contexts made in code).
  const InputAction* Action() const { return action_; }
  // The action's name (empty for contexts made in code).
  std::string_view ActionName() const;

  // The value as T: Vec2 (axis value; a touch's position; a button's (1, 0) while pressed),
  // TouchRecord (a touch action's record, else all zero), bool (pressed; axis not zero; touch in
  // progress) or float (a button's 1 or 0; the axis value's length).
  template <class T>
  T ReadValue() const {
    if constexpr (std::is_same_v<T, Vec2>) {
      if (type_ == InputActionType::Touch) return touch_->position;
      if (type_ == InputActionType::Button) return Vec2(pressed_ ? 1.0f : 0.0f, 0.0f);
      return axis_;
    } else if constexpr (std::is_same_v<T, TouchRecord>) {
      return *touch_;
    } else if constexpr (std::is_same_v<T, bool>) {
      if (type_ == InputActionType::Touch) return touch_->IsInProgress();
      if (type_ == InputActionType::Button) return pressed_;
      return axis_.x != 0 || axis_.y != 0;
    } else if constexpr (std::is_same_v<T, float>) {
      if (type_ == InputActionType::Button) return pressed_ ? 1.0f : 0.0f;
      if (type_ == InputActionType::Axis2) return glm::length(axis_);
      return touch_->pressure;
    } else {
      static_assert(!sizeof(T), "an input value reads as Vec2, TouchRecord, bool or float");
    }
  }
  // A touch action's record without a copy (all zero for other actions).
  const TouchRecord& ReadTouch() const { return *touch_; }
  // A button is held down.
  bool IsPressed() const { return pressed_; }

 private:
  InputContext() = default;

  const InputAction* action_ = nullptr;
  InputActionType type_ = InputActionType::Button;
  InputActionPhase phase_ = InputActionPhase::None;
  Vec2 axis_{0, 0};
  bool pressed_ = false;
  const TouchRecord* touch_ = nullptr;
};

}  // namespace platform
