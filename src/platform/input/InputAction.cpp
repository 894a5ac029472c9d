/*
 * Takes over the definition by move; the state starts idle.
 */
#include "platform/input/InputAction.h"

#include <utility>

namespace platform {

InputAction::InputAction(InputActionDefinition definition) : definition_(std::move(definition)) {}

}  // namespace platform
