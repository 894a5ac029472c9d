/*
 * Exposes three call lists to the scene and invokes them back to back in one frame, passing the
 * colour only to the middle one.
 */
#include "game/core/LevelSetup.h"

#include "platform/scene/TypeBuilder.h"

namespace game {

void LevelSetup::Describe(platform::TypeBuilder<LevelSetup>& t) {
  t.Field("first", &LevelSetup::first)
      .Field("color", &LevelSetup::color)
      .Field("withColor", &LevelSetup::withColor)
      .Field("then", &LevelSetup::then);
}

void LevelSetup::OnFirstFrame() {
  first.Invoke();
  withColor.Invoke(color);
  then.Invoke();
}

}  // namespace game
