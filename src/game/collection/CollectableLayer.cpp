#include "game/core/CollectableLayer.h"

#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace game {

void CollectableLayer::Init(const platform::Color& color) {
  pieces.clear();
  std::vector<platform::Renderer*> renderers;
  for (platform::Transform* child : GetTransform().Children()) {
    platform::SceneObject& piece = child->GetObject();
    if (!piece.IsAlive()) continue;
    renderers.clear();
    piece.GetComponentsInChildren(renderers, true);
    for (platform::Renderer* r : renderers) Helper::SetColor(*r, color);
    pieces.emplace_back(piece);
  }
  for (auto& piece : pieces) piece->SetActive(false);
}

void CollectableLayer::EnableCollectables(bool enable) {
  for (auto& piece : pieces) {
    if (piece) piece->SetActive(enable);
  }
}

void CollectableLayer::EnableLayer() { open = true; }

void CollectableLayer::Collected() {
  ++pickableHolderCollected;
  if (cleared || pickableHolderCollected < PieceCount()) return;
  cleared = true;
  if (GameManager* manager = GameManager::Instance()) manager->EnableNextLayer();
}

}  // namespace game
