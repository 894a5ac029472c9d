/*
 * Puts the two debug components into the type registry, one call per type.
 */
#include "game/debug/DebugTypes.h"

#include "game/debug/LayerDebug.h"
#include "game/debug/MoneyDebug.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void RegisterDebugTypes() {
  platform::Register<LayerDebug>();
  platform::Register<MoneyDebug>();
}

}  // namespace game
