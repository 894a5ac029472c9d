#include "game/ui/TextAnimatorShake.h"

#include <string>

#include "platform/assets/ValidationReport.h"
#include "platform/log/Log.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TextAnimator.h"
#include "platform/ui/UiText.h"

namespace game {

namespace {
// Every shake of the game dies down towards its end.
constexpr bool kFadeOut = true;
}  // namespace

void TextAnimatorShake::Describe(platform::TypeBuilder<TextAnimatorShake>& t) {
  t.Field("animationType", &TextAnimatorShake::animationType)
      .Field("duration", &TextAnimatorShake::duration)
      .Field("strength", &TextAnimatorShake::strength)
      .Field("vibrato", &TextAnimatorShake::vibrato)
      .Field("randomness", &TextAnimatorShake::randomness)
      .Validate(&TextAnimatorShake::ValidateFields);
}

void TextAnimatorShake::ValidateFields(platform::ValidationReport& report) const {
  if (duration < 0) report.Error("duration", "is negative");
  if (vibrato < 0) report.Error("vibrato", "is negative");
  if (randomness < 0 || randomness > 180) report.Warning("randomness", "belongs in 0..180 degrees");
}

void TextAnimatorShake::OnCreate() {
  // Two shakers on one text would fight over the same characters: the one added first stays.
  for (const auto& c : GetObject().Components()) {
    auto* other = dynamic_cast<TextAnimatorShake*>(c.get());
    if (other && other != this && other->IsAlive() && other->Life_().serial < Life_().serial) {
      platform::Log::Warning("TextAnimatorShake: " + GetObject().Name() + " already has one; the second is removed");
      platform::Destroy(this);
      return;
    }
  }
  platform::UiText* own = GetComponent<platform::UiText>();
  if (!own) own = GetObject().AddComponent<platform::UiText>();
  text = own;
  sequenceDone = true;
}

void TextAnimatorShake::OnEnable() {
  if (platform::UiText* t = text.Get()) t->GeometryRebuilt.Add<&TextAnimatorShake::OnTextRebuilt>(this);
}

void TextAnimatorShake::OnDisable() {
  if (platform::UiText* t = text.Get()) t->GeometryRebuilt.Remove<&TextAnimatorShake::OnTextRebuilt>(this);
}

void TextAnimatorShake::OnTextRebuilt(int characterCount) {
  platform::UiText* t = text.Get();
  if (!sequenceDone || !t) return;  // a running sequence is never cut short or restarted
  sequenceDone = false;
  platform::Sequence sequence = platform::Sequence::Create();
  platform::TextAnimator animator(*t);
  for (int i = 0; i < characterCount; ++i) {
    switch (animationType) {
      case TextAnimationType::Rotation:
        sequence.Append(animator.ShakeCharRotation(i, duration, strength, vibrato, randomness, kFadeOut));
        break;
      case TextAnimationType::Offset:
        sequence.Append(animator.ShakeCharOffset(i, duration, strength, vibrato, randomness, kFadeOut));
        break;
      default:  // Scale, and whatever else a file might hold
        sequence.Append(animator.ShakeCharScale(i, duration, strength, vibrato, randomness, kFadeOut));
        break;
    }
  }
  // An empty sequence completes at the next tween step, so the animator is ready again then.
  sequence.OnComplete(platform::Delegate<>::Bind<&TextAnimatorShake::SequenceFinished>(this));
}

}  // namespace game
