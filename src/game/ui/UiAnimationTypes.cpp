/*
 * Registers the interface animation components with the platform in one call.
 * TextCharacterAnimator comes ahead of the two text animators that name it as their base in
 * Describe.
 */
#include "game/ui/UiAnimationTypes.h"

#include "game/ui/ClickAnimation.h"
#include "game/ui/OnEnablePunch.h"
#include "game/ui/TextAnimatorPunch.h"
#include "game/ui/TextAnimatorShake.h"
#include "game/ui/TextCharacterAnimator.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void RegisterUiAnimationTypes() {
  platform::Register<ClickAnimation>();
  platform::Register<TextCharacterAnimator>();
  platform::Register<TextAnimatorPunch>();
  platform::Register<TextAnimatorShake>();
  platform::Register<OnEnablePunch>();
}

}  // namespace game
