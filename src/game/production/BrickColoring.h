#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// On each produced brick: every time the brick is switched on it takes the current layer's colour,
// which it then carries all the way onto the bridge.
class BrickColoring : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<BrickColoring>& t);

  // The colour last given to the brick.
  platform::Color Color() const { return color; }
  // Keeps the colour and sets "_BaseColor" in the brick's own property block.
  void SetColor(const platform::Color& value);

  // Takes the current layer's colour (none without a game manager).
  void OnEnable() override;

 private:
  platform::Color color;
};

}  // namespace game
