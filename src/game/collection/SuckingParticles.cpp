#include "game/collection/SuckingParticles.h"

#include "platform/render/ParticleSystem.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void SuckingParticles::Describe(platform::TypeBuilder<SuckingParticles>& t) { t.Base<LoadParticles>(); }

void SuckingParticles::OnCreate() {
  suckingParticles = GetComponent<platform::ParticleSystem>();
  LoadParticles::OnCreate();
}

}  // namespace game
