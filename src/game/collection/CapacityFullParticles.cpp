#include "game/collection/CapacityFullParticles.h"

#include "platform/render/ParticleSystem.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void CapacityFullParticles::Describe(platform::TypeBuilder<CapacityFullParticles>& t) { t.Base<LoadParticles>(); }

void CapacityFullParticles::OnCreate() {
  fullParticles = GetComponent<platform::ParticleSystem>();
  LoadParticles::OnCreate();
}

}  // namespace game
