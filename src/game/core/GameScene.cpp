/*
 * Describes both strings of a scene reference and marks the type with NamesScene.
 */
#include "game/core/GameScene.h"

#include "platform/scene/TypeBuilder.h"

namespace game {

void GameScene::Describe(platform::TypeBuilder<GameScene>& t) {
  t.Field("sceneAsset", &GameScene::sceneAsset).Field("sceneName", &GameScene::sceneName).NamesScene();
}

}  // namespace game
