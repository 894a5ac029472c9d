#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Scenery that floats: bobs up and down and rocks gently about its rest pose, each object at its
// own random pace. The motion follows the game clock, so it rests exactly at time 0.
class BuoyancyBob : public platform::Component {
 public:
  // Describes the designer-set fields: selfTransform, positionStrength, rotationStrength, useUnscaledTime.
  static void Describe(platform::TypeBuilder<BuoyancyBob>& t);

  // Takes the object that moves (this one when none is set), its rest local pose, and draws the
  // pace from 0.3 to 3 radians per second.
  void OnCreate() override;
  // Sets the local height and rocking for the current game time (real time with useUnscaledTime).
  void OnFrame() override;

  // The pace drawn on creation, in radians per second.
  float RandomFrequency() const { return randomFrequency; }

 private:
  platform::Ref<platform::Transform> selfTransform;
  float positionStrength = 0.1f;
  float rotationStrength = 4.0f;
  bool useUnscaledTime = false;
  platform::Vec3 originalPosition{0.0f};
  platform::Quat originalRotation{1, 0, 0, 0};
  float randomFrequency = 0.0f;
};

}  // namespace game
