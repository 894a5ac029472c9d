/*
 * Adds nothing of its own to the type description: Base brings in LoadParticles' part.
 */
#include "game/collection/SuckingParticles.h"

#include "platform/scene/TypeBuilder.h"

namespace game {

void SuckingParticles::Describe(platform::TypeBuilder<SuckingParticles>& t) { t.Base<LoadParticles>(); }

}  // namespace game
