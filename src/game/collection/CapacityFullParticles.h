#pragma once
#include "game/collection/LoadParticles.h"
#include "platform/scene/Ref.h"

namespace platform {
class ParticleSystem;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The full-load effect: it plays while the load is at or above capacity and stops once there is room again. See
// LoadParticles.
class CapacityFullParticles : public LoadParticles {
 public:
  CapacityFullParticles() : LoadParticles(true, "full-load effect") {}

  // The shared effect fields; it adds none.
  static void Describe(platform::TypeBuilder<CapacityFullParticles>& t);

  // Takes the particle system of the own object, then listens as LoadParticles does.
  void OnCreate() override;

 private:
  platform::ParticleSystem* Particles() const override { return fullParticles.Get(); }

  platform::Ref<platform::ParticleSystem> fullParticles;
};

}  // namespace game
