#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Particle.h"
#include "platform/render/ParticleBurst.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace platform {

class Material;
class ParticleSimulation;
class ValidationReport;
template <class T>
class TypeBuilder;

// Emits particles from the object, in a cone along its +z: a steady rate and bursts per cycle,
// each particle with the start lifetime, speed, size and colour, pulled by gravity. Particles
// live in the object's space or, with simulateInWorldSpace, in the world (they stay behind when
// the object moves). With collision on, a particle that crosses one of the collision planes
// (through a transform's position, facing its +y) from the front to the back ends there.
// The particle simulation steps it each frame in game time (frame step 9); the storage is made
// once (maxParticles) and reused. Random draws come from the game's seeded generator.
class ParticleSystem : public Component {
 public:
  // Describes the designer-set fields.
  static void Describe(TypeBuilder<ParticleSystem>& t);

  // Starts emitting from the start of a cycle; does nothing while already playing.
  void Play();
  // Stops emitting; live particles finish their lives unless `clearParticles` is set.
  void Stop(bool clearParticles = false);
  // Ends every live particle at once.
  void Clear();
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // True from Play until Stop, or until a one-shot cycle has ended and its last particle died.
  bool IsPlaying() const { return playing_; }
  // True while new particles are being made.
  bool IsEmitting() const { return emitting_; }
  // True while playing or while particles are still alive.
  bool HasLife() const { return playing_ || !particles_.empty(); }
  // Number of live particles.
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // The live particles (positions in world space with SimulateInWorldSpace, else local).
  const PooledVector<Particle>& Particles() const { return particles_; }
  // Particle i's position in world space.
  Vec3 ParticleWorldPosition(int i) const;
  // Seconds into the current cycle.
  float CycleTime() const { return time_; }

  // The colour of new particles (one constant colour).
  Color StartColor() const { return startColor; }
  void SetStartColor(const Color& c) { startColor = c; }
  float StartLifetime() const { return startLifetime; }
  void SetStartLifetime(float s) { startLifetime = s; }
  float StartSpeed() const { return startSpeed; }
  void SetStartSpeed(float s) { startSpeed = s; }
  float StartSize() const { return startSize; }
  void SetStartSize(float s) { startSize = s; }
  // Multiplier of the world's gravity (9.81 units/s² down).
  float GravityModifier() const { return gravityModifier; }
  void SetGravityModifier(float g) { gravityModifier = g; }
  // Particles per second while emitting.
  float EmissionRate() const { return emissionRate; }
  void SetEmissionRate(float r) { emissionRate = r; }
  float Duration() const { return duration; }
  void SetDuration(float d) { duration = d; }
  bool Looping() const { return looping; }
  void SetLooping(bool l) { looping = l; }
  bool SimulateInWorldSpace() const { return simulateInWorldSpace; }
  void SetSimulateInWorldSpace(bool w) { simulateInWorldSpace = w; }
  int MaxParticles() const { return maxParticles; }
  // The bursts of each cycle.
  const PooledVector<ParticleBurst>& Bursts() const { return bursts; }
  // Adds a burst of `count` particles `time` seconds into each cycle.
  void AddBurst(float time, int count) { bursts.push_back(ParticleBurst{time, count}); }
  void ClearBursts() { bursts.clear(); }
  // The look of the particles (null: the front end's default).
  Material* GetMaterial() const { return material; }

  // True when the collision planes end particles.
  bool CollisionEnabled() const { return collisionEnabled; }
  void SetCollisionEnabled(bool on) { collisionEnabled = on; }
  // Adds a collision plane through the transform's position, facing its +y (followed as it moves).
  void AddPlane(Transform& plane);
  // Takes a plane out again.
  void RemovePlane(Transform& plane);
  // Number of planes (destroyed ones included until removed).
  int PlaneCount() const { return static_cast<int>(collisionPlanes.size()); }
  // Plane i (null when it was destroyed).
  Transform* GetPlane(int i) const;

  // Moves the simulation on by `seconds` (the particle simulation calls this each frame).
  void Simulate(float seconds);

  // Plays when designers asked for it (playOnEnable).
  // Makes the particle pool at load and a place in the simulation's list, so a system's first
  // burst in play allocates nothing.
  void OnCreate() override;
  // Gives the place in the simulation's list up.
  void OnDestroy() override;
  void OnEnable() override;
  // Stops and clears: a hidden effect leaves nothing behind.
  void OnDisable() override;

  // Engine side: place in the simulation's list of live systems.
  int ActiveIndex_() const { return activeIndex_; }
  void SetActiveIndex_(int i) { activeIndex_ = i; }

 private:
  void Spawn(int count);
  // Values the game cannot run with are errors of the designer file.
  void ValidateFields(ValidationReport& report) const;
  void EmitOverWindow(float from, float to, float seconds);
  void Join();

  Material* material = nullptr;
  float duration = 5;
  bool looping = true;
  bool playOnEnable = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::White();
  float gravityModifier = 0;
  bool simulateInWorldSpace = false;
  float emissionRate = 10;
  PooledVector<ParticleBurst> bursts;
  int maxParticles = 1000;
  float shapeAngle = 25;
  float shapeRadius = 0;
  bool collisionEnabled = false;
  PooledVector<Ref<Transform>> collisionPlanes;

  PooledVector<Particle> particles_;
  float time_ = 0;
  float emitDebt_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  int activeIndex_ = -1;
  ParticleSimulation* sim_ = nullptr;  // the simulation joined
};

}  // namespace platform
