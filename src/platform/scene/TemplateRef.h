#pragma once
#include <string>

namespace platform {

class SceneObject;

// A designer-set template ({"template": "brick"}): the prototype object that copies are made from.
// Prototypes live for the whole run and never run hooks themselves.
struct TemplateRef {
  SceneObject* prototype = nullptr;
  std::string name;

  explicit operator bool() const { return prototype != nullptr; }
};

}  // namespace platform
