#pragma once
#include "platform/math/Math.h"

namespace platform {

// One live particle (in world space, or in its system's space; see ParticleSystem).
struct Particle {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  float age = 0;       // seconds since it was emitted
  float lifetime = 1;  // seconds it lives
  float size = 1;
  Color color = Color::White();
};

}  // namespace platform
