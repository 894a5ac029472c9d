#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Calls.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The level's own set-up, wired in the scene: on its first frame it calls the operations that no
// game code calls (the spawners' Spawn, a holder group's Init and EnableLayer, the pool show's
// StartPool). On an object that starts switched off, the calls come when it is first switched on.
// The order is `first`, then `withColor` (each given `color`), then `then`, so parts can be made,
// then coloured, then made touchable.
class LevelSetup : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<LevelSetup>& t);

  void OnFirstFrame() override;

 private:
  platform::Calls<> first;
  platform::Color color{1, 1, 1, 1};
  platform::Calls<const platform::Color&> withColor;
  platform::Calls<> then;
};

}  // namespace game
