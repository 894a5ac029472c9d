#pragma once
#include "platform/math/Math.h"

namespace game {

// What the game manager asks of each layer of the pit, in digging order. The diggable layers
// themselves live with the collection; the manager only colours, shows and opens them.
class LevelLayer {
 public:
  virtual ~LevelLayer() = default;
  // Level start: colours the layer and hides every piece.
  virtual void Init(const platform::Color& color) = 0;
  // Lets every piece be dug.
  virtual void EnableLayer() = 0;
  // Shows (true) or hides (false) every piece.
  virtual void EnableCollectables(bool enable) = 0;
};

}  // namespace game
