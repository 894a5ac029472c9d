#pragma once
#include <string>
#include <string_view>

#include "game/core/GameScene.h"

namespace game {

// Moves the player from scene to scene and remembers, for the save, which scene that was.
class SceneLoader {
 public:
  SceneLoader() = delete;

  // Save-store key of the scene the player is in.
  static constexpr std::string_view SCENE = "Scene";

  // The scene to start in: the stored one, else defaultScene. A stored name that the scene index
  // no longer lists (a renamed or removed level), or that names a scene without a game manager
  // (the boot scene, say), falls back to defaultScene with a warning.
  static std::string Init(const GameScene& defaultScene);
  // Remembers the scene and asks the world to load it in place of the current one (next frame).
  static void LoadScene(const GameScene& scene);
  static void LoadScene(std::string_view scene);
  // Stores `scene`, or when empty the remembered scene, under "Scene"; only the game manager's save
  // calls it, last.
  static void SaveProgress(std::string_view scene = {});

  // The scene most recently requested through LoadScene in this run (empty before the first).
  static const std::string& CurrentScene() { return currentScene; }
  // Forgets it, as at the start of a run (several runs share one process in tests and tools).
  static void ResetCurrentScene() { currentScene.clear(); }

 private:
  static bool IsLevel(std::string_view scene);

  static std::string currentScene;
};

}  // namespace game
