#pragma once
#include <cstdint>
#include <memory>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;
class ColliderProxy;
class ValidationReport;

// A collision volume on its scene object. A solid collider blocks character bodies and is hit by
// raycasts; a trigger blocks nothing and reports overlaps to the components of both objects
// (OnTriggerEnter / OnTriggerExit). It takes part while it is enabled and its object is active.
// Colliders on or under a CharacterBody or a KinematicBody are "moving": they take their object's
// pose and scale at every physics step. All others are static: they take their pose when they are
// enabled (and when a shape setter changes them) and are never checked against each other. Which of
// the two a collider is gets decided when it is enabled and when a body comes or goes; moving it
// under a body or out from under one counts from its next enable.
class Collider : public Component {
 public:
  // Shape of a collider in world units, as the physics world builds it.
  struct Geometry {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                 // sphere and capsule
    float height = 2.0f;                 // capsule: full length, both caps included
    int axis = 1;                        // capsule: 0 = x, 1 = y, 2 = z
    friend bool operator==(const Geometry&, const Geometry&) = default;
  };

  ~Collider() override;

  // Describes the designer-set fields "isTrigger" and "center".
  static void Describe(TypeBuilder<Collider>& t);

  // True when this collider is a trigger volume (reports overlaps, blocks nothing).
  bool IsTrigger() const { return isTrigger; }
  // Makes the collider a trigger (true) or solid (false); takes effect at once.
  void SetIsTrigger(bool trigger);
  // Centre of the shape in the object's local space.
  Vec3 Center() const { return center; }
  // Moves the shape's centre (local space).
  void SetCenter(const Vec3& c);
  // True while the collider takes part in physics (enabled, on an active object, in a live scene).
  bool IsRegistered() const { return registered_; }
  // True when the collider sits under a CharacterBody or KinematicBody and follows its object.
  bool IsMoving() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Engine side: the shape in world units for the object's world scale.
  virtual Geometry WorldGeometry_(const Vec3& worldScale) const = 0;
  // Engine side: the shape's world pose (centre and rotation).
  virtual void WorldPose_(Vec3& position, Quat& rotation) const;
  // Engine side: counts the collider's registrations; a report made for an earlier one is stale.
  std::uint32_t Activation_() const { return activation_; }
  // Engine side: the Bullet-side record (null until the collider first goes live).
  ColliderProxy* Proxy_() const { return proxy_.get(); }
  // Engine side: shape fields changed; a registered collider rebuilds its shape now.
  void ShapeChanged_();

 protected:
  Collider();

 private:
  void Unregister();

  bool isTrigger = false;
  Vec3 center{0, 0, 0};
  bool registered_ = false;
  std::uint32_t activation_ = 0;
  std::unique_ptr<ColliderProxy> proxy_;
};

}  // namespace platform
