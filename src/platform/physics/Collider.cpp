/*
 * Passes a collider's lifecycle and field changes on to the PhysicsWorld of the current world.
 * OnCreate makes the proxy and adds it, OnEnable and OnDisable switch registered_, and OnDestroy
 * takes the proxy out. While registered_ is false the setters only store their value and the world
 * hears nothing.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/ColliderProxy.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

// Null when there is no current world or it has no PhysicsWorld, so callers on the teardown path
// skip their call.
PhysicsWorld* CurrentPhysics() {
  World* w = World::CurrentOrNull();
  return w ? w->FindSystem<PhysicsWorld>() : nullptr;
}

}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
  // Normally gone already (OnDestroy); this covers a collider freed without its hooks.
  if (registered_ || (proxy_ && proxy_->world)) {
    if (PhysicsWorld* pw = CurrentPhysics()) pw->Remove_(*this);
  }
}

void Collider::Describe(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger);
  t.Field("center", &Collider::center);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger == trigger) return;
  isTrigger = trigger;
  if (!registered_) return;
  if (PhysicsWorld* pw = CurrentPhysics()) pw->TriggerChanged_(*this);
}

void Collider::SetCenter(const Vec3& c) {
  center = c;
  ShapeChanged_();
}

bool Collider::IsMoving() const { return registered_ && proxy_ && proxy_->moving; }

void Collider::WorldPose_(Vec3& position, Quat& rotation) const {
  const Transform& t = GetTransform();
  position = t.TransformPoint(center);
  rotation = t.Rotation();
}

// The Bullet side is made with the component, so that switching it on and off during play
// allocates nothing.
void Collider::OnCreate() {
  if (!proxy_) proxy_ = std::make_unique<ColliderProxy>(*this);
  World::Current().GetSystem<PhysicsWorld>().Add_(*this);
}

void Collider::OnEnable() {
  if (!proxy_) proxy_ = std::make_unique<ColliderProxy>(*this);
  registered_ = true;
  ++activation_;
  World::Current().GetSystem<PhysicsWorld>().Register_(*this);
}

void Collider::OnDisable() { Unregister(); }

void Collider::OnDestroy() {
  Unregister();
  // A collider that was created but is disabled still sits in the Bullet world, so it needs
  // removing even when Unregister returned early.
  if (proxy_ && proxy_->world) {
    if (PhysicsWorld* pw = CurrentPhysics()) pw->Remove_(*this);
  }
}

void Collider::Unregister() {
  if (!registered_) return;
  // Cleared before the call, so the Unregister in OnDestroy does nothing after OnDisable has run.
  registered_ = false;
  if (PhysicsWorld* pw = CurrentPhysics()) pw->Unregister_(*this);
}

void Collider::ShapeChanged_() {
  if (!registered_) return;
  if (PhysicsWorld* pw = CurrentPhysics()) pw->ShapeChanged_(*this);
}

}  // namespace platform
