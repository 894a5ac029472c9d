#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Gives its object a random uniform size, once, on creation.
class RandomScale : public platform::Component {
 public:
  // Describes the designer-set fields: scaleRange, randomizeOnAwake.
  static void Describe(platform::TypeBuilder<RandomScale>& t);

  // With randomizeOnAwake, replaces the local scale by (r, r, r), r drawn from scaleRange
  // (minimum, maximum), both ends included.
  void OnCreate() override;

 private:
  platform::Vec2 scaleRange{0.1f, 0.5f};
  bool randomizeOnAwake = true;
};

}  // namespace game
