#include "platform/physics/ColliderProxy.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Box shapes keep a thin margin: Bullet rounds box edges by it, and the default (4 cm) is visible
// on the game's small pieces.
constexpr float kBoxMargin = 0.004f;
// Shapes never shrink to nothing: a flat trigger plate still has a thickness of 2 mm.
constexpr float kMinExtent = 0.001f;

}  // namespace

ColliderProxy::ColliderProxy(Collider& owner) : owner_(&owner) { object_.setUserPointer(this); }

void ColliderProxy::Build(const Collider::Geometry& g) {
  using Kind = Collider::Geometry::Kind;
  box_.reset();
  sphere_.reset();
  capsule_.reset();
  switch (g.kind) {
    case Kind::Box: {
      const Vec3 h = glm::max(glm::abs(g.halfExtents), Vec3(kMinExtent));
      box_.emplace(bullet::ToBt(h));
      const float smallest = std::min({h.x, h.y, h.z});
      box_->setMargin(std::min(kBoxMargin, smallest * 0.5f));
      shape_ = &*box_;
      axisRotation_ = Quat(1, 0, 0, 0);
      break;
    }
    case Kind::Sphere:
      sphere_.emplace(std::max(std::abs(g.radius), kMinExtent));
      shape_ = &*sphere_;
      axisRotation_ = Quat(1, 0, 0, 0);
      break;
    case Kind::Capsule: {
      const float r = std::max(std::abs(g.radius), kMinExtent);
      // Our height is the full length; Bullet's is the distance between the two cap centres.
      const float between = std::max(std::abs(g.height) - 2.0f * r, 0.0f);
      capsule_.emplace(r, between);
      shape_ = &*capsule_;
      // Bullet's capsule lies along y; turn it onto the chosen axis.
      if (g.axis == 0) {
        axisRotation_ = glm::angleAxis(-glm::half_pi<float>(), Vec3(0, 0, 1));
      } else if (g.axis == 2) {
        axisRotation_ = glm::angleAxis(glm::half_pi<float>(), Vec3(1, 0, 0));
      } else {
        axisRotation_ = Quat(1, 0, 0, 0);
      }
      break;
    }
  }
  object_.setCollisionShape(shape_);
  built_ = g;
}

bool ColliderProxy::TakePose() {
  const Transform& t = owner_->GetTransform();
  const Collider::Geometry g = owner_->WorldGeometry_(t.LossyScale());
  const bool rebuilt = !shape_ || !(g == built_);
  if (rebuilt) Build(g);
  Vec3 position;
  Quat rotation;
  owner_->WorldPose_(position, rotation);
  btTransform xf;
  xf.setOrigin(bullet::ToBt(position));
  xf.setRotation(bullet::ToBt(glm::normalize(rotation * axisRotation_)));
  object_.setWorldTransform(xf);
  return rebuilt;
}

ShapeVolume ColliderProxy::Volume() const {
  ShapeVolume v;
  v.pose = object_.getWorldTransform();
  if (box_) {
    v.kind = ShapeVolume::Kind::Box;
    v.core = box_->getHalfExtentsWithoutMargin();
    v.margin = box_->getMargin();
  } else if (sphere_) {
    v.kind = ShapeVolume::Kind::Sphere;
    v.radius = sphere_->getRadius();
  } else if (capsule_) {
    v.kind = ShapeVolume::Kind::Capsule;
    v.radius = capsule_->getRadius();
    v.halfHeight = capsule_->getHalfHeight();
  }
  return v;
}

}  // namespace platform
