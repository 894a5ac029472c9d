#include "game/ui/TextAnimatorPunch.h"

#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TextAnimator.h"
#include "platform/ui/UiText.h"

namespace game {

void TextAnimatorPunch::Describe(platform::TypeBuilder<TextAnimatorPunch>& t) {
  t.Field("animationType", &TextAnimatorPunch::animationType)
      .Field("duration", &TextAnimatorPunch::duration)
      .Field("punch", &TextAnimatorPunch::punch)
      .Field("vibrato", &TextAnimatorPunch::vibrato)
      .Field("elasticity", &TextAnimatorPunch::elasticity)
      .Validate(&TextAnimatorPunch::ValidateFields);
}

void TextAnimatorPunch::ValidateFields(platform::ValidationReport& report) const {
  if (duration < 0) report.Error("duration", "is negative");
  if (vibrato < 0) report.Error("vibrato", "is negative");
  if (elasticity < 0 || elasticity > 1) report.Warning("elasticity", "belongs in 0..1");
}

void TextAnimatorPunch::OnCreate() {
  platform::UiText* own = GetComponent<platform::UiText>();
  if (!own) own = GetObject().AddComponent<platform::UiText>();
  text = own;
  sequenceDone = true;
}

void TextAnimatorPunch::OnEnable() {
  if (platform::UiText* t = text.Get()) t->GeometryRebuilt.Add<&TextAnimatorPunch::OnTextRebuilt>(this);
}

void TextAnimatorPunch::OnDisable() {
  if (platform::UiText* t = text.Get()) t->GeometryRebuilt.Remove<&TextAnimatorPunch::OnTextRebuilt>(this);
}

void TextAnimatorPunch::OnTextRebuilt(int characterCount) {
  platform::UiText* t = text.Get();
  if (!sequenceDone || !t) return;  // a running sequence is never cut short or restarted
  sequenceDone = false;
  platform::Sequence sequence = platform::Sequence::Create();
  platform::TextAnimator animator(*t);
  for (int i = 0; i < characterCount; ++i) {
    switch (animationType) {
      case TextAnimationType::Rotation:
        sequence.Append(animator.PunchCharRotation(i, punch, duration, vibrato, elasticity));
        break;
      case TextAnimationType::Offset:
        sequence.Append(animator.PunchCharOffset(i, punch, duration, vibrato, elasticity));
        break;
      default:  // Scale, and whatever else a file might hold
        sequence.Append(animator.PunchCharScale(i, punch, duration, vibrato, elasticity));
        break;
    }
  }
  // An empty sequence completes at the next tween step, so the animator is ready again then.
  sequence.OnComplete(platform::Delegate<>::Bind<&TextAnimatorPunch::SequenceFinished>(this));
}

}  // namespace game
