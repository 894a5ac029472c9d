#pragma once
#include "game/ui/TextAnimationType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class TextAnimator;
class Tween;
class UiText;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Animates the characters of its text one after another, in index order, each time the text is
// laid out anew (its content or layout changed). Rebuilds that arrive while the characters are
// still animating are let go, so a text that changes every frame does not pile animations up.
// The derived animators (TextAnimatorPunch, TextAnimatorShake) give the tween of one character.
class TextCharacterAnimator : public platform::Component {
 public:
  // Describes the designer-set fields shared by every animator: animationType, duration.
  static void Describe(platform::TypeBuilder<TextCharacterAnimator>& t);

  // Takes the text of the own object, adding one when there is none, and listens to its rebuilds
  // while enabled (a running sequence plays on when disabled).
  void OnCreate() override;

  // True when no character sequence is running.
  bool SequenceDone() const { return sequenceDone; }

 protected:
  TextCharacterAnimator() = default;

  // The tween of one character, for the designer's animationType.
  virtual platform::Tween CharacterTween(platform::TextAnimator& animator, int index) const = 0;

  // The shared values no character can be animated with; each animator's check starts with it.
  void ValidateShared(platform::ValidationReport& report, int vibrato) const;

  TextAnimationType animationType = TextAnimationType::Scale;
  float duration = 0.1f;  // seconds, per character

 private:
  // One tween per character, appended to one sequence (nothing while a sequence runs).
  void OnTextRebuilt(int characterCount);
  void SequenceFinished() { sequenceDone = true; }

  bool sequenceDone = true;
  platform::Ref<platform::UiText> text;
};

}  // namespace game
