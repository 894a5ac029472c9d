#pragma once
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace platform {
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Gives its object a scale punch every time it is enabled (a panel popping up, a reward showing).
class OnEnablePunch : public platform::Component {
 public:
  // Describes the designer-set fields: punchScale, duration, vibrato, elasticity.
  static void Describe(platform::TypeBuilder<OnEnablePunch>& t);

  // Punches the scale by the current scale plus punchScale on every axis; it swings back to the
  // current scale. A punch still running from the last enabling is first ended at its rest scale,
  // so quick toggling never leaves the object at a mid-punch size.
  void OnEnable() override;

 private:
  // Values the punch cannot be played with are slips of the designer.
  void ValidateFields(platform::ValidationReport& report) const;

  float punchScale = 0;  // added to each axis of the punch vector
  float duration = 0;    // seconds
  int vibrato = 10;
  float elasticity = 1.0f;
  platform::Tween punch_;
};

}  // namespace game
