#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/BulletHeaders.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TriggerTracker.h"

namespace platform {

class Collider;
class ColliderProxy;
class Component;
class Transform;

// The Bullet collision world, internal to the physics module (game code never sees it). Static colliders sit in the
// broadphase and never move; only moving ones update their bounds each step, and filter groups keep static-static pairs
// from ever existing, so a step costs what the moving colliders touch, not the level's size. The broadphase never runs
// its own per-step pass (bounds of every object, re-optimisation, staging): pairs come from the updates of moving
// bounds, and the overlap pass drops stale ones.
class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  // Puts a collider into the Bullet world, out of play (when it is made, so that enabling it
  // later allocates nothing).
  void Add(ColliderProxy& p);
  // Puts a collider into play, static or moving (adding it first if need be).
  void Enable(ColliderProxy& p, bool moving, const Component* body);
  // Takes it out of play: no pairs, no queries. It stays in the broadphase for a later Enable.
  void Disable(ColliderProxy& p);
  // Takes it out of the Bullet world for good (the collider is destroyed).
  void Remove(ColliderProxy& p);
  // Sets whether an enabled collider is moving, and the body it moves with.
  void SetMotion(ColliderProxy& p, bool moving, const Component* body);
  // Takes the collider's pose and shape again and updates its bounds and pairs.
  void Refresh(ColliderProxy& p);
  // Every moving collider takes its object's pose; bounds follow.
  void StepMoving();
  // Appends the pairs of colliders that overlap now (exact test), of which at least one is a
  // trigger, skipping the parts of one body. Stale broadphase pairs are dropped on the way.
  void CollectOverlaps(std::vector<TriggerTracker::Pair>& out);

  // Closest solid collider on a layer of the mask along the ray. Direction need not be unit length.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit);
  // Every solid collider on a layer of the mask along the ray, nearest first (replaces `hits`).
  int RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                 std::vector<RaycastHit>& hits);

  // First contact of an upright capsule swept from `from` to `to` (centres) against solid colliders,
  // ignoring those on `self`'s object, below it or above it.
  struct SweepHit {
    bool hit = false;
    float fraction = 1;    // of the way from `from` to `to`
    Vec3 normal{0, 1, 0};  // surface normal at the contact, pointing at the capsule
    Vec3 point{0, 0, 0};   // the contact point on the surface hit
  };
  SweepHit SweepCapsule(const btCapsuleShape& capsule, const Vec3& from, const Vec3& to, const Transform& self);
  // Normal of the first solid surface below `origin` within `length` (same exclusions as
  // SweepCapsule); false when there is none.
  bool SurfaceBelow(const Vec3& origin, float length, const Transform& self, Vec3& normal);
  // The push out of the deepest solid collider that an upright capsule at `center` sinks into
  // (false when it sinks into none); same exclusions as SweepCapsule.
  bool Penetration(const btCapsuleShape& capsule, const Vec3& center, const Transform& self, Vec3& push);

  // One hit of RaycastAll before it is sorted.
  struct RayHit {
    float fraction;
    std::uint64_t serial;
    Vec3 normal;
    Collider* collider;
  };

  // Colliders in the Bullet world, enabled or not.
  std::size_t ProxyCount() const { return all_.size(); }
  // Enabled moving colliders.
  std::size_t MovingCount() const { return moving_.size(); }
  // Broadphase pairs (each involves a moving collider).
  std::size_t PairCount();

 private:
  void UpdateBounds(ColliderProxy& p);
  void AddPairs(ColliderProxy& p);
  void DropPairs(ColliderProxy& p);
  void SetFilter(ColliderProxy& p, bool enabled, bool moving);
  void AddMoving(ColliderProxy& p);
  void RemoveMoving(ColliderProxy& p);

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  std::vector<ColliderProxy*> all_;
  std::vector<ColliderProxy*> moving_;
  std::vector<RayHit> rayHits_;
};

}  // namespace platform
