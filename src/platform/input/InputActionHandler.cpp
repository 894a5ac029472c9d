/*
 * Registers both fields of an entry with the type builder, under the names "action" and "handler".
 */
#include "platform/input/InputActionHandler.h"

#include "platform/input/InputContext.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void InputActionHandler::Describe(TypeBuilder<InputActionHandler>& t) {
  t.Field("action", &InputActionHandler::action).Field("handler", &InputActionHandler::handler);
}

}  // namespace platform
