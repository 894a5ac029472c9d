/*
 * Boots the game in two steps: creation runs the publisher set-up, then the first frame resolves
 * the starting scene and requests it.
 */
#include "game/core/StartGame.h"

#include "game/core/PublisherServices.h"
#include "game/core/SceneLoader.h"
#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void StartGame::Describe(platform::TypeBuilder<StartGame>& t) {
  t.Field("firstLevelScene", &StartGame::firstLevelScene).Validate(&StartGame::ValidateFields);
}

void StartGame::ValidateFields(platform::ValidationReport& report) const {
  // A saved scene can take precedence, but a run without one has only this name to load.
  if (firstLevelScene.SceneName().empty()) report.Error("firstLevelScene", "names no scene");
}

void StartGame::OnCreate() { PublisherServices::Setup(); }

void StartGame::OnFirstFrame() { SceneLoader::LoadScene(SceneLoader::Init(firstLevelScene)); }

}  // namespace game
