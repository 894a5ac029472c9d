#pragma once
#include <cstdint>

#include "platform/math/Math.h"

namespace platform {

// The game's seeded random numbers (one generator per run, so a seed replays a run exactly).
class Random {
 public:
  // Reseeds the generator.
  static void InitState(std::uint64_t seed);
  // Integer in [min, max) (min when max <= min).
  static int Range(int min, int max);
  // Float in [min, max], both ends included.
  static float Range(float min, float max);
  // Float in [0, 1], both ends included.
  static float Value();
  // Rotation drawn uniformly over all orientations.
  static Quat RotationUniform();
  // Point drawn uniformly inside the unit sphere.
  static Vec3 InsideUnitSphere();
  // Point drawn uniformly on the unit sphere.
  static Vec3 OnUnitSphere();
  // Point drawn uniformly inside the unit circle.
  static Vec2 InsideUnitCircle();
};

// Smooth gradient noise.
class Noise {
 public:
  // Perlin noise at (x, y), in about 0..1 (0.5 at integer lattice points).
  static float Perlin(float x, float y);
};

}  // namespace platform
