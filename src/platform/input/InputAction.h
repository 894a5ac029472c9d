#pragma once
#include <string>

#include "platform/input/InputActionDefinition.h"
#include "platform/input/TouchRecord.h"
#include "platform/math/Math.h"

namespace platform {

class PlayerInput;

// One action of a player input as it runs: the definition from the bindings file and the state of
// its current use. Game code reads it; the player input alone changes it.
class InputAction {
 public:
  // Most touches one "any" touch action follows at once.
  static constexpr int kMaxFollowedTouches = 10;

  explicit InputAction(InputActionDefinition definition);

  // The action's name in the bindings file ("Movement").
  const std::string& Name() const { return definition_.name; }
  // What it yields.
  InputActionType Type() const { return definition_.type; }
  // Its bindings file entry.
  const InputActionDefinition& Definition() const { return definition_; }
  // The phase of its last callback (None before the first).
  InputActionPhase Phase() const { return phase_; }
  // True between Started and Canceled.
  bool InProgress() const { return phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed; }
  // An axis2 action's current value (zero while idle).
  Vec2 Axis() const { return axis_; }
  // A button action is held down.
  bool IsPressed() const { return pressed_; }
  // A touch action's last delivered record (all zero before the first).
  const TouchRecord& LastTouch() const { return touch_; }

 private:
  friend class PlayerInput;

  InputActionDefinition definition_;
  InputActionPhase phase_ = InputActionPhase::None;
  Vec2 axis_{0, 0};
  bool pressed_ = false;
  TouchRecord touch_;
  int followed_[kMaxFollowedTouches] = {};  // touch ids this action delivers; 0 = free
};

}  // namespace platform
