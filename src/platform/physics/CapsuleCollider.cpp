/*
 * Registers a capsule's size and axis as designer-set fields and turns them, with the object's
 * scale, into a world-space shape. The setters store values unchecked, so the geometry step itself
 * copes with negative sizes and a bad axis.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  t.Base<Collider>();
  t.Field("radius", &CapsuleCollider::radius);
  t.Field("height", &CapsuleCollider::height);
  t.Field("direction", &CapsuleCollider::direction);
  t.Validate(&CapsuleCollider::ValidateFields);
}

void CapsuleCollider::ValidateFields(ValidationReport& report) const {
  if (radius < 0) report.Error("radius", "a capsule cannot have a negative radius");
  if (height < 0) report.Error("height", "a capsule cannot have a negative height");
  if (direction < 0 || direction > 2) report.Error("direction", "the axis must be 0 (x), 1 (y) or 2 (z)");
}

void CapsuleCollider::SetRadius(float r) {
  radius = r;
  ShapeChanged_();
}

void CapsuleCollider::SetHeight(float h) {
  height = h;
  ShapeChanged_();
}

void CapsuleCollider::SetDirection(int axis) {
  direction = axis;
  ShapeChanged_();
}

Collider::Geometry CapsuleCollider::WorldGeometry_(const Vec3& worldScale) const {
  const Vec3 s = glm::abs(worldScale);
  const int axis = direction >= 0 && direction <= 2 ? direction : 1;  // a bad file falls back to upright
  const float along = s[axis];
  // The cross-section stays round, so the larger scale across the axis wins: axis 1 with scale (2,
  // 3, -4) gives max(4, 2) = 4, and radius 0.5 becomes 2.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  Geometry g;
  g.kind = Geometry::Kind::Capsule;
  g.radius = std::abs(radius) * across;
  // Not raised to the diameter here, so the result can be less than twice the radius.
  g.height = std::abs(height) * along;
  g.axis = axis;
  return g;
}

}  // namespace platform
