#pragma once
#include <string>
#include <vector>

#include "platform/input/InputActionType.h"
#include "platform/input/InputBinding.h"

namespace platform {

// One action of a bindings file: its name, what it yields and the controls that feed it.
struct InputActionDefinition {
  std::string name;
  InputActionType type = InputActionType::Button;
  std::vector<InputBinding> bindings;
};

}  // namespace platform
