#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace platform {

class UiText;

// Per-character tweens of one interface text: punches and shakes of a character's offset, rotation
// (Euler degrees) or scale, as the text exposes them. It only names the text, so one is made on the
// spot whenever needed (no allocation). The tweens target the text: KillAll(text) ends them, and
// they end quietly when the text is destroyed. A character index that a later rebuild no longer
// has is left alone (the text refuses it).
class TextAnimator {
 public:
  // An animator for `text`.
  explicit TextAnimator(UiText& text);

  // Characters laid out at the text's last rebuild.
  int CharacterCount() const;

  // Punches of character `index`: out by `punch` from its current value, then `vibrato` decaying
  // oscillations back; `elasticity` (0..1) is how far each swing goes past the rest value.
  Tween PunchCharOffset(int index, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  Tween PunchCharRotation(int index, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  Tween PunchCharScale(int index, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);

  // Shakes of character `index`: `vibrato` random jitters of up to `strength` per axis, directions
  // within `randomness` degrees (0..180), fading towards the end with fadeOut; back at rest at the end.
  Tween ShakeCharOffset(int index, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90.0f,
                        bool fadeOut = true);
  Tween ShakeCharRotation(int index, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90.0f,
                          bool fadeOut = true);
  Tween ShakeCharScale(int index, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90.0f,
                       bool fadeOut = true);

 private:
  Ref<UiText> text_;
};

}  // namespace platform
