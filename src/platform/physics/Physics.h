#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

// Physics queries against the running world's colliders.
class Physics {
 public:
  // A layer mask with every layer in it.
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  // No distance limit.
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Casts a ray from `origin` along `direction` (any length) for at most `maxDistance`, against
  // enabled solid colliders (never triggers) whose objects' layers are in `layerMask` (bit n =
  // layer n). Fills `hit` with the closest one and returns true, or returns false and leaves it.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit);
  // The same, for every collider along the ray: `hits` is refilled nearest first; returns the count.
  static int RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                        std::vector<RaycastHit>& hits);
};

}  // namespace platform
