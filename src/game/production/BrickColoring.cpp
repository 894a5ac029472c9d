/*
 * Paints the own object's renderer in the game manager's current layer colour whenever the
 * component is enabled.
 */
#include "game/production/BrickColoring.h"

#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void BrickColoring::Describe(platform::TypeBuilder<BrickColoring>& t) { (void)t; }

void BrickColoring::SetColor(const platform::Color& value) {
  // Stored before the renderer lookup, so the colour is kept even without a renderer.
  color = value;
  if (auto* renderer = GetComponent<platform::Renderer>()) Helper::SetColor(*renderer, value);
}

void BrickColoring::OnEnable() {
  if (GameManager* manager = GameManager::Instance()) SetColor(manager->CurrentLayerColor());
}

}  // namespace game
