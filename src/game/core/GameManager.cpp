#include "game/core/GameManager.h"

#include <algorithm>
#include <string>

#include "game/core/Inventory.h"
#include "game/core/SceneLoader.h"
#include "game/core/UpgradeHandler.h"
#include "platform/assets/ValidationReport.h"
#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

namespace game {

platform::Ref<GameManager> GameManager::instance;

void GameManager::Describe(platform::TypeBuilder<GameManager>& t) {
  t.Field("collectableLayers", &GameManager::collectableLayers)
      .Field("layersColors", &GameManager::layersColors)
      .Field("CollectableParticleKiller", &GameManager::CollectableParticleKiller)
      .Field("inventory", &GameManager::inventory)
      .Field("upgrades", &GameManager::upgrades)
      .Field("NextLevel", &GameManager::NextLevel);
  // Creation comes after the movement controllers' (order 0) within the level's load: they reset
  // the driving values to base, and the upgrade handler's Init below must scale them afterwards.
  t.ExecutionOrder(100).Validate(&GameManager::ValidateFields);
}

void GameManager::ValidateFields(platform::ValidationReport& report) const {
  if (!inventory) report.Error("inventory", "is not set");
  if (!upgrades) report.Error("upgrades", "is not set");
  for (std::size_t i = 0; i < collectableLayers.size(); ++i) {
    if (!collectableLayers[i]) report.Error("collectableLayers", "entry " + std::to_string(i) + " is empty");
  }
  if (collectableLayers.size() != layersColors.size()) {
    report.Warning("layersColors", "has " + std::to_string(layersColors.size()) + " colours for " +
                                       std::to_string(collectableLayers.size()) + " layers");
  }
  if (NextLevel.SceneName().empty()) report.Warning("NextLevel", "is not set: the level end has nowhere to go");
}

platform::Color GameManager::CurrentLayerColor() const {
  if (collectableLayers.empty()) return LayerColor(0);
  return LayerColor(std::min(currentIndex, LayerCount() - 1));
}

float GameManager::PrecentageDone() const {
  if (collectableLayers.empty()) return 0.0f;
  return static_cast<float>(currentIndex) / static_cast<float>(LayerCount());
}

void GameManager::EnableNextLayer() {
  ++currentIndex;
  if (currentIndex < LayerCount()) {
    if (LevelLayer* layer = Layer(currentIndex)) layer->EnableLayer();
    if (LevelLayer* next = Layer(currentIndex + 1)) next->EnableCollectables(true);
  } else {
    currentIndex = LayerCount();
  }
}

void GameManager::ClearCurrentLayer() {
  if (LevelLayer* layer = Layer(currentIndex)) layer->EnableCollectables(false);
}

void GameManager::OnCreate() {
  if (GameManager* older = instance.Get(); older && older != this) platform::Destroy(older);
  instance = this;

  // Taken as stored, but a level edited to fewer layers since the save must not open a layer
  // that is not there.
  currentIndex = std::clamp(LoadProgress(), 0, LayerCount());

  if (LevelComplete.Count() > 0) {
    platform::Log::Warning("GameManager: " + std::to_string(LevelComplete.Count()) +
                           " LevelComplete callbacks added before the manager was created are dropped; add "
                           "them on the first frame");
  }
  LevelComplete.Clear();
  LevelComplete.Add<&GameManager::OnLevelComplete>(this);

  if (platform::SaveStore* store = platform::SaveStore::Active()) store->Init();
  if (inventory) inventory->Init();
  if (upgrades) upgrades->Init();
}

void GameManager::OnFirstFrame() {
  platform::Tween::SetCapacity(500, 50);

  for (int i = 0; i < LayerCount(); ++i) {
    if (LevelLayer* layer = Layer(i)) layer->Init(LayerColor(i));
  }
  if (collectableLayers.size() != layersColors.size()) platform::Log::Error("Layers and colors not same length!");

  // A save made after the last layer was cleared (and before the bridge was done) opens nothing.
  if (LevelLayer* current = Layer(currentIndex)) {
    current->EnableCollectables(true);
    current->EnableLayer();
  }
  if (LevelLayer* next = Layer(currentIndex + 1)) next->EnableCollectables(true);
}

void GameManager::OnDisable() { Save(); }

void GameManager::OnApplicationPause(bool paused) {
  (void)paused;  // pausing and resuming both save
  Save();
}

void GameManager::OnApplicationQuit() { Save(); }

int GameManager::LoadProgress() const {
  platform::SaveStore* store = platform::SaveStore::Active();
  if (!store || !store->HasKey(PROGRESS)) return 0;
  // "Progress" counts the layers of the scene saved beside it. Another scene (the first level
  // standing in for a saved scene that is gone or no level, or a level started directly) starts
  // at its first layer rather than at a layer of a different level.
  if (store->HasKey(SceneLoader::SCENE) &&
      store->GetString(SceneLoader::SCENE) != platform::World::Current().ActiveSceneName()) {
    return 0;
  }
  return store->GetInt(PROGRESS);
}

void GameManager::OnLevelComplete() {
  currentIndex = 0;
  levelCompleted = true;
}

platform::Color GameManager::LayerColor(int i) const {
  if (layersColors.empty()) return platform::Color::White();
  return layersColors[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(layersColors.size()) - 1))];
}

LevelLayer* GameManager::Layer(int i) const {
  if (i < 0 || i >= LayerCount()) return nullptr;
  return collectableLayers[static_cast<std::size_t>(i)].Get();
}

void GameManager::Save() {
  platform::SaveStore* store = platform::SaveStore::Active();
  if (!store) return;
  platform::SaveStore::Batch scope(*store);
  if (upgrades) upgrades->Save();
  if (inventory) inventory->Save();
  // A chunk still in flight during the end show may open a layer after the reset; it belongs to
  // the level that is over. A next level the index does not list is never loaded: the player
  // stays here, and so does the save.
  const bool onward = levelCompleted && platform::World::Current().Scenes().Contains(NextLevel.SceneName());
  store->SetInt(PROGRESS, onward ? 0 : currentIndex);
  SceneLoader::SaveProgress(onward ? std::string_view(NextLevel.SceneName()) : std::string_view());
}

}  // namespace game
