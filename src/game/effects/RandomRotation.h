#pragma once
#include "platform/scene/Component.h"

namespace game {

// Turns its object to a random heading about its own up axis, once, on creation.
class RandomRotation : public platform::Component {
 public:
  // Adds the heading of a uniformly random rotation (uniform over the full turn) about the own up
  // axis, on top of the rotation the scene gave the object.
  void OnCreate() override;
};

}  // namespace game
