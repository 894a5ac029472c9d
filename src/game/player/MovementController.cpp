#include "game/player/MovementController.h"

#include "game/core/MovementSettings.h"
#include "game/player/AnimationController.h"
#include "game/player/InputHandler.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/CharacterBody.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/time/Time.h"

namespace game {

using platform::Vec3;
namespace math = platform::math;

void MovementController::Describe(platform::TypeBuilder<MovementController>& t) {
  t.Field("input", &MovementController::input)
      .Field("settings", &MovementController::settings)
      .Validate(&MovementController::ValidateFields);
  // Left at the default order 0 on purpose: the reset to base values below must come before the
  // game manager (order 100) has the upgrade handler scale them.
}

void MovementController::ValidateFields(platform::ValidationReport& report) const {
  if (!input) report.Error("input", "is not set");
  if (!settings) report.Error("settings", "is not set");
}

void MovementController::OnCreate() {
  if (settings) settings->Inti();
  controllerTransform = &GetTransform();
  characterController = GetComponent<platform::CharacterBody>();
  Move = Vec3(0, 0, 0);
  animations = GetComponentInChildren<AnimationController>();
}

void MovementController::OnEnable() {
  if (platform::CharacterBody* body = characterController.Get()) body->SetEnabled(true);
  if (AnimationController* a = animations.Get()) a->SetEnabled(true);
}

void MovementController::OnDisable() {
  if (platform::CharacterBody* body = characterController.Get()) body->SetEnabled(false);
  if (AnimationController* a = animations.Get()) a->SetEnabled(false);
}

void MovementController::OnFrame() {
  platform::Transform* t = controllerTransform.Get();
  if (!input || !settings || !t) return;
  const Vec3 raw = input->RawInput;

  // The input has no vertical part, so the target is an upright heading about world up.
  if (!math::IsZero(raw)) {
    const float turn = settings->Stearing() * platform::Time::DeltaTime();
    t->SetRotation(math::Slerp(t->Rotation(), math::LookRotation(raw, math::Up), turn));
  }

  // A body switched off by something else still turns, but does not move.
  platform::CharacterBody* body = characterController.Get();
  if (!body || !body->Enabled()) return;

  const Vec3 target = t->Forward() * glm::length(raw) * settings->Speed();
  // Once per frame and not scaled by the frame time: the approach is counted in frames.
  Move += (target - Move) * math::Clamp01(settings->Acceleration());
  body->SimpleMove(Move);
}

}  // namespace game
