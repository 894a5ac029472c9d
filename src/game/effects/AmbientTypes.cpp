/*
 * Enters four independent scenery components in the type registry, one call per type.
 */
#include "game/effects/AmbientTypes.h"

#include "game/effects/BuoyancyBob.h"
#include "game/effects/RandomRotation.h"
#include "game/effects/RandomScale.h"
#include "game/effects/SelfRotation.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void RegisterAmbientTypes() {
  platform::Register<BuoyancyBob>();
  platform::Register<SelfRotation>();
  // RandomRotation declares no Describe of its own: it has no fields to expose.
  platform::Register<RandomRotation>();
  platform::Register<RandomScale>();
}

}  // namespace game
