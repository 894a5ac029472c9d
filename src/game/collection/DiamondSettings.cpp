/*
 * Exposes the jump's duration, height and easing as designer fields; Diamond::Collect reads them
 * when a jump starts.
 */
#include "game/collection/DiamondSettings.h"

#include "platform/scene/TypeBuilder.h"

namespace game {

void DiamondSettings::Describe(platform::TypeBuilder<DiamondSettings>& t) {
  t.Field("animationDuration", &DiamondSettings::animationDuration)
      .Field("animationHeight", &DiamondSettings::animationHeight)
      .Field("animationType", &DiamondSettings::animationType);
}

}  // namespace game
