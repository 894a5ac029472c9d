#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderProxy.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/TriggerTracker.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {

bool IsBody(const Component& c) {
  return dynamic_cast<const CharacterBody*>(&c) != nullptr || dynamic_cast<const KinematicBody*>(&c) != nullptr;
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : bullet_(std::make_unique<BulletWorld>()), triggers_(std::make_unique<TriggerTracker>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhysicsStep(float fixedDelta) {
  (void)fixedDelta;
  bullet_->StepMoving();
  bullet_->CollectOverlaps(*triggers_);
  triggers_->Commit();
}

void PhysicsWorld::OnSceneUnloaded() { triggers_->Clear(); }

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                           RaycastHit& hit) {
  return bullet_->Raycast(origin, direction, maxDistance, layerMask, hit);
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                             std::vector<RaycastHit>& hits) {
  return bullet_->RaycastAll(origin, direction, maxDistance, layerMask, hits);
}

std::size_t PhysicsWorld::ColliderCount() const { return bullet_->ProxyCount(); }
std::size_t PhysicsWorld::MovingCount() const { return bullet_->MovingCount(); }
std::size_t PhysicsWorld::PairCount() const { return bullet_->PairCount(); }
std::size_t PhysicsWorld::OverlapCount() const { return triggers_->OverlapCount(); }

// The nearest body on the collider's object or above it, or null: the collider is static. A body
// whose destruction has begun no longer counts. Only objects known to hold a body are searched: a
// level's thousands of colliders each look up their few parents among a money pile's hundreds of
// bodies, so the objects are kept sorted, and counted by a hash of their address for a quick no.
const Component* PhysicsWorld::NearestBody(const Collider& c) const {
  if (bodyObjects_.empty()) return nullptr;
  for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
    const SceneObject& o = t->GetObject();
    if (bodyBuckets_[BucketOf(&o)] == 0 || !std::binary_search(bodyObjects_.begin(), bodyObjects_.end(), &o)) continue;
    for (const auto& comp : o.Components()) {
      if (comp->IsAlive() && !comp->Life_().destroying && IsBody(*comp)) return comp.get();
    }
  }
  return nullptr;
}

std::size_t PhysicsWorld::BucketOf(const SceneObject* o) {
  const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(o));
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kBodyBucketBits));
}

void PhysicsWorld::Add_(Collider& c) { bullet_->Add(*c.Proxy_()); }

void PhysicsWorld::Register_(Collider& c) {
  const Component* body = NearestBody(c);
  bullet_->Enable(*c.Proxy_(), body != nullptr, body);
}

void PhysicsWorld::Unregister_(Collider& c) {
  triggers_->Forget(c);
  if (ColliderProxy* p = c.Proxy_()) bullet_->Disable(*p);
}

void PhysicsWorld::Remove_(Collider& c) {
  triggers_->Forget(c);
  if (ColliderProxy* p = c.Proxy_()) bullet_->Remove(*p);
}

void PhysicsWorld::ShapeChanged_(Collider& c) {
  if (ColliderProxy* p = c.Proxy_()) bullet_->Refresh(*p);
}

void PhysicsWorld::TriggerChanged_(Collider& c) {
  if (ColliderProxy* p = c.Proxy_()) bullet_->TriggerChanged(*p);
}

void PhysicsWorld::BodyChanged_(Component& body) {
  // Objects holding a body, once per body (a body is counted from its creation to its destruction).
  const SceneObject* object = &body.GetObject();
  const bool going = body.Life_().destroying || !body.IsAlive();
  const auto at = std::find(bodies_.begin(), bodies_.end(), &body);
  if (going && at != bodies_.end()) {
    bodies_.erase(at);
    bodyObjects_.erase(std::lower_bound(bodyObjects_.begin(), bodyObjects_.end(), object));
    --bodyBuckets_[BucketOf(object)];
  } else if (!going && at == bodies_.end()) {
    bodies_.push_back(&body);
    bodyObjects_.insert(std::upper_bound(bodyObjects_.begin(), bodyObjects_.end(), object), object);
    ++bodyBuckets_[BucketOf(object)];
  }
  scratch_.clear();
  body.GetObject().GetComponentsInChildren(scratch_);
  for (Collider* c : scratch_) {
    if (!c->IsRegistered() || !c->Proxy_()) continue;
    const Component* nearest = NearestBody(*c);
    bullet_->SetMotion(*c->Proxy_(), nearest != nullptr, nearest);
  }
  scratch_.clear();
}

}  // namespace platform
