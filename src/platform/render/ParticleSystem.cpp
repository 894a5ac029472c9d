/*
 * Turns elapsed time into new particles, and ages, moves and ends the live ones. Play, Emit and
 * OnEnable go through Join, which puts the system on the simulation's list; from there Simulate
 * runs each frame until HasLife turns false. Simulate moves the old particles, then hands slices
 * of the cycle to EmitOverWindow, which calls Spawn for the steady rate and for the bursts. Spawn
 * alone adds particles and keeps them within maxParticles.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ValidationReport.h"
#include "platform/random/Random.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/ValueText.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {
namespace {
constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 0.01745329251994329577f;
// Shortest cycle the emitter runs, so a zero duration cannot stall the loop below.
constexpr float kMinDuration = 0.001f;
constexpr float kDebtSlack = 1e-4f;
}  // namespace

void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& t) {
  t.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
  t.Field("material", &ParticleSystem::material)
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnEnable", &ParticleSystem::playOnEnable)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("simulateInWorldSpace", &ParticleSystem::simulateInWorldSpace)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("collisionEnabled", &ParticleSystem::collisionEnabled)
      .Field("collisionPlanes", &ParticleSystem::collisionPlanes);
  t.Validate(&ParticleSystem::ValidateFields);
}

void ParticleSystem::ValidateFields(ValidationReport& r) const {
  if (maxParticles < 0) r.Error("maxParticles", "must be at least 0, is " + ValueText(maxParticles));
  if (emissionRate < 0) r.Error("emissionRate", "must be at least 0, is " + ValueText(emissionRate));
  if (duration <= 0) r.Warning("duration", "should be above 0, is " + ValueText(duration) + " (runs as 0.001)");
  if (startLifetime <= 0)
    r.Warning("startLifetime", "is " + ValueText(startLifetime) + ": particles die as they are born");
  if (shapeAngle < 0 || shapeAngle >= 90)
    r.Warning("shapeAngle", "is taken within 0..89.9, is " + ValueText(shapeAngle));
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    const std::string at = "bursts[" + std::to_string(i) + "]";
    if (bursts[i].count < 0) r.Error(at + ".count", "must be at least 0, is " + ValueText(bursts[i].count));
    // A time equal to the duration already misses, because the emission windows leave out their
    // end. The lower limit matches the shortest cycle Simulate runs.
    if (bursts[i].time < 0 || bursts[i].time >= std::max(duration, kMinDuration)) {
      r.Warning(at + ".time", "never fires: outside the cycle of " + ValueText(duration) + " s");
    }
  }
  for (std::size_t i = 0; i < collisionPlanes.size(); ++i) {
    if (!collisionPlanes[i]) r.Warning("collisionPlanes[" + std::to_string(i) + "]", "names no plane");
  }
}

void ParticleSystem::Join() {
  // Particles emitted while the component is disabled are kept but not stepped; OnEnable calls
  // Join again and picks them up.
  if (activeIndex_ >= 0 || !HasLife() || !IsActiveAndEnabled()) return;
  if (!sim_) sim_ = ParticleSimulation::Current();
  if (sim_) sim_->Add(*this);
}

void ParticleSystem::Play() {
  // A one-shot system whose cycle is over still counts as playing until its last particle has
  // gone, so Play is ignored until then. Calling Stop first allows an earlier restart.
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  emitDebt_ = 0;
  Join();
}

void ParticleSystem::Stop(bool clearParticles) {
  // The system stays on the simulation's list here, so remaining particles go on moving; the
  // simulation takes it off after the step that finds no life left.
  playing_ = false;
  emitting_ = false;
  if (clearParticles) particles_.clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  Spawn(count);
  Join();
}

Vec3 ParticleSystem::ParticleWorldPosition(int i) const {
  const Vec3 p = particles_[static_cast<std::size_t>(i)].position;
  return simulateInWorldSpace ? p : GetTransform().TransformPoint(p);
}

void ParticleSystem::AddPlane(Transform& plane) { collisionPlanes.emplace_back(&plane); }

void ParticleSystem::RemovePlane(Transform& plane) {
  // Takes out each entry for this plane, duplicates included. Later planes move down, so indices
  // given to GetPlane shift.
  collisionPlanes.erase(std::remove_if(collisionPlanes.begin(), collisionPlanes.end(),
                                       [&](const Ref<Transform>& r) { return r.Get() == &plane; }),
                        collisionPlanes.end());
}

Transform* ParticleSystem::GetPlane(int i) const {
  return i >= 0 && i < PlaneCount() ? collisionPlanes[static_cast<std::size_t>(i)].Get() : nullptr;
}

void ParticleSystem::Spawn(int count) {
  if (maxParticles < 0) maxParticles = 0;
  // The pool is made once, when the system is created (or here, if maxParticles grew since).
  if (particles_.capacity() < static_cast<std::size_t>(maxParticles))
    particles_.reserve(static_cast<std::size_t>(maxParticles));
  // With maxParticles 1000 and 995 alive, a burst of 10 makes 5; the other 5 are dropped, not held
  // for later.
  const int room = maxParticles - ParticleCount();
  const int n = std::min(count, room);
  if (n <= 0) return;
  const Transform& t = GetTransform();
  const float angle = std::clamp(shapeAngle, 0.0f, 89.9f);
  // The clamp keeps the tangent finite, as it grows without bound towards 90 degrees. A disc point
  // on the rim leaves at exactly the shape angle, and the centre goes straight along +z.
  const float spread = std::tan(angle * kDegToRad);
  const Quat rot = t.Rotation();
  for (int i = 0; i < n; ++i) {
    // One point of the unit disc gives both the start on the cone's base and its direction.
    const Vec2 c = Random::InsideUnitCircle();
    const Vec3 local(c.x * shapeRadius, c.y * shapeRadius, 0);
    const Vec3 dir = glm::normalize(Vec3(c.x * spread, c.y * spread, 1));
    Particle p;
    if (simulateInWorldSpace) {
      p.position = t.TransformPoint(local);
      // Only the rotation is applied, so the object's scale does not change the start speed in
      // world space.
      p.velocity = rot * dir * startSpeed;
    } else {
      p.position = local;
      p.velocity = dir * startSpeed;
    }
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::EmitOverWindow(float from, float to, float seconds) {
  // Fractions of a particle carry over between frames. At 10 per second and 0.016 s frames each
  // adds 0.16, so the seventh reaches 1.12, makes one particle and leaves 0.12.
  emitDebt_ += std::max(0.0f, emissionRate) * seconds;
  // A hair of slack: 50 per second over frames of 0.02 s must give one a frame, although the
  // frame time is a float a little under 0.02.
  if (emitDebt_ >= 1 - kDebtSlack) {
    const int n = static_cast<int>(emitDebt_ + kDebtSlack);
    // The slack can leave a tiny negative debt, which the next frames make up, so the average rate
    // holds. The debt is paid even when Spawn has no room.
    emitDebt_ -= static_cast<float>(n);
    Spawn(n);
  }
  for (const ParticleBurst& b : bursts) {
    // The start counts and the end does not, so a burst on the border of two windows fires once,
    // and one at time 0 fires as each cycle begins. A zero-length window fires nothing.
    if (b.time >= from && b.time < to) Spawn(b.count);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Existing particles first: the ones emitted below start at the emitter this frame.
  const Transform& t = GetTransform();
  Vec3 gravity(0, -kGravity * gravityModifier, 0);
  // Local particles store velocity in the object's axes, so world down is turned into them; a
  // tilted emitter's particles still fall straight down.
  if (!simulateInWorldSpace) gravity = glm::inverse(t.Rotation()) * gravity;
  const bool collide = collisionEnabled && !collisionPlanes.empty();
  std::size_t i = 0;
  while (i < particles_.size()) {
    Particle& p = particles_[i];
    p.age += dt;
    bool dead = p.age >= p.lifetime;
    if (!dead) {
      const Vec3 before = p.position;
      p.velocity += gravity * dt;
      p.position += p.velocity * dt;
      if (collide) {
        const Vec3 w0 = simulateInWorldSpace ? before : t.TransformPoint(before);
        const Vec3 w1 = simulateInWorldSpace ? p.position : t.TransformPoint(p.position);
        for (const Ref<Transform>& plane : collisionPlanes) {
          const Transform* pt = plane.Get();
          if (!pt) continue;
          const Vec3 n = pt->Up(), o = pt->Position();
          // Compares signed distances along the plane's normal: 0.2 before and -0.1 after ends the
          // particle. One landing exactly on the plane survives this step and is caught when it
          // next moves behind. Particles already behind, or coming from the back, pass freely.
          if (glm::dot(w0 - o, n) >= 0 && glm::dot(w1 - o, n) < 0) {
            dead = true;
            break;
          }
        }
      }
    }
    if (dead) {
      p = particles_.back();  // pooled: the last one takes the free place and is looked at next
      particles_.pop_back();
    } else {
      ++i;
    }
  }

  if (playing_ && emitting_) {
    const float cycle = std::max(duration, kMinDuration);
    float from = time_, to = time_ + dt;
    if (looping) {
      // Splits a step that passes the cycle's end, so bursts fire in the right cycle. With a cycle
      // of 5, a time of 4.9 and a step of 0.3, it emits for 4.9 to 5, then 0 to 0.2. The guard
      // bounds the work when a long step meets a very short cycle.
      for (int guard = 0; to >= cycle && guard < 1000; ++guard) {
        EmitOverWindow(from, cycle, cycle - from);
        from = 0;
        to -= cycle;
      }
      EmitOverWindow(from, to, to - from);
      time_ = to;
    } else if (to >= cycle) {
      // Only the part of the step inside the cycle emits. playing_ stays set, so the system keeps
      // being stepped while its last particles live.
      EmitOverWindow(from, cycle, cycle - from);
      time_ = cycle;
      emitting_ = false;
    } else {
      EmitOverWindow(from, to, dt);
      time_ = to;
    }
  }
  // A one-shot system stops playing once its cycle is over and its last particle has gone.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnCreate() {
  if (maxParticles > 0) particles_.reserve(static_cast<std::size_t>(maxParticles));
  if (ParticleSimulation* sim = ParticleSimulation::Current()) sim->Expect();
}

void ParticleSystem::OnDestroy() {
  if (ParticleSimulation* sim = ParticleSimulation::Current()) sim->Forget();
}

void ParticleSystem::OnEnable() {
  // Play joins by itself; the Join after it serves systems that do not start on enable but already
  // hold particles.
  if (playOnEnable) Play();
  Join();
}

void ParticleSystem::OnDisable() {
  // Clearing alone would leave this system listed until the next late frame, so it is removed at
  // once. Forgetting the simulation makes the next Join look up the current one.
  Stop(true);
  if (sim_) sim_->Remove(*this);
  sim_ = nullptr;
}

}  // namespace platform
