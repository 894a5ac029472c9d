#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tasks/FrameTask.h"
#include "platform/tween/Ease.h"

namespace platform {
class SceneObject;
class ValidationReport;
class VirtualCamera;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// A small reveal of a pool object, started by the scene's own wiring: objects go off, the pool
// and its circling camera come on, and `poolDelay` seconds later further objects come on. It
// neither stops input nor loads a scene.
class LevelEndPool : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<LevelEndPool>& t);

  // Starts the pool show. Wired by the scene; no code of the game calls it.
  void StartPool();

  // Hides the pool and its camera until the show.
  void OnCreate() override;

 private:
  platform::FrameTask EnableAfterDelay();
  // A show that switches off its own object would end before its delayed objects come on.
  void ValidateFields(platform::ValidationReport& report) const;

  platform::Ref<platform::VirtualCamera> cameraController;
  platform::Ref<platform::SceneObject> pool;
  std::vector<platform::Ref<platform::SceneObject>> objectsToEnable;
  std::vector<platform::Ref<platform::SceneObject>> objectsToDisable;
  float poolDelay = 2;
  float cameraRotationSpeed = 30;
  platform::Ease cameraRotationAnimationType = platform::Ease::Linear;
};

}  // namespace game
