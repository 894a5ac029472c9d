#pragma once
// Building blocks of the physics tests: colliders on fresh objects, a body driven at a velocity,
// and a component that writes down the trigger reports it gets.
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"

namespace physics_test {

using namespace platform;

// Writes "<own object>+<other object>" for an enter and "<own object>-<other object>" for an exit.
class ReportLog : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider& other) override { log->push_back(GetObject().Name() + "+" + other.GetObject().Name()); }
  void OnTriggerExit(Collider& other) override { log->push_back(GetObject().Name() + "-" + other.GetObject().Name()); }
};

// Moves its object's character body at a fixed velocity every frame.
class Walker : public Component {
 public:
  Vec3 velocity{0, 0, 0};
  void OnFrame() override {
    if (auto* body = GetComponent<CharacterBody>()) body->SimpleMove(velocity);
  }
};

inline SceneObject* Make(testing_support::TestWorld& tw, const std::string& name, const Vec3& position,
                         Transform* parent = nullptr) {
  SceneObject* o = tw.Create(name, parent);
  o->GetTransform().SetPosition(position);
  return o;
}

inline BoxCollider* AddBox(SceneObject* o, const Vec3& size, bool trigger) {
  auto* b = o->AddComponent<BoxCollider>();
  b->SetSize(size);
  b->SetIsTrigger(trigger);
  return b;
}

inline SphereCollider* AddSphere(SceneObject* o, float radius, bool trigger) {
  auto* s = o->AddComponent<SphereCollider>();
  s->SetRadius(radius);
  s->SetIsTrigger(trigger);
  return s;
}

inline ReportLog* AddLog(SceneObject* o, std::vector<std::string>& log) {
  auto* r = o->AddComponent<ReportLog>();
  r->log = &log;
  return r;
}

// A flat solid floor whose top is at y = top.
inline SceneObject* Floor(testing_support::TestWorld& tw, float top = 0, const std::string& name = "Floor",
                          const Vec3& size = {100, 1, 100}, const Vec3& at = {0, 0, 0}) {
  SceneObject* f = Make(tw, name, {at.x, top - size.y * 0.5f, at.z});
  AddBox(f, size, false);
  return f;
}

// A character body (radius 0.5, height 2, pivot at its feet) standing at `feet`, driven by a Walker.
inline CharacterBody* Body(testing_support::TestWorld& tw, const Vec3& feet, const std::string& name = "Body") {
  SceneObject* o = Make(tw, name, feet);
  auto* b = o->AddComponent<CharacterBody>();
  b->SetCenter({0, 1, 0});
  o->AddComponent<Walker>();
  return b;
}

inline PhysicsWorld& Physics(testing_support::TestWorld& tw) { return tw.World().GetSystem<PhysicsWorld>(); }

}  // namespace physics_test
