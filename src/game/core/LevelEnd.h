#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tasks/FrameTask.h"
#include "platform/tween/Ease.h"

namespace platform {
class PlayerInput;
class SceneObject;
class Transform;
class ValidationReport;
class VirtualCamera;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The end of a level: once the bridge is complete the player's input stops, the end camera takes
// over and circles slowly, designer-chosen objects are switched off and on, and `duration` seconds
// of game time later the next level loads. Runs at most once per level.
//
// Runs early in its level's load, so it has subscribed to the completion before the bridge's first
// frame, which already completes a level restored with every layer dug.
class LevelEnd : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<LevelEnd>& t);

  // The circling of the end shows: an endless, speed-based turn of `camera` by one full turn about
  // the vertical axis plus a tilt taken from the raw x and y of its current rotation, at `rate`
  // degrees per second, restarting from the start rotation at each loop.
  static void StartCircling(platform::Transform& camera, float rate, platform::Ease ease);

  // True once the end handler has run.
  bool Ended() const { return ended; }

  // Switches the end camera off until the level ends.
  void OnCreate() override;
  // Subscribes the end handler to the game manager's LevelComplete.
  void OnFirstFrame() override;

 private:
  // The end handler: input off, end camera on and circling, the designer's objects off and on,
  // then the wait for the next level.
  void LevelCompleted();
  platform::FrameTask LoadNextLevel();
  // An end that would switch itself off, or switch off the level's manager, could never load the
  // next level.
  void ValidateFields(platform::ValidationReport& report) const;

  platform::Ref<platform::VirtualCamera> endGameCamera;
  platform::Ref<platform::PlayerInput> input;
  float duration = 10;
  float cameraRotationDuration = 40;  // degrees per second, not a time
  platform::Ease cameraRotationAnimationType = platform::Ease::Linear;
  std::vector<platform::Ref<platform::SceneObject>> additionalObjectsToDisable;
  std::vector<platform::Ref<platform::SceneObject>> additionalObjectsToEnable;

  bool ended = false;
};

}  // namespace game
