#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/FrameSystem.h"

namespace platform {

class BulletWorld;
class Collider;
class Component;
class SceneObject;
class TriggerTracker;

// The engine service that holds the collision world. Colliders register while they are enabled
// and active; each fixed step moving colliders take their objects' poses, overlaps are found and
// trigger enters and exits are delivered. A scene unload clears it.
class PhysicsWorld : public FrameSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // One fixed step: moving poses, overlaps, trigger reports.
  void OnPhysicsStep(float fixedDelta) override;
  // Forgets every overlap of the scene that went away.
  void OnSceneUnloaded() override;

  // Closest enabled solid collider on a layer of the mask along the ray (see Physics::Raycast).
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit);
  // Every such collider along the ray, nearest first (see Physics::RaycastAll).
  int RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                 std::vector<RaycastHit>& hits);

  // Colliders known to the collision world (enabled or disabled, not destroyed).
  std::size_t ColliderCount() const;
  // Enabled moving colliders.
  std::size_t MovingCount() const;
  // Candidate pairs of the last step (boxes met; every one involves a moving collider and a trigger).
  std::size_t PairCount() const;
  // Trigger overlaps current after the last step.
  std::size_t OverlapCount() const;

  // Engine side: a collider was made (its object became active for the first time).
  void Add_(Collider& c);
  // Engine side: a collider became enabled and active.
  void Register_(Collider& c);
  // Engine side: a collider stopped being enabled and active (its overlaps end without a report).
  void Unregister_(Collider& c);
  // Engine side: a collider is destroyed.
  void Remove_(Collider& c);
  // Engine side: a registered collider's shape fields changed.
  void ShapeChanged_(Collider& c);
  // Engine side: a registered collider turned trigger or solid.
  void TriggerChanged_(Collider& c);
  // Engine side: a body (CharacterBody, KinematicBody) came or is going: its colliders are sorted again.
  void BodyChanged_(Component& body);
  // Engine side: the collision world, for the character body's sweeps.
  BulletWorld& Bullet_() { return *bullet_; }

 private:
  const Component* NearestBody(const Collider& c) const;
  static constexpr int kBodyBucketBits = 12;
  static std::size_t BucketOf(const SceneObject* o);

  std::unique_ptr<BulletWorld> bullet_;
  std::unique_ptr<TriggerTracker> triggers_;
  std::vector<Collider*> scratch_;
  std::vector<const Component*> bodies_;         // live bodies
  std::vector<const SceneObject*> bodyObjects_;  // the objects they sit on, sorted (once per body)
  std::vector<std::uint16_t> bodyBuckets_ = std::vector<std::uint16_t>(std::size_t{1} << kBodyBucketBits);
};

}  // namespace platform
