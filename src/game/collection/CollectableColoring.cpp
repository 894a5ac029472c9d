/*
 * Gives a marked object its layer's colour by passing its own renderer to Helper::SetColor; an
 * object without a renderer is left alone.
 */
#include "game/collection/CollectableColoring.h"

#include "game/core/Helper.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void CollectableColoring::Describe(platform::TypeBuilder<CollectableColoring>& t) { (void)t; }

void CollectableColoring::SetColor(const platform::Color& color) {
  if (auto* renderer = GetComponent<platform::Renderer>()) Helper::SetColor(*renderer, color);
}

}  // namespace game
