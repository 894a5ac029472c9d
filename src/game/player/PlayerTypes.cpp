#include "game/player/PlayerTypes.h"

#include "game/player/InputHandler.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void RegisterPlayerTypes() { platform::Register<InputHandler>(); }

}  // namespace game
