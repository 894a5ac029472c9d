#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class ParticleSystem;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The vehicle's part that shows the load pouring out while a brick station drains it. Its presence
// on the vehicle's collider object is what the stations recognise the vehicle by.
class Unloader : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<Unloader>& t);

  // Starts (true) or stops (false) the pouring particles, in the current layer's colour. Asking for
  // what already happens changes nothing, so a running effect keeps the colour it started with.
  void Unload(bool unload);

 private:
  platform::Ref<platform::ParticleSystem> particle;
};

}  // namespace game
