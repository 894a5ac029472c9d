#pragma once
#include <vector>

#include "game/core/LevelLayer.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TemplateRef.h"

namespace platform {
class SceneObject;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Collectable;

// One layer of a level's diggable ground; its pieces are the Collectables below it. The game
// manager colours the layers, shows them and opens them one after another; a layer is cleared
// when every piece's chunk has arrived in the vehicle.
class CollectableLayer : public platform::Component, public LevelLayer {
 public:
  static void Describe(platform::TypeBuilder<CollectableLayer>& t);

  // Level start: colours the layer, gathers its pieces, places its diamonds and hides every piece.
  void Init(const platform::Color& color) override;
  // Lets every piece be dug; their visibility stays as it is.
  void EnableLayer() override;
  // Shows (true) or hides (false) every piece. A hidden layer keeps its count.
  void EnableCollectables(bool enable) override;
  // A chunk of this layer arrived in the vehicle. Once every piece's has, the game manager opens
  // the next layer, once: a layer must never skip the one after it.
  void Collected();

  // True once EnableLayer ran.
  bool IsOpen() const { return open; }
  // Number of pieces gathered by Init.
  int PieceCount() const { return static_cast<int>(collectables.size()); }
  // Chunks arrived so far.
  int PickableHolderCollected() const { return pickableHolderCollected; }

 private:
  // Colours the renderers marked for it on the object and its switched-on descendants and gathers
  // the pieces among them, in hierarchy order.
  void TakePieces(const platform::SceneObject& object, const platform::Color& color);
  void PlaceDiamonds();
  // A diamond template without a Diamond would fill pieces with copies that never pay.
  void ValidateFields(platform::ValidationReport& report) const;

  int numberOfDiamondsInLayer = 100;
  platform::TemplateRef diamond;
  std::vector<platform::Ref<Collectable>> collectables;
  int pickableHolderCollected = 0;
  bool open = false;
  bool cleared = false;
};

}  // namespace game
