#pragma once
#include "platform/math/Math.h"

namespace platform {

// The scene's light: one soft directional key light, a sky/ground ambient blended by how much a
// surface faces up, and the blob shadows laid under moving things.
struct LightingSettings {
  Vec3 lightDirection{-0.35f, -0.85f, 0.4f};  // where the light travels (normalised when drawn)
  Color lightColor{0.72f, 0.70f, 0.66f};
  Color skyColor{0.52f, 0.55f, 0.62f};     // ambient on surfaces facing up
  Color groundColor{0.30f, 0.28f, 0.27f};  // ambient on surfaces facing down
  float wrap = 0.35f;                      // how far light wraps past the terminator (0: hard)
  float shadowStrength = 0.45f;            // darkness at a blob shadow's centre (0..1)
  float groundHeight = 0.0f;               // world y of the plane blob shadows lie on
};

}  // namespace platform
