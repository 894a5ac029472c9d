/*
 * Computes world poses lazily from local values and the parent chain. Local setters store a value
 * and mark the subtree dirty; world getters go through UpdateWorld, which brings the ancestors up
 * to date and caches the result. World setters convert into the parent's space and then use the
 * local setters. SetParent keeps child lists, the scene's roots and the owner's active flags in
 * step with the new link.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <string_view>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {

// The early return relies on a rule: below a dirty transform everything is dirty. UpdateWorld
// keeps it by cleaning ancestors before the transform itself.
void Transform::MarkDirty() const {
  if (dirty_) return;  // a dirty transform's subtree is dirty already
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
  if (!dirty_) return;
  if (parent_) {
    parent_->UpdateWorld();
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    worldScale_ = parent_->worldScale_ * localScale_;
    // With an unrotated parent at x = 10 and scale 2, a local x of 1 lands at 10 + 2 * 1 = 12.
    worldPosition_ = Vec3(parent_->localToWorld_ * Vec4(localPosition_, 1.0f));
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldPosition_ = localPosition_;
  }
  localToWorld_ = math::TRS(worldPosition_, worldRotation_, worldScale_);
  dirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}

Vec3 Transform::LocalEulerAngles() const { return math::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

Vec3 Transform::Position() const {
  UpdateWorld();
  return worldPosition_;
}

void Transform::SetPosition(const Vec3& p) {
  if (parent_) {
    SetLocalPosition(parent_->InverseTransformPoint(p));
  } else {
    SetLocalPosition(p);
  }
}

Quat Transform::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::SetRotation(const Quat& q) {
  if (parent_) {
    // Solves parent * local = q for the local rotation; the inverse must stand on the left, as
    // quaternion products do not commute.
    SetLocalRotation(glm::inverse(parent_->Rotation()) * q);
  } else {
    SetLocalRotation(q);
  }
}

Vec3 Transform::EulerAngles() const { return math::EulerAngles(Rotation()); }
void Transform::SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }

Vec3 Transform::LossyScale() const {
  UpdateWorld();
  return worldScale_;
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetRotation(q);
  SetPosition(p);
}

const Mat4& Transform::LocalToWorld() const {
  UpdateWorld();
  return localToWorld_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }

// Undoes the local-to-world steps in reverse: position, rotation, then scale. For an unrotated
// transform at x = 10 with scale 2, world x 14 becomes 4, then 2. An axis with zero scale gives 0
// instead of a division by zero.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  UpdateWorld();
  const Vec3 d = glm::inverse(worldRotation_) * (world - worldPosition_);
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(d.x, worldScale_.x), safeDiv(d.y, worldScale_.y), safeDiv(d.z, worldScale_.z)};
}

// Starts at this transform itself, so SetParent also refuses to make a transform its own parent.
bool Transform::IsChildOf(const Transform& t) const {
  for (const Transform* p = this; p; p = p->parent_) {
    if (p == &t) return true;
  }
  return false;
}

// Leaves the transform in neither a child list nor the roots, so SetParent must link it again
// afterwards. The remaining siblings keep their order.
void Transform::Detach() {
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
  } else if (Scene* s = owner_->GetScene()) {
    s->RemoveRoot(owner_);
  }
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  // A cycle would make the walks up the parents and down the children endless.
  if (parent && parent->IsChildOf(*this)) return false;
  // The world pose is needed only to keep it: an object placed under its parent as it is made
  // (every object of a level's file) skips the matrices.
  Vec3 p{0, 0, 0}, s{1, 1, 1};
  Quat r{1, 0, 0, 0};
  // Read while the old parent is still linked, since the pose is computed through it.
  if (worldPositionStays) {
    p = Position();
    r = Rotation();
    s = LossyScale();
  }
  Detach();
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
  } else if (Scene* scene = owner_->GetScene()) {
    scene->AddRoot(owner_);
  }
  if (worldPositionStays) {
    if (parent) {
      localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * r);
      const Vec3 ps = parent->LossyScale();
      // World scale 6 under a parent of scale 2 gives local 3. A zero parent axis gives 0, and the
      // world scale on that axis is then not kept.
      localScale_ = {ps.x != 0 ? s.x / ps.x : 0, ps.y != 0 ? s.y / ps.y : 0, ps.z != 0 ? s.z / ps.z : 0};
      localPosition_ = parent->InverseTransformPoint(p);
    } else {
      localRotation_ = r;
      localScale_ = s;
      localPosition_ = p;
    }
  }
  // Cleared so that MarkDirty cannot return early and marks this transform even if it was dirty
  // before.
  dirty_ = false;
  MarkDirty();
  // Comes last because the owner recomputes its active flag from the new parent.
  owner_->OnParentChanged();
  return true;
}

std::size_t Transform::SiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<std::size_t>(it - parent_->children_.begin());
  }
  if (Scene* s = owner_->GetScene()) {
    const auto& roots = s->Roots();
    auto it = std::find(roots.begin(), roots.end(), owner_);
    return static_cast<std::size_t>(it - roots.begin());
  }
  return 0;
}

// Takes the first child of each name and does not go back: if two children are called "A", "A/B"
// searches only the first. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
      if (c->owner_->Name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

}  // namespace platform
