#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
}

namespace game {

// One layer of a level's diggable ground; its child objects are its pieces. The game manager
// colours the layers, shows them and opens them one after another.
class CollectableLayer : public platform::Component {
 public:
  // Colours every piece's renderers, gathers the pieces and hides them all.
  void Init(const platform::Color& color);
  // Shows (true) or hides (false) every piece.
  void EnableCollectables(bool enable);
  // Lets the pieces be dug; their visibility stays as it is.
  void EnableLayer();
  // A chunk of this layer arrived in the vehicle. When every piece's chunk has arrived, the game
  // manager opens the next layer (once: a chunk counted twice must not skip a layer).
  void Collected();

  // True once EnableLayer ran.
  bool IsOpen() const { return open; }
  // Number of pieces gathered by Init.
  int PieceCount() const { return static_cast<int>(pieces.size()); }

 private:
  std::vector<platform::Ref<platform::SceneObject>> pieces;
  int pickableHolderCollected = 0;  // chunks arrived so far
  bool open = false;
  bool cleared = false;
};

}  // namespace game
