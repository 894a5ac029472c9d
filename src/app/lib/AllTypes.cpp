/*
 * Gathers the registration calls of the separate engine and game areas behind one function, the
 * engine's first and the game's after them. Each area's own function does the registering, so a
 * new area needs both its include and its call here.
 */
#include "app/lib/AllTypes.h"

#include "game/collection/CollectionTypes.h"
#include "game/core/CoreTypes.h"
#include "game/debug/DebugTypes.h"
#include "game/effects/AmbientTypes.h"
#include "game/effects/AudioTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/production/ProductionTypes.h"
#include "game/ui/HudTypes.h"
#include "game/ui/IndicatorTypes.h"
#include "game/ui/UiAnimationTypes.h"
#include "game/upgrades/UpgradeTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/input/InputTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

namespace app {

void RegisterAllTypes() {
  platform::RegisterRenderTypes();
  platform::RegisterUiTypes();
  platform::RegisterAudioTypes();
  platform::RegisterInputTypes();
  platform::RegisterPhysicsTypes();
  game::RegisterCoreTypes();
  game::RegisterCollectionTypes();
  // Shares its name with the engine's audio call above; only the namespace tells them apart, and
  // both are needed.
  game::RegisterAudioTypes();
  game::RegisterAmbientTypes();
  game::RegisterPlayerTypes();
  game::RegisterProductionTypes();
  game::RegisterUiAnimationTypes();
  game::RegisterHudTypes();
  game::RegisterIndicatorTypes();
  game::RegisterUpgradeTypes();
  game::RegisterDebugTypes();
}

}  // namespace app
