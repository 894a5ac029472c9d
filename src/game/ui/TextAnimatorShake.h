#pragma once
#include "game/ui/TextCharacterAnimator.h"
#include "platform/math/Math.h"

namespace platform {
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Shakes the characters of its text one after another each time the text is laid out anew (see
// TextCharacterAnimator); every shake fades out towards its end. One per object: a second one on
// the same object removes itself when created.
class TextAnimatorShake : public TextCharacterAnimator {
 public:
  TextAnimatorShake() = default;

  // Describes the designer-set fields: the shared ones, strength, vibrato and randomness.
  static void Describe(platform::TypeBuilder<TextAnimatorShake>& t);

  // Removes itself when the object already has a shaker; else as TextCharacterAnimator.
  void OnCreate() override;

 private:
  platform::Tween CharacterTween(platform::TextAnimator& animator, int index) const override;
  // Values the shake cannot be played with are slips of the designer.
  void ValidateFields(platform::ValidationReport& report) const;

  platform::Vec3 strength{1, 1, 1};
  int vibrato = 10;
  float randomness = 90.0f;  // degrees, 0..180
};

}  // namespace game
