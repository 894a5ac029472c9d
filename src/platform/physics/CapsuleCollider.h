#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A capsule collider around "center": "height" is its full length along "direction" (0 = x,
// 1 = y, 2 = z of its object), caps included; "radius" is that of the caps.
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() = default;

  // Describes the designer-set fields (the collider's, then "radius", "height", "direction").
  static void Describe(TypeBuilder<CapsuleCollider>& t);
  // Refuses negative sizes and an axis other than 0, 1 or 2.
  void ValidateFields(ValidationReport& report) const;

  // Radius of the caps in local units.
  float Radius() const { return radius; }
  void SetRadius(float r);
  // Full length in local units, caps included (never less than the diameter).
  float Height() const { return height; }
  void SetHeight(float h);
  // Local axis the capsule lies along: 0 = x, 1 = y, 2 = z.
  int Direction() const { return direction; }
  void SetDirection(int axis);

  Geometry WorldGeometry_(const Vec3& worldScale) const override;

 private:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
};

}  // namespace platform
