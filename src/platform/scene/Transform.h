#pragma once
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Referenceable.h"

namespace platform {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// World values are computed from the parent chain and cached until something above changes.
class Transform : public Referenceable {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  // The scene object this transform belongs to.
  SceneObject& GetObject() const { return *owner_; }

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);
  // Local Euler angles in degrees (z, then x, then y).
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);

  // World position.
  Vec3 Position() const;
  void SetPosition(const Vec3& p);
  // World rotation.
  Quat Rotation() const;
  void SetRotation(const Quat& q);
  // World Euler angles in degrees.
  Vec3 EulerAngles() const;
  void SetEulerAngles(const Vec3& degrees);
  // World scale as the product of the local scales (ignores skew).
  Vec3 LossyScale() const;
  // Sets world position and rotation at once.
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  // World direction of local +z, +x, +y.
  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

  // Local-to-world matrix.
  const Mat4& LocalToWorld() const;
  // Point from local to world space, and back.
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  // Direction from local to world space (rotation only), and back.
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }
  // Moves by a world-space offset.
  void Translate(const Vec3& worldOffset) { SetPosition(Position() + worldOffset); }
  // Rotates by Euler degrees about the world axes.
  void RotateWorld(const Vec3& degrees) { SetRotation(math::Euler(degrees) * Rotation()); }

  // Parent transform, or null at the root.
  Transform* Parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept, else the local pose is.
  // A parent inside this transform's own subtree is refused.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  // Room for `n` children, so that taking up to that many in allocates nothing.
  void ReserveChildren(std::size_t n) { children_.reserve(n); }
  std::size_t ChildCount() const { return children_.size(); }
  Transform* GetChild(std::size_t i) const { return children_[i]; }
  using ChildList = PooledVector<Transform*>;
  const ChildList& Children() const { return children_; }
  // Index among the parent's children (or among the scene's roots).
  std::size_t SiblingIndex() const;
  // Child by name path "A/B/C" below this transform, or null.
  Transform* Find(std::string_view path) const;
  // True when this is t or below t.
  bool IsChildOf(const Transform& t) const;

  // Engine side: destroy bookkeeping.
  void MarkDestroyedTransform() { MarkDead(); }
  void DetachFromHierarchy() { Detach(); }

 private:
  friend class SceneObject;
  void MarkDirty() const;
  void UpdateWorld() const;
  void Detach();

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  ChildList children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable bool dirty_ = true;
  mutable Vec3 worldPosition_{0, 0, 0};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1, 1, 1};
  mutable Mat4 localToWorld_{1.0f};
};

}  // namespace platform
