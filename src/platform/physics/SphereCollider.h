#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A sphere collider of "radius" around "center" (scaled by the largest axis of its object's scale).
class SphereCollider : public Collider {
 public:
  SphereCollider() = default;

  // Describes the designer-set fields (the collider's, then "radius").
  static void Describe(TypeBuilder<SphereCollider>& t);
  // Refuses a negative radius.
  void ValidateFields(ValidationReport& report) const;

  // Radius in local units.
  float Radius() const { return radius; }
  // Sets the radius; takes effect at once.
  void SetRadius(float r);

  Geometry WorldGeometry_(const Vec3& worldScale) const override;

 private:
  float radius = 0.5f;
};

}  // namespace platform
