#include "game/player/AnimationController.h"

#include "platform/scene/TypeBuilder.h"

namespace game {

void AnimationController::Describe(platform::TypeBuilder<AnimationController>& t) { (void)t; }

}  // namespace game
