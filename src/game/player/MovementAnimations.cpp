#include "game/player/MovementAnimations.h"

#include "game/player/InputHandler.h"
#include "platform/assets/ValidationReport.h"
#include "platform/render/Animator.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void MovementAnimations::Describe(platform::TypeBuilder<MovementAnimations>& t) {
  t.Base<AnimationController>()
      .Field("input", &MovementAnimations::input)
      .Validate(&MovementAnimations::ValidateFields);
}

void MovementAnimations::ValidateFields(platform::ValidationReport& report) const {
  if (!input) report.Error("input", "is not set");
}

void MovementAnimations::OnCreate() {
  AnimationController::OnCreate();
  animator = GetComponent<platform::Animator>();
  moveId = platform::Animator::StringToHash(MOVE);
}

void MovementAnimations::OnFrame() {
  if (!input) return;
  const bool now = Driven() && !platform::math::IsZero(input->RawInput);
  if (now == moving) return;
  moving = now;
  if (platform::Animator* a = animator.Get()) a->SetBool(moveId, moving);
}

void MovementAnimations::OnDisable() {
  if (platform::Animator* a = animator.Get()) a->SetBool(moveId, false);
  // The flag now reads false: without this, a component disabled and enabled again while the
  // input is held would leave the vehicle driving with the flag off until the input paused.
  moving = false;
}

}  // namespace game
