/*
 * Supplies the shake tween for a single character and keeps a second shaker off the same object.
 * The base class listens to the text and chains the tweens; animationType picks what the shared
 * strength vector acts on. The check for another shaker runs before the base setup, so a duplicate
 * never starts listening.
 */
#include "game/ui/TextAnimatorShake.h"

#include <string>

#include "platform/assets/ValidationReport.h"
#include "platform/log/Log.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/tween/TextAnimator.h"
#include "platform/tween/Tween.h"

namespace game {

namespace {
// Every shake of the game dies down towards its end.
constexpr bool kFadeOut = true;
}  // namespace

void TextAnimatorShake::Describe(platform::TypeBuilder<TextAnimatorShake>& t) {
  t.Base<TextCharacterAnimator>()
      .Field("strength", &TextAnimatorShake::strength)
      .Field("vibrato", &TextAnimatorShake::vibrato)
      .Field("randomness", &TextAnimatorShake::randomness)
      .Validate(&TextAnimatorShake::ValidateFields);
}

void TextAnimatorShake::ValidateFields(platform::ValidationReport& report) const {
  ValidateShared(report, vibrato);
  if (randomness < 0 || randomness > 180) report.Warning("randomness", "belongs in 0..180 degrees");
}

void TextAnimatorShake::OnCreate() {
  // Two shakers on one text would fight over the same characters: the one added first stays.
  for (const auto& c : GetObject().Components()) {
    auto* other = dynamic_cast<TextAnimatorShake*>(c.get());
    // The lower serial wins: of serials 4 and 7, the shaker with 7 removes itself, while the one
    // with 4 finds no lower one and stays. A shaker that is no longer alive does not count, so it
    // cannot push out its replacement.
    if (other && other != this && other->IsAlive() && other->Life_().serial < Life_().serial) {
      platform::Log::Warning("TextAnimatorShake: " + GetObject().Name() + " already has one; the second is removed");
      platform::Destroy(this);
      // Leaving here skips the base OnCreate, which would subscribe to the text's rebuilds.
      return;
    }
  }
  TextCharacterAnimator::OnCreate();
}

platform::Tween TextAnimatorShake::CharacterTween(platform::TextAnimator& animator, int index) const {
  switch (animationType) {
    case TextAnimationType::Rotation:
      return animator.ShakeCharRotation(index, duration, strength, vibrato, randomness, kFadeOut);
    case TextAnimationType::Offset:
      return animator.ShakeCharOffset(index, duration, strength, vibrato, randomness, kFadeOut);
    default:  // Scale, and whatever else a file might hold
      return animator.ShakeCharScale(index, duration, strength, vibrato, randomness, kFadeOut);
  }
}

}  // namespace game
