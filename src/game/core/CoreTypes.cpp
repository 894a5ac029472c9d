/*
 * Enters the core types in the type registry, one Register call for each, in a single function for
 * start-up code to call.
 */
#include "game/core/CoreTypes.h"

#include "game/core/GameManager.h"
#include "game/core/GameScene.h"
#include "game/core/Inventory.h"
#include "game/core/LevelEnd.h"
#include "game/core/LevelEndPool.h"
#include "game/core/LevelSetup.h"
#include "game/core/MovementSettings.h"
#include "game/core/StartGame.h"
#include "game/core/UpgradeHandler.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void RegisterCoreTypes() {
  // The types that GameManager's fields refer to (GameScene, Inventory, UpgradeHandler) are listed
  // ahead of it.
  platform::Register<GameScene>();
  platform::Register<Inventory>();
  platform::Register<MovementSettings>();
  platform::Register<UpgradeHandler>();
  platform::Register<GameManager>();
  platform::Register<StartGame>();
  platform::Register<LevelEnd>();
  platform::Register<LevelEndPool>();
  platform::Register<LevelSetup>();
}

}  // namespace game
