/*
 * Describes the component through its base alone, with no field added.
 */
#include "game/collection/CapacityFullParticles.h"

#include "platform/scene/TypeBuilder.h"

namespace game {

void CapacityFullParticles::Describe(platform::TypeBuilder<CapacityFullParticles>& t) { t.Base<LoadParticles>(); }

}  // namespace game
