#pragma once
#include "platform/math/Math.h"

namespace platform {

// A half-line from a camera into the world: an origin and a unit direction.
struct CameraRay {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};

  // The point `distance` units along the ray.
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
