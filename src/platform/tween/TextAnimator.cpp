/*
 * Starts punch and shake tweens on single characters of a UiText. The six tween methods differ
 * only in the motion, property and parameters they pass to Make, which claims a record in the
 * current TweenService, fills it and returns a handle. The animator holds just a reference to the
 * text; when that text is gone or no world runs, the result is an empty handle and no record is
 * created.
 */
#include "platform/tween/TextAnimator.h"

#include <algorithm>
#include <limits>

#include "platform/random/Random.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/UiText.h"

namespace platform {
namespace {

using Motion = TweenRecord::Motion;
using Property = TweenRecord::Property;

// param is the elasticity for a punch and the randomness in degrees for a shake; vibrato goes into
// count for both.
Tween Make(UiText* text, int index, Motion motion, Property property, float duration, const Vec3& amount, int vibrato,
           float param, bool fadeOut) {
  TweenService* s = text ? TweenService::Current() : nullptr;
  if (!s) return Tween();
  const std::uint32_t i = s->CreateTween();
  TweenRecord& r = s->TweenAt(i);
  r.motion = motion;
  r.property = property;
  r.duration = std::max(0.0f, duration);
  r.ease = Ease::Linear;  // the punch and shake curves carry their own shape
  r.text = text;
  r.charIndex = index;
  // target and life belong together: SetTarget can replace the pair later, while text stays the
  // object being animated.
  r.target = text;
  r.SetLife(text->Life());
  r.amount = amount;
  r.count = vibrato;
  r.param = param;
  r.fadeOut = fadeOut;
  // Only shakes draw a seed, so creating a punch leaves the game's random sequence as it was.
  if (motion == Motion::Shake) r.seed = static_cast<std::uint32_t>(Random::Range(0, std::numeric_limits<int>::max()));
  return Tween(s->Id(), i, r.generation);
}

}  // namespace

TextAnimator::TextAnimator(UiText& text) : text_(&text) {}

// Gives 0 once the text is gone, so a loop over the characters simply does not run.
int TextAnimator::CharacterCount() const { return text_ ? text_->CharacterCount() : 0; }

Tween TextAnimator::PunchCharOffset(int index, const Vec3& punch, float duration, int vibrato, float elasticity) {
  return Make(text_.Get(), index, Motion::Punch, Property::CharOffset, duration, punch, vibrato, elasticity, false);
}
Tween TextAnimator::PunchCharRotation(int index, const Vec3& punch, float duration, int vibrato, float elasticity) {
  return Make(text_.Get(), index, Motion::Punch, Property::CharRotation, duration, punch, vibrato, elasticity, false);
}
Tween TextAnimator::PunchCharScale(int index, const Vec3& punch, float duration, int vibrato, float elasticity) {
  return Make(text_.Get(), index, Motion::Punch, Property::CharScale, duration, punch, vibrato, elasticity, false);
}

Tween TextAnimator::ShakeCharOffset(int index, float duration, const Vec3& strength, int vibrato, float randomness,
                                    bool fadeOut) {
  return Make(text_.Get(), index, Motion::Shake, Property::CharOffset, duration, strength, vibrato, randomness,
              fadeOut);
}
Tween TextAnimator::ShakeCharRotation(int index, float duration, const Vec3& strength, int vibrato, float randomness,
                                      bool fadeOut) {
  return Make(text_.Get(), index, Motion::Shake, Property::CharRotation, duration, strength, vibrato, randomness,
              fadeOut);
}
Tween TextAnimator::ShakeCharScale(int index, float duration, const Vec3& strength, int vibrato, float randomness,
                                   bool fadeOut) {
  return Make(text_.Get(), index, Motion::Shake, Property::CharScale, duration, strength, vibrato, randomness, fadeOut);
}

}  // namespace platform
