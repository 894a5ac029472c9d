#pragma once
#include <cstdint>
#include <optional>

#include "platform/physics/BulletHeaders.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ShapeOverlap.h"
#include "platform/scene/BlockPool.h"

namespace platform {

class BulletWorld;

// The Bullet side of one collider, internal to the physics module: its collision object, its shape (built in place, so
// changing a size never allocates; the record itself comes from the engine's pools) and its standing in the world
// (enabled, moving, the body it belongs to).
class ColliderProxy : public Pooled {
 public:
  explicit ColliderProxy(Collider& owner);
  ColliderProxy(const ColliderProxy&) = delete;
  ColliderProxy& operator=(const ColliderProxy&) = delete;

  // The collider this record belongs to.
  Collider& Owner() const { return *owner_; }
  // The proxy of a Bullet collision object of ours.
  static ColliderProxy* Of(const btCollisionObject* object) {
    return static_cast<ColliderProxy*>(object->getUserPointer());
  }

  // Takes the collider's world pose and shape from its object. True when the shape was rebuilt.
  bool TakePose();
  // The current shape (valid after the first TakePose).
  btConvexShape* Shape() const { return shape_; }
  // The shape and pose for the exact overlap tests (valid after the first TakePose).
  ShapeVolume Volume() const;
  // The collision object Bullet stores.
  btCollisionObject& Object() { return object_; }
  const btCollisionObject& Object() const { return object_; }

  // Standing in the world, kept by BulletWorld.
  BulletWorld* world = nullptr;     // set while the object is in a Bullet world
  bool enabled = false;             // takes part in overlaps and queries
  bool moving = false;              // follows its object at every step
  const Component* body = nullptr;  // nearest CharacterBody or KinematicBody above it (moving only)
  int movingIndex = -1;             // place in the world's list of moving proxies
  int allIndex = -1;                // place in the world's list of all proxies
  int set = -1;                     // the world's set it was last filed in (-1: none)
  btDbvtNode* leaf = nullptr;       // its leaf in that set's tree (parked while disabled)
  bool waiting = false;             // a static enabled since the last query, waiting for its tree
  int waitingIndex = -1;            // its place on the world's list of those (-1: not on it)
  // The world's overlap passes done when its pose, shape or standing last changed: a pair of two
  // colliders unchanged since before the last pass keeps that pass's answer.
  std::uint64_t changedAfter = 0;
  int staticsMet = 0;  // moving: static colliders whose boxes its box met at its last look among them

 private:
  void Build(const Collider::Geometry& g);

  Collider* owner_;
  btCollisionObject object_;
  std::optional<btBoxShape> box_;
  std::optional<btSphereShape> sphere_;
  std::optional<btCapsuleShape> capsule_;
  btConvexShape* shape_ = nullptr;
  Collider::Geometry built_;
  Quat axisRotation_{1, 0, 0, 0};
};

}  // namespace platform
