#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A character's body: an upright capsule ("radius", "height" caps included, around "center") moved
// by code with SimpleMove. It slides along solid colliders (triggers never block it), stands on
// them, climbs steps up to "stepOffset", follows steps down as deep, walks slopes up to
// "slopeLimit" degrees and keeps "skinWidth" between itself and what it touches. It is itself a
// moving collider: triggers see it, raycasts hit it. Disabled, it neither moves nor collides.
class CharacterBody : public Collider {
 public:
  // Gravity in world units per second squared, straight down.
  static constexpr float kGravity = 9.81f;

  CharacterBody() = default;

  // Describes the designer-set fields (the collider's, then the capsule's and the motion's).
  static void Describe(TypeBuilder<CharacterBody>& t);
  // Refuses sizes the body cannot move with.
  void ValidateFields(ValidationReport& report) const;

  // Moves for this frame (Time::DeltaTime()) at the horizontal part of `velocity` in world units per
  // second (its vertical part is ignored), falling under gravity while off the ground. Returns
  // IsGrounded(). A disabled body does not move.
  bool SimpleMove(const Vec3& velocity);
  // True when the last move ended standing on a walkable surface.
  bool IsGrounded() const { return grounded_; }
  // Velocity of the last move as it happened (after collisions), in world units per second.
  Vec3 Velocity() const { return velocity_; }

  // Radius of the capsule in local units.
  float Radius() const { return radius; }
  void SetRadius(float r);
  // Full height of the capsule in local units, caps included.
  float Height() const { return height; }
  void SetHeight(float h);
  // Highest step the body climbs (and follows down) without falling, in world units.
  float StepOffset() const { return stepOffset; }
  void SetStepOffset(float s) { stepOffset = s; }
  // Steepest slope it walks on, in degrees; steeper ones block it like walls.
  float SlopeLimit() const { return slopeLimit; }
  void SetSlopeLimit(float degrees) { slopeLimit = degrees; }
  // Gap kept between the capsule and what it touches, in world units.
  float SkinWidth() const { return skinWidth; }
  void SetSkinWidth(float w) { skinWidth = w; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

  Geometry WorldGeometry_(const Vec3& worldScale) const override;
  // The capsule stays upright whatever its object's rotation.
  void WorldPose_(Vec3& position, Quat& rotation) const override;

 private:
  float radius = 0.5f;
  float height = 2.0f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;
  float skinWidth = 0.02f;

  float fallSpeed_ = 0;
  bool grounded_ = false;
  Vec3 velocity_{0, 0, 0};
};

}  // namespace platform
