#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Marks a renderer that takes its layer's colour when the layer is set up.
class CollectableColoring : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<CollectableColoring>& t);

  // Colours the renderer of the own object through its property block; the shared material,
  // and every other renderer using it, keep their colour.
  void SetColor(const platform::Color& color);
};

}  // namespace game
