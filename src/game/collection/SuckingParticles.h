#pragma once
#include "game/collection/LoadParticles.h"
#include "platform/scene/Ref.h"

namespace platform {
class ParticleSystem;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The suction effect at the vehicle's mouth: it plays while the load has room left and stops once it is full. See
// LoadParticles.
class SuckingParticles : public LoadParticles {
 public:
  SuckingParticles() : LoadParticles(false, "suction effect") {}

  // The shared effect fields; it adds none.
  static void Describe(platform::TypeBuilder<SuckingParticles>& t);

  // Takes the particle system of the own object, then listens as LoadParticles does.
  void OnCreate() override;

 private:
  platform::ParticleSystem* Particles() const override { return suckingParticles.Get(); }

  platform::Ref<platform::ParticleSystem> suckingParticles;
};

}  // namespace game
