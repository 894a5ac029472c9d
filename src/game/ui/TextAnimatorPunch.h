#pragma once
#include "game/ui/TextCharacterAnimator.h"
#include "platform/math/Math.h"

namespace platform {
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Punches the characters of its text one after another each time the text is laid out anew (see
// TextCharacterAnimator).
class TextAnimatorPunch : public TextCharacterAnimator {
 public:
  TextAnimatorPunch() = default;

  // Describes the designer-set fields: the shared ones, punch, vibrato and elasticity.
  static void Describe(platform::TypeBuilder<TextAnimatorPunch>& t);

 private:
  platform::Tween CharacterTween(platform::TextAnimator& animator, int index) const override;
  // Values the punch cannot be played with are slips of the designer.
  void ValidateFields(platform::ValidationReport& report) const;

  platform::Vec3 punch{1, 1, 1};
  int vibrato = 10;
  float elasticity = 1.0f;
};

}  // namespace game
