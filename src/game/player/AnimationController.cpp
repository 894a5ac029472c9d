/*
 * Finds the governing movement controller once, on creation, and lets derived reactions ask
 * through Driven whether it is on.
 */
#include "game/player/AnimationController.h"

#include "game/player/MovementController.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void AnimationController::Describe(platform::TypeBuilder<AnimationController>& t) { (void)t; }

void AnimationController::OnCreate() { driver = GetObject().GetComponentInParent<MovementController>(); }

bool AnimationController::Driven() const {
  const MovementController* c = driver.Get();
  // No controller counts as driven, so a reaction placed without one still works.
  return !c || c->IsActiveAndEnabled();
}

}  // namespace game
