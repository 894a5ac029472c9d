#pragma once
#include "game/core/GameScene.h"
#include "platform/scene/Component.h"

namespace platform {
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The boot scene's component: sets up the publisher services, then loads the level the player
// stopped in last time, or the first level.
class StartGame : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<StartGame>& t);

  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  // The first level must be named.
  void ValidateFields(platform::ValidationReport& report) const;

  GameScene firstLevelScene;  // played when nothing was saved
};

}  // namespace game
