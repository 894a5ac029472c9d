#pragma once
#include "game/collection/LoadParticles.h"

namespace game {

// The full-load effect, red puffs over the cab: it plays while the load is at or above capacity
// and stops once there is room again (see LoadParticles).
class CapacityFullParticles : public LoadParticles {
 public:
  CapacityFullParticles() : LoadParticles(true, "full-load effect") {}
  // The shared effect fields; it adds none.
  static void Describe(platform::TypeBuilder<CapacityFullParticles>& t);
};

}  // namespace game
