#pragma once
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// What the movement controller switches on and off together with itself: the vehicle's or the
// worker's reaction to the movement input (the "move" flag, the track scroll). It has nothing of
// its own; only its derived components are placed in scenes.
class AnimationController : public platform::Component {
 public:
  // Describes the type (no designer-set fields), so scenes may refer to one by its base.
  static void Describe(platform::TypeBuilder<AnimationController>& t);

 protected:
  AnimationController() = default;
};

}  // namespace game
