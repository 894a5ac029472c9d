#include "platform/physics/CharacterBody.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ValidationReport.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

constexpr Vec3 kUp{0, 1, 0};
// Contacts are left this far apart on top of the skin, so that the next sweep starts clear of
// the surface it slides along instead of touching it.
constexpr float kContactOffset = 0.002f;
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;

// Ground under an edge is told by the face below the contact, not by the contact normal: a
// capsule resting on the edge of a step touches it at a slant but stands on the step's top.
constexpr float kEdgeProbeInset = 0.01f;
constexpr float kEdgeProbeHeight = 0.05f;

struct Mover {
  BulletWorld& world;
  const btCapsuleShape& shape;  // the capsule grown by the skin
  const Transform& self;
  float walkableCos;

  bool Walkable(const Vec3& n) const { return n.y >= walkableCos; }

  // True when a contact below the capsule centred at `center` is ground to stand on.
  bool Ground(const BulletWorld::SweepHit& h, const Vec3& center) const {
    if (Walkable(h.normal)) return true;
    if (h.normal.y <= 0) return false;
    Vec3 out = h.point - center;
    out.y = 0;
    const float len = glm::length(out);
    if (len < 1e-4f) return false;
    const Vec3 probe = h.point + out * (kEdgeProbeInset / len) + kUp * kEdgeProbeHeight;
    Vec3 face;
    return world.SurfaceBelow(probe, 2 * kEdgeProbeHeight, self, face) && Walkable(face);
  }

  // Collide and slide: moves along `motion`, sliding along what it meets. Walking, steep faces
  // block like walls; falling, it stops on ground.
  Vec3 Slide(Vec3 p, const Vec3& motion, bool walking, bool& ground) const {
    Vec3 remaining = motion;
    for (int i = 0; i < kSlideIterations && !math::IsZero(remaining); ++i) {
      const BulletWorld::SweepHit h = world.SweepCapsule(shape, p, p + remaining, self);
      if (!h.hit) {
        p += remaining;
        break;
      }
      p += remaining * h.fraction + h.normal * kContactOffset;
      remaining *= 1.0f - h.fraction;
      Vec3 n = h.normal;
      const bool walkable = walking ? Walkable(n) : Ground(h, p);
      if (walkable) ground = true;
      if (!walking && walkable) break;
      if (walking && !walkable) {
        n.y = 0;
        const float len = glm::length(n);
        if (len < 1e-4f) break;
        n /= len;
      }
      remaining -= n * glm::dot(remaining, n);
      if (glm::dot(remaining, motion) <= 0) break;  // never slide back (corners would jitter)
    }
    return p;
  }

  // One way of making the frame's move: up by `lift` (already cleared), along `walk`, then down by
  // the lift and `fall`, reaching `snap` further for ground to follow. With `stepTop`, the move
  // counts only if it ends on ground no higher than that, or on nothing at all.
  bool Move(Vec3& p, float lift, const Vec3& walk, float fall, float snap, const float* stepTop, bool& ground) const {
    Vec3 q = p + kUp * lift;
    bool touched = false;
    q = Slide(q, walk, true, touched);
    const float descend = lift + fall;
    const float reach = descend + snap;
    const BulletWorld::SweepHit down = world.SweepCapsule(shape, q, q - kUp * reach, self);
    if (down.hit && Ground(down, q)) {
      if (stepTop && down.point.y > *stepTop) return false;
      p = q - kUp * (reach * down.fraction) + down.normal * kContactOffset;
      ground = true;
      return true;
    }
    if (stepTop && down.hit) return false;
    bool landed = false;
    p = Slide(q, -kUp * descend, false, landed);
    ground = touched || landed;
    return true;
  }
};

}  // namespace

void CharacterBody::Describe(TypeBuilder<CharacterBody>& t) {
  t.Base<Collider>();
  t.Field("radius", &CharacterBody::radius);
  t.Field("height", &CharacterBody::height);
  t.Field("stepOffset", &CharacterBody::stepOffset);
  t.Field("slopeLimit", &CharacterBody::slopeLimit);
  t.Field("skinWidth", &CharacterBody::skinWidth);
  t.Validate(&CharacterBody::ValidateFields);
}

void CharacterBody::ValidateFields(ValidationReport& report) const {
  if (!(radius > 0)) report.Error("radius", "a character body needs a radius above 0");
  if (height < 0) report.Error("height", "a character body cannot have a negative height");
  if (stepOffset < 0) report.Error("stepOffset", "the step offset cannot be negative");
  if (slopeLimit < 0 || slopeLimit > 90)
    report.Error("slopeLimit", "the slope limit must lie between 0 and 90 degrees");
  if (skinWidth < 0) report.Error("skinWidth", "the skin width cannot be negative");
}

