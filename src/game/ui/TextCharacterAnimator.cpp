/*
 * Turns each rebuild of a text into one run of character tweens. The derived class makes the
 * tweens through CharacterTween, and the sequenceDone flag lets one run play at a time: a rebuild
 * clears it and the sequence's completion sets it again.
 */
#include "game/ui/TextCharacterAnimator.h"

#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TextAnimator.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiText.h"

namespace game {

void TextCharacterAnimator::Describe(platform::TypeBuilder<TextCharacterAnimator>& t) {
  t.Field("animationType", &TextCharacterAnimator::animationType).Field("duration", &TextCharacterAnimator::duration);
}

void TextCharacterAnimator::ValidateShared(platform::ValidationReport& report, int vibrato) const {
  if (duration < 0) report.Error("duration", "is negative");
  if (vibrato < 0) report.Error("vibrato", "is negative");
}

void TextCharacterAnimator::OnCreate() {
  platform::UiText* own = GetComponent<platform::UiText>();
  if (!own) own = GetObject().AddComponent<platform::UiText>();
  text = own;
  sequenceDone = true;
  ListenWhileEnabled<&TextCharacterAnimator::OnTextRebuilt>(own->GeometryRebuilt);
}

void TextCharacterAnimator::OnTextRebuilt(int characterCount) {
  platform::UiText* t = text.Get();
  if (!sequenceDone || !t) return;  // a running sequence is never cut short or restarted
  // Cleared before any tween is made, so a rebuild reported from here until SequenceFinished
  // returns at the check above.
  sequenceDone = false;
  platform::Sequence sequence = platform::Sequence::Create();
  platform::TextAnimator animator(*t);
  // Append puts each tween after the one before it, so the run grows with the text: 5 characters
  // at 0.1 s take 0.5 s.
  for (int i = 0; i < characterCount; ++i) sequence.Append(CharacterTween(animator, i));
  // An empty sequence completes at the next tween step, so the animator is ready again then.
  sequence.OnComplete(platform::Delegate<>::Bind<&TextCharacterAnimator::SequenceFinished>(this));
}

}  // namespace game
