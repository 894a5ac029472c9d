#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/AnimatorMotion.h"
#include "platform/scene/Component.h"

namespace platform {

class AnimatorSystem;
class ValidationReport;
template <class T>
class TypeBuilder;

// Boolean parameters by hashed name ("move", "sit", "sucking") driving designer-set motions of
// the object's parts. Parameters are written by the game at any time; motions blend toward their
// new pose with the tweens of the frame (step 8) in game time, and a settled animator costs
// nothing. Motions on the same part add up in list order.
class Animator : public Component {
 public:
  // Describes the designer-set fields.
  static void Describe(TypeBuilder<Animator>& t);

  // The id of a parameter name, the same for the whole run and every animator.
  static int StringToHash(std::string_view name);

  // Sets a boolean parameter (an unknown id becomes a new parameter).
  void SetBool(int id, bool value);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  // The parameter's value (false for one never set).
  bool GetBool(int id) const;
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

  // The designer-set motions.
  const std::vector<AnimatorMotion>& Motions() const { return motions; }
  // Adds a motion (its target's current local pose is its rest pose once the animator is live).
  void AddMotion(const AnimatorMotion& motion);
  // How far motion i is toward its "true" pose (0 rest, 1 fully there).
  float MotionWeight(std::size_t i) const { return i < state_.size() ? state_[i].weight : 0.0f; }
  // True while some motion is still on its way.
  bool IsBlending() const;

  // Moves every motion on by `seconds` (the animator system calls this each frame).
  void Step(float seconds);

  // Takes each motion's rest pose from its part as it is now.
  void OnCreate() override;
  // Goes on blending toward the parameters' poses.
  void OnEnable() override;
  // Stops blending; the parts stay where they are.
  void OnDisable() override;

  // Engine side: the animator's place in the system's list of blending animators.
  int ActiveIndex_() const { return activeIndex_; }
  void SetActiveIndex_(int i) { activeIndex_ = i; }

 private:
  // Values the game cannot run with are errors of the designer file.
  void ValidateFields(ValidationReport& report) const;
  struct Parameter {
    int id;
    bool value;
  };
  struct MotionState {
    int parameterId = 0;
    float weight = 0;
    Vec3 restPosition{0, 0, 0};
    Quat restRotation{1, 0, 0, 0};
    Vec3 restScale{1, 1, 1};
  };
  void Wake();
  void Prepare(std::size_t i);

  std::vector<AnimatorMotion> motions;
  std::vector<Parameter> parameters_;
  std::vector<MotionState> state_;
  int activeIndex_ = -1;
  AnimatorSystem* system_ = nullptr;  // the system joined
  bool ready_ = false;
};

}  // namespace platform