void CharacterBody::SetRadius(float r) {
  radius = r;
  ShapeChanged_();
}

void CharacterBody::SetHeight(float h) {
  height = h;
  ShapeChanged_();
}

void CharacterBody::OnCreate() {
  Collider::OnCreate();
  World::Current().GetSystem<PhysicsWorld>().BodyChanged_(*this);
}

void CharacterBody::OnEnable() {
  // A body that comes back starts afresh: it has to find the ground again.
  grounded_ = false;
  fallSpeed_ = 0;
  velocity_ = Vec3(0, 0, 0);
  Collider::OnEnable();
}

void CharacterBody::OnDestroy() {
  Collider::OnDestroy();
  if (PhysicsWorld* pw = World::Current().FindSystem<PhysicsWorld>()) pw->BodyChanged_(*this);
}

Collider::Geometry CharacterBody::WorldGeometry_(const Vec3& worldScale) const {
  const Vec3 s = glm::abs(worldScale);
  Geometry g;
  g.kind = Geometry::Kind::Capsule;
  g.radius = std::abs(radius) * std::max(s.x, s.z);
  g.height = std::abs(height) * s.y;
  g.axis = 1;
  return g;
}

void CharacterBody::WorldPose_(Vec3& position, Quat& rotation) const {
  position = GetTransform().TransformPoint(Center());
  rotation = Quat(1, 0, 0, 0);
}

bool CharacterBody::SimpleMove(const Vec3& velocity) {
  if (!IsRegistered()) {
    velocity_ = Vec3(0, 0, 0);
    return false;
  }
  const float dt = Time::DeltaTime();
  if (!(dt > 0)) {
    velocity_ = Vec3(0, 0, 0);
    return grounded_;
  }
  PhysicsWorld& physics = World::Current().GetSystem<PhysicsWorld>();
  BulletWorld& world = physics.Bullet_();
  Transform& t = GetTransform();

  const Geometry g = WorldGeometry_(t.LossyScale());
  const float r = std::max(g.radius, 0.001f);
  const float between = std::max(g.height - 2.0f * r, 0.0f);
  const float skin = std::max(skinWidth, 0.0f);
  const btCapsuleShape body(r, between);
  const btCapsuleShape grown(r + skin, between);
  const float limit = std::clamp(slopeLimit, 0.0f, 90.0f);
  const Mover mover{world, grown, t, std::cos(glm::radians(limit)) - 1e-4f};

  Vec3 start;
  Quat upright;
  WorldPose_(start, upright);
  Vec3 p = start;

  // Out of anything it sinks into (a collider enabled over it, a teleport).
  for (int i = 0; i < kDepenetrationIterations; ++i) {
    Vec3 push;
    if (!world.Penetration(body, p, t, push)) break;
    const float depth = glm::length(push);
    if (!(depth > 0)) break;
    p += push * ((depth + kContactOffset) / depth);
  }

  const bool wasGrounded = grounded_;
  if (wasGrounded) fallSpeed_ = 0;
  fallSpeed_ += kGravity * dt;
  const Vec3 walk = Vec3(velocity.x, 0, velocity.z) * dt;
  const float fall = fallSpeed_ * dt;
  const float step = std::max(stepOffset, 0.0f);
  const float snap = wasGrounded ? step : 0.0f;  // on the ground, follow steps down
  bool ground = false;

  // Walking on the ground, first try the move lifted by a step, so that it climbs steps no
  // higher than that; if it would end anywhere but on such a step, move without the lift.
  bool stepped = false;
  if (wasGrounded && step > 0 && !math::IsZero(walk)) {
    const BulletWorld::SweepHit up = world.SweepCapsule(grown, p, p + kUp * step, t);
    const float lift = up.hit ? std::max(step * up.fraction - kContactOffset, 0.0f) : step;
    const float footY = p.y - between * 0.5f - r;
    const float stepTop = footY + step + kContactOffset;
    stepped = lift > 0 && mover.Move(p, lift, walk, fall, snap, &stepTop, ground);
  }
  if (!stepped) mover.Move(p, 0, walk, fall, snap, nullptr, ground);
  if (ground) fallSpeed_ = 0;
  grounded_ = ground;

  const Vec3 moved = p - start;
  velocity_ = moved / dt;
  t.SetPosition(t.Position() + moved);
  physics.ShapeChanged_(*this);  // its own collider is where the object is now
  return grounded_;
}

}  // namespace platform
