/*
 * Registers the box's size beside the base collider's fields, checks it for negative edges, and
 * turns it into half extents for a given world scale.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Base<Collider>();
  t.Field("size", &BoxCollider::size);
  t.Validate(&BoxCollider::ValidateFields);
}

void BoxCollider::ValidateFields(ValidationReport& report) const {
  if (size.x < 0 || size.y < 0 || size.z < 0) report.Error("size", "a box cannot have a negative edge length");
}

void BoxCollider::SetSize(const Vec3& s) {
  size = s;
  ShapeChanged_();
}

Collider::Geometry BoxCollider::WorldGeometry_(const Vec3& worldScale) const {
  Geometry g;
  g.kind = Geometry::Kind::Box;
  // Mirrored scales still give positive extents: an edge of 2 scaled by -3 yields a half extent of
  // 3.
  g.halfExtents = glm::abs(size * worldScale) * 0.5f;
  return g;
}

}  // namespace platform
