#pragma once
#include "platform/physics/BulletHeaders.h"

namespace platform {

// A collider's volume in world space for the exact overlap tests of triggers, internal to the
// physics module. As Bullet builds them, every shape is a core grown by a margin: a box is a box
// rounded at its edges by the margin, a sphere a point grown by its radius, a capsule a segment
// along its pose's local y grown by its radius.
struct ShapeVolume {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  btTransform pose = btTransform::getIdentity();
  btVector3 core{0.5f, 0.5f, 0.5f};  // box: half extents of the core
  float margin = 0;                  // box: the rounding
  float radius = 0.5f;               // sphere and capsule
  float halfHeight = 0.5f;           // capsule: from the centre to a cap's centre
};

enum class Overlapping { No, Yes, Unsure };

// Whether the two volumes share more than their surfaces, from closed-form tests: closest points
// for everything round, separating axes for two boxes. Two boxes are Unsure when they meet only
// between the boxes inside their rounding and those around it (a band of the margin's width).
Overlapping VolumesOverlap(const ShapeVolume& a, const ShapeVolume& b);

}  // namespace platform
