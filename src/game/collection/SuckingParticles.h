#pragma once
#include "game/collection/LoadParticles.h"

namespace game {

// The suction effect at the vehicle's mouth: it plays while the load has room left and stops once
// it is full, so the bucket is seen drawing dirt in only while it can take more (see LoadParticles).
class SuckingParticles : public LoadParticles {
 public:
  SuckingParticles() : LoadParticles(false, "suction effect") {}
  // The shared effect fields; it adds none.
  static void Describe(platform::TypeBuilder<SuckingParticles>& t);
};

}  // namespace game
