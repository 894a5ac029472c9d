#include "game/core/SceneLoader.h"

#include "game/core/GameManager.h"
#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace game {

std::string SceneLoader::currentScene;

std::string SceneLoader::Init(const GameScene& defaultScene) {
  platform::SaveStore* store = platform::SaveStore::Active();
  if (!store || !store->HasKey(SCENE)) return defaultScene.SceneName();
  std::string stored = store->GetString(SCENE);
  platform::World* world = platform::World::CurrentOrNull();
  if (!world || stored == defaultScene.SceneName()) return stored;
  const char* why = !world->Scenes().Contains(stored) ? "is not in this build"
                    : !IsLevel(stored)                ? "is not a level"
                                                      : nullptr;
  if (!why) return stored;
  platform::Log::Warning("the saved scene \"" + stored + "\" " + why + "; starting at \"" + defaultScene.SceneName() +
                         "\"");
  return defaultScene.SceneName();
}

// Builds the scene aside, never live, and looks for its game manager: only a level is resumed.
// A scene that does not build counts as a level here; its load reports what is wrong with it.
bool SceneLoader::IsLevel(std::string_view scene) {
  const platform::SceneBuilder* builder = platform::World::Current().Scenes().Find(scene);
  if (!builder) return false;
  platform::Scene probe{std::string(scene)};
  std::string error;
  if (!(*builder)(probe, error)) return true;
  for (const auto& object : probe.Objects()) {
    if (object->GetComponent<GameManager>()) return true;
  }
  return false;
}

void SceneLoader::LoadScene(const GameScene& scene) { LoadScene(std::string_view(scene.SceneName())); }

void SceneLoader::LoadScene(std::string_view scene) {
  // The load happens next frame, so the teardown save of the scene being left already sees the
  // new name. A name the index refuses (the world logs it) is not remembered: the player stays
  // where they are, and so does the saved scene.
  if (platform::World::Current().LoadScene(scene)) currentScene = scene;
}

void SceneLoader::SaveProgress(std::string_view scene) {
  platform::SaveStore* store = platform::SaveStore::Active();
  if (!store) return;
  if (!scene.empty()) {
    store->SetString(SCENE, scene);
    return;
  }
  // A level started directly (not through the boot scene) has requested nothing yet: the scene
  // being played is the one to come back to.
  const std::string& name = !currentScene.empty() ? currentScene : platform::World::Current().ActiveSceneName();
  if (!name.empty()) store->SetString(SCENE, name);
}

}  // namespace game
