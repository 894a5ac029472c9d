#include "game/core/SceneLoader.h"

#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"
#include "platform/scene/World.h"

namespace game {

std::string SceneLoader::currentScene;

std::string SceneLoader::Init(const GameScene& defaultScene) {
  platform::SaveStore* store = platform::SaveStore::Active();
  if (!store || !store->HasKey(SCENE)) return defaultScene.SceneName();
  std::string stored = store->GetString(SCENE);
  platform::World* world = platform::World::CurrentOrNull();
  if (world && !world->Scenes().Contains(stored)) {
    platform::Log::Warning("the saved scene \"" + stored + "\" is not in this build; starting at \"" +
                           defaultScene.SceneName() + "\"");
    return defaultScene.SceneName();
  }
  return stored;
}

void SceneLoader::LoadScene(const GameScene& scene) { LoadScene(std::string_view(scene.SceneName())); }

void SceneLoader::LoadScene(std::string_view scene) {
  // The load happens next frame, so the teardown save of the scene being left already sees the
  // new name. A name the index refuses (the world logs it) is not remembered: the player stays
  // where they are, and so does the saved scene.
  if (platform::World::Current().LoadScene(scene)) currentScene = scene;
}

void SceneLoader::SaveProgress() {
  platform::SaveStore* store = platform::SaveStore::Active();
  if (!store) return;
  // A level started directly (not through the boot scene) has requested nothing yet: the scene
  // being played is the one to come back to.
  const std::string& name = !currentScene.empty() ? currentScene : platform::World::Current().ActiveSceneName();
  if (!name.empty()) store->SetString(SCENE, name);
}

}  // namespace game
