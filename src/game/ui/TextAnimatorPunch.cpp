/*
 * Supplies the punch tween for a single character, while the base class decides when a run starts
 * and chains the tweens in index order. The designer's animationType picks rotation, offset or
 * scale, and the same punch vector and duration feed whichever is chosen.
 */
#include "game/ui/TextAnimatorPunch.h"

#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/TextAnimator.h"
#include "platform/tween/Tween.h"

namespace game {

void TextAnimatorPunch::Describe(platform::TypeBuilder<TextAnimatorPunch>& t) {
  t.Base<TextCharacterAnimator>()
      .Field("punch", &TextAnimatorPunch::punch)
      .Field("vibrato", &TextAnimatorPunch::vibrato)
      .Field("elasticity", &TextAnimatorPunch::elasticity)
      .Validate(&TextAnimatorPunch::ValidateFields);
}

void TextAnimatorPunch::ValidateFields(platform::ValidationReport& report) const {
  // Covers duration and vibrato, which are errors when negative; an elasticity out of range is
  // only a warning.
  ValidateShared(report, vibrato);
  if (elasticity < 0 || elasticity > 1) report.Warning("elasticity", "belongs in 0..1");
}

platform::Tween TextAnimatorPunch::CharacterTween(platform::TextAnimator& animator, int index) const {
  switch (animationType) {
    case TextAnimationType::Rotation:
      return animator.PunchCharRotation(index, punch, duration, vibrato, elasticity);
    case TextAnimationType::Offset:
      return animator.PunchCharOffset(index, punch, duration, vibrato, elasticity);
    default:  // Scale, and whatever else a file might hold
      return animator.PunchCharScale(index, punch, duration, vibrato, elasticity);
  }
}

}  // namespace game
