#pragma once
#include <string>
#include <string_view>

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// A designer-set reference to a scene by the name under which the scene index lists it.
class GameScene {
 public:
  GameScene() = default;
  explicit GameScene(std::string_view name) : sceneName(name) {}

  static void Describe(platform::TypeBuilder<GameScene>& t);

  // The name the scene is loaded by.
  const std::string& SceneName() const { return sceneName; }
  operator const std::string&() const { return sceneName; }

 private:
  std::string sceneAsset;  // the scene as picked in the editor; never read while the game runs
  std::string sceneName;
};

}  // namespace game
