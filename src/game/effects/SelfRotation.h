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

// Spins its object steadily about the object's own axes.
class SelfRotation : public platform::Component {
 public:
  // Describes the designer-set fields: direction, speed.
  static void Describe(platform::TypeBuilder<SelfRotation>& t);

  // Takes this object as the one that turns.
  void OnCreate() override;
  // Turns by direction x speed x the frame's game time, in Euler degrees about the own axes.
  void OnFrame() override;

 private:
  platform::Vec3 direction{0.0f};
  float speed = 3.0f;
  platform::Ref<platform::Transform> rotationObj;
};

}  // namespace game
