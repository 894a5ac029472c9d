/*
 * Turns a radius in local units into a world-space sphere under the object's scale, and reports a
 * changed radius through ShapeChanged_.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  t.Base<Collider>();
  t.Field("radius", &SphereCollider::radius);
  t.Validate(&SphereCollider::ValidateFields);
}

void SphereCollider::ValidateFields(ValidationReport& report) const {
  if (radius < 0) report.Error("radius", "a sphere cannot have a negative radius");
}

void SphereCollider::SetRadius(float r) {
  radius = r;
  ShapeChanged_();
}

Collider::Geometry SphereCollider::WorldGeometry_(const Vec3& worldScale) const {
  // A mirrored axis counts by its size, and the largest axis sets the radius: 0.5 under scale (1,
  // -3, 2) gives 1.5.
  const Vec3 s = glm::abs(worldScale);
  Geometry g;
  g.kind = Geometry::Kind::Sphere;
  g.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
  return g;
}

}  // namespace platform
