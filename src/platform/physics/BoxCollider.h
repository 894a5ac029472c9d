#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A box collider: "size" edge lengths in local space around "center", turned with its object.
class BoxCollider : public Collider {
 public:
  BoxCollider() = default;

  // Describes the designer-set fields (the collider's, then "size").
  static void Describe(TypeBuilder<BoxCollider>& t);
  // Refuses negative edge lengths.
  void ValidateFields(ValidationReport& report) const;

  // Edge lengths in local space.
  Vec3 Size() const { return size; }
  // Sets the edge lengths; takes effect at once.
  void SetSize(const Vec3& s);

  Geometry WorldGeometry_(const Vec3& worldScale) const override;

 private:
  Vec3 size{1, 1, 1};
};

}  // namespace platform
