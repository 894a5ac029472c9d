/*
 * Enters the player control's component and asset types in the type registry, one Register call
 * per type.
 */
#include "game/player/PlayerTypes.h"

#include "game/player/AnimationController.h"
#include "game/player/DriverSwitch.h"
#include "game/player/DrivingAudio.h"
#include "game/player/InputHandler.h"
#include "game/player/LoaderAnimations.h"
#include "game/player/MovementAnimations.h"
#include "game/player/MovementController.h"
#include "game/player/TransparentBlockingView.h"
#include "game/player/TransparentTrigger.h"
#include "game/player/VehicleController.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void RegisterPlayerTypes() {
  platform::Register<InputHandler>();
  // Comes ahead of MovementAnimations and LoaderAnimations, whose Describe functions both name
  // this type as their Base; keep a base above the types derived from it when adding to the list.
  platform::Register<AnimationController>();
  platform::Register<MovementController>();
  platform::Register<MovementAnimations>();
  platform::Register<LoaderAnimations>();
  platform::Register<TransparentBlockingView>();
  platform::Register<TransparentTrigger>();
  platform::Register<VehicleController>();
  platform::Register<DriverSwitch>();
  platform::Register<DrivingAudio>();
}

}  // namespace game
