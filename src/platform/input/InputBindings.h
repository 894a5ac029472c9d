#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputActionDefinition.h"

namespace platform {

// The actions of one bindings file (assets/input/<name>.json) and the controls that feed them.
// The format is described in assets/input/README.md.
class InputBindings {
 public:
  // Reads a bindings file's text; display names it in messages. Null with every fault (one line
  // each, "assets/input/default.json: actions[2] \"ClearLayer\": bindings[0]: unknown key \"LL\"")
  // when the text is not a valid bindings file.
  static std::optional<InputBindings> Parse(std::string_view json, const std::string& display,
                                            std::vector<std::string>& errors);

  // The actions in file order.
  const std::vector<InputActionDefinition>& Actions() const { return actions_; }
  // The action of that name, or null.
  const InputActionDefinition* Find(std::string_view name) const;
  // The action names joined for messages: "Movement, TouchMovement".
  std::string NameList() const;

  // Adds an action (tools and tests that build bindings in code).
  InputBindings& Add(InputActionDefinition action);

 private:
  std::vector<InputActionDefinition> actions_;
};

}  // namespace platform
