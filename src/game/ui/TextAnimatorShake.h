#pragma once
#include "game/ui/TextAnimationType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class UiText;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Shakes the characters of its text one after another, in index order, each time the text is
// laid out anew; every shake fades out towards its end. Rebuilds that arrive while the characters
// are still being shaken are let go. One per object: a second one on the same object removes
// itself when created.
class TextAnimatorShake : public platform::Component {
 public:
  // Describes the designer-set fields: animationType, duration, strength, vibrato, randomness.
  static void Describe(platform::TypeBuilder<TextAnimatorShake>& t);

  // Takes the text of the own object, adding one when there is none.
  void OnCreate() override;
  // Listens to the text's rebuilds.
  void OnEnable() override;
  // Stops listening; a running sequence plays on.
  void OnDisable() override;

  // True when no character sequence is running.
  bool SequenceDone() const { return sequenceDone; }

 private:
  // Values the shake cannot be played with are slips of the designer.
  void ValidateFields(platform::ValidationReport& report) const;
  // One shake per character, appended to one sequence (nothing while a sequence runs).
  void OnTextRebuilt(int characterCount);
  void SequenceFinished() { sequenceDone = true; }

  bool sequenceDone = true;
  TextAnimationType animationType = TextAnimationType::Scale;
  float duration = 0.1f;  // seconds, per character
  platform::Vec3 strength{1, 1, 1};
  int vibrato = 10;
  float randomness = 90.0f;  // degrees, 0..180
  platform::Ref<platform::UiText> text;
};

}  // namespace game
