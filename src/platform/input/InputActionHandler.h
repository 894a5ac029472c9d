#pragma once
#include <string>

#include "platform/scene/Calls.h"

namespace platform {

class InputContext;
template <class T>
class TypeBuilder;

// One entry of a player input's "actions" list: an action of the bindings file and the operations
// its callbacks go to, e.g. {"action": "Movement", "handler": [{"target": {"asset": "InputHandler"},
// "operation": "OnMovement"}]}.
struct InputActionHandler {
  std::string action;
  Calls<const InputContext&> handler;

  static void Describe(TypeBuilder<InputActionHandler>& t);
};

}  // namespace platform
