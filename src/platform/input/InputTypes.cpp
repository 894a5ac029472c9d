/*
 * Registers the handler entry type and the component that keeps a list of them.
 */
#include "platform/input/InputTypes.h"

#include "platform/input/InputActionHandler.h"
#include "platform/input/PlayerInput.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void RegisterInputTypes() {
  Register<InputActionHandler>();
  Register<PlayerInput>();
}

}  // namespace platform
