#include "game/collection/CollectableLayer.h"

#include "game/collection/Collectable.h"
#include "game/collection/CollectableColoring.h"
#include "game/collection/Diamond.h"
#include "game/collection/PartKinds.h"
#include "game/core/GameManager.h"
#include "platform/assets/ValidationReport.h"
#include "platform/random/Random.h"
#include "platform/scene/CachedCast.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace game {
namespace {

// True when the object or one of its descendants that are switched on carries a piece.
bool HasPiece(const platform::SceneObject& object) {
  if (object.GetComponent<Collectable>()) return true;
  for (const platform::Transform* child : object.GetTransform().Children()) {
    const platform::SceneObject& o = child->GetObject();
    if (o.ActiveSelf() && HasPiece(o)) return true;
  }
  return false;
}

}  // namespace

void CollectableLayer::Describe(platform::TypeBuilder<CollectableLayer>& t) {
  t.Field("numberOfDiamondsInLayer", &CollectableLayer::numberOfDiamondsInLayer)
      .Field("diamond", &CollectableLayer::diamond)
      .Validate(&CollectableLayer::ValidateFields);
}

void CollectableLayer::ValidateFields(platform::ValidationReport& report) const {
  if (diamond && !diamond.prototype->GetComponent<Diamond>()) {
    report.Error("diamond", "template \"" + diamond.name + "\" has no Diamond");
  }
  // Pieces may still be added by a spawner before the level starts, so this only warns.
  if (!HasPiece(GetObject())) report.Warning("", "the layer has no pieces: it could never be cleared");
}

void CollectableLayer::Init(const platform::Color& color) {
  platform::SceneObject& self = GetObject();

  // One walk of the layer colours its renderers and finds its pieces, in hierarchy order.
  collectables.clear();
  if (!self.GetScene() || self.ActiveInHierarchy()) TakePieces(self, color);
  for (const auto& ref : collectables) {
    if (Collectable* piece = ref.Get()) piece->Init(color);
  }

  PlaceDiamonds();

  // Hidden before the chunks hide, so that each piece switches off once, chunk and all.
  EnableCollectables(false);
  for (const auto& ref : collectables) {
    if (Collectable* piece = ref.Get()) piece->PrepareChunk(*this);
  }
}

void CollectableLayer::TakePieces(const platform::SceneObject& object, const platform::Color& color) {
  for (const auto& c : object.Components()) {
    if (!c->IsAlive()) continue;
    const unsigned kinds = PartKinds::Of(*c);
    if (kinds & PartKinds::kColoring) platform::CachedCast<CollectableColoring>(c.get())->SetColor(color);
    if (kinds & PartKinds::kPiece) collectables.emplace_back(platform::CachedCast<Collectable>(c.get()));
  }
  for (const platform::Transform* child : object.GetTransform().Children()) {
    const platform::SceneObject& o = child->GetObject();
    if (o.ActiveSelf()) TakePieces(o, color);
  }
}

void CollectableLayer::PlaceDiamonds() {
  const int count = PieceCount();
  // Asking for more diamonds than pieces gives none at all.
  if (numberOfDiamondsInLayer > count || !diamond) return;
  int placed = 0;
  while (placed < numberOfDiamondsInLayer) {
    Collectable* piece = collectables[static_cast<std::size_t>(platform::Random::Range(0, count))].Get();
    if (!piece) return;            // a copy's hooks destroyed a piece: the draw could never end
    if (piece->Diamond) continue;  // a piece holds one diamond at most: draw again
    platform::Transform& at = piece->GetTransform();
    platform::SceneObject* copy = platform::World::Current().Instantiate(diamond, at.Position(), at.Rotation(), &at);
    Diamond* placedDiamond = copy ? copy->GetComponent<Diamond>() : nullptr;
    if (!placedDiamond) {
      // Not a diamond template (the file check refuses these): stop rather than fill every piece.
      if (copy) platform::Destroy(copy);
      return;
    }
    piece->Diamond = placedDiamond;
    ++placed;
  }
}

void CollectableLayer::EnableLayer() {
  open = true;
  for (const auto& ref : collectables) {
    if (Collectable* piece = ref.Get()) piece->Activate();
  }
}

void CollectableLayer::EnableCollectables(bool enable) {
  for (const auto& ref : collectables) {
    if (Collectable* piece = ref.Get()) piece->GetObject().SetActive(enable);
  }
}

void CollectableLayer::Collected() {
  ++pickableHolderCollected;
  if (cleared || pickableHolderCollected < PieceCount()) return;
  cleared = true;
  if (GameManager* manager = GameManager::Instance()) manager->EnableNextLayer();
}

}  // namespace game
