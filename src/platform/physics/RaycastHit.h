#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace platform {

class Collider;

// What a physics raycast hit: where, the surface normal there, how far along the ray, and which collider.
struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  Ref<Collider> collider;  // tests false once the collider is destroyed
};

}  // namespace platform
