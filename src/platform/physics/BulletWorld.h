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

// The collision world, internal to the physics module (game code never sees it). Enabled colliders are filed in four
// sets, each a bounding-volume tree: static solids, static triggers, moving solids and moving triggers; a disabled
// one's leaf is parked far outside every query's reach (moving it back allocates nothing). A query looks only in the
// sets it can hit (a sweep or a ray in the solids, a moving trigger in everything, a moving solid in the triggers), so
// what rests elsewhere costs it nothing. Colliders enabled together (a level's load, a pool made ready) go into their
// trees at once at the next query or step, a tree that grows by much being built again balanced in one pass; only
// moving colliders update their boxes each step, and trigger overlaps are decided by closed-form tests.
class BulletWorld {
 public:
  BulletWorld() = default;
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  // Puts a collider into the Bullet world, out of play (when it is made; its first Enable gives
  // it a leaf, which it keeps until it is removed).
  void Add(ColliderProxy& p);
  // Puts a collider into play, static or moving (adding it first if need be).
  void Enable(ColliderProxy& p, bool moving, const Component* body);
  // Takes it out of play: no pairs, no queries. It stays in the broadphase for a later Enable.
  void Disable(ColliderProxy& p);
  // Takes it out of the Bullet world for good (the collider is destroyed).
  void Remove(ColliderProxy& p);
  // Sets whether an enabled collider is moving, and the body it moves with.
  void SetMotion(ColliderProxy& p, bool moving, const Component* body);
  // Takes the collider's pose and shape again and updates its bounds.
  void Refresh(ColliderProxy& p);
  // The collider turned trigger or solid: it moves to the other set.
  void TriggerChanged(ColliderProxy& p);
  // Every moving collider takes its object's pose; bounds follow.
  void StepMoving();
  // Puts into the tracker's found list the pairs of colliders that overlap now (exact test), of
  // which at least one is a trigger and one is moving, skipping the parts of one body. A pair of
  // two colliders that have not changed since the last step keeps the answer the tracker holds
  // from it (a money pile's bundles rest against each other by the dozen); while no static one
  // changed either, a mover at rest does not look among the statics again.
  void CollectOverlaps(TriggerTracker& tracker);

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
  // Pairs whose boxes met in the last CollectOverlaps (each involves a moving collider and a trigger).
  std::size_t PairCount() const { return pairs_; }

 private:
  enum Set { kSolids, kTriggers, kMovingSolids, kMovingTriggers, kSetCount };
  static int SetOf(const ColliderProxy& p);
  // Marks the collider changed since the last overlap pass; TakePose marks it when the pose or
  // shape moved.
  void Touch(ColliderProxy& p);
  void TakePose(ColliderProxy& p);
  // Files an enabled collider in its set (a new one waits for the next query or step), or parks a
  // switched-off one's leaf out of every query's reach.
  void File(ColliderProxy& p);
  void Park(ColliderProxy& p);
  // Puts the waiting colliders into their trees (a moving one switched off while it waited goes in
  // parked); a tree that grows by a large share is built again, balanced, in one go.
  void Flush();
  // True when a collider on the waiting list goes into its tree at the flush.
  static bool NeedsLeaf(const ColliderProxy& p);
  // Gives it its leaf: `node` (made by the caller, not yet in a tree), or one inserted into its
  // set's tree.
  void GiveLeaf(ColliderProxy& p, btDbvtNode* node);
  void Rebuild(int set);
  btDbvtNode* BuildRange(std::size_t first, std::size_t last, btDbvtNode* parent);
  void AddMoving(ColliderProxy& p);
  void RemoveMoving(ColliderProxy& p);
  // The enabled colliders of a set whose boxes meet `box`, or that a box swept along the segment
  // from `from` to `to` meets (a ray when the box is empty), into found_ in creation order.
  void Overlapping(int set, const btDbvtVolume& box);
  void Along(int set, const btVector3& from, const btVector3& to, const btVector3& boxMin, const btVector3& boxMax);
  void SortFound();

  btDbvt trees_[kSetCount];
  std::vector<ColliderProxy*> waiting_;
  std::vector<btDbvtNode*> buildLeaves_;  // Rebuild's leaves
  std::vector<btDbvtNode*> spareNodes_;   // Rebuild's inner nodes to use again
  std::vector<ColliderProxy*> all_;
  std::vector<ColliderProxy*> moving_;
  std::vector<ColliderProxy*> found_;
  btAlignedObjectArray<const btDbvtNode*> stack_;
  std::vector<RayHit> rayHits_;
  std::size_t pairs_ = 0;
  std::uint64_t passes_ = 0;          // overlap passes done
  std::uint64_t staticsChanged_ = 0;  // the passes done when a static collider last changed
};

}  // namespace platform
