#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class MovementController;

// What the movement controller switches on and off together with itself: the vehicle's or the
// worker's reaction to the movement input (the "move" flag, the track scroll). The input is shared
// by everything that can drive, so a reaction answers it only while the movement controller it
// belongs to (on its object or above) is on: a parked vehicle does not scroll its tracks or lift its
// arm while the worker walks. It has no designer-set fields; only its derived components are placed
// in scenes.
class AnimationController : public platform::Component {
 public:
  // Describes the type (no designer-set fields), so scenes may refer to one by its base.
  static void Describe(platform::TypeBuilder<AnimationController>& t);

  // Takes the movement controller on the own object or the nearest one above it.
  void OnCreate() override;

 protected:
  AnimationController() = default;

  // False while the movement controller it belongs to is switched off; true without one.
  bool Driven() const;

 private:
  platform::Ref<MovementController> driver;
};

}  // namespace game
