/*
 * Moves bricks from a pool onto numbered places. Produce finds a free place, finds or copies a
 * brick, writes the brick into the place and only then starts it moving. ProductPlaces and
 * ProductPool are the shared state: a place is free while its Populated is empty, and a brick can
 * be taken again once its object is switched off. The two are released separately, since
 * ClearProductPlace empties the place but leaves the brick's object as it is.
 */
#include "game/production/Production.h"

#include <string>

#include "game/production/GoodsPool.h"
#include "game/production/PlaceGrid.h"
#include "game/production/Product.h"
#include "platform/assets/ValidationReport.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/tween/Ease.h"

namespace game {

void Production::Describe(platform::TypeBuilder<Production>& t) {
  t.Field("product", &Production::product)
      .Field("centerOffset", &Production::centerOffset)
      .Field("offset", &Production::offset)
      .Field("rotation", &Production::rotation)
      .Field("moneyLayout", &Production::moneyLayout)
      .Field("startProductionPoint", &Production::startProductionPoint)
      .Field("endOfProductionLine", &Production::endOfProductionLine)
      .Field("productionDuration", &Production::productionDuration)
      .Field("prewarmCount", &Production::prewarmCount)
      .Validate(&Production::ValidateFields);
}

void Production::ValidateFields(platform::ValidationReport& report) const {
  if (!product) {
    report.Error("product", "is not set: the yard could make no bricks");
  } else if (!product.prototype->GetComponent<Product>()) {
    report.Error("product", "template \"" + product.name + "\" has no Product: its copies could not be collected");
  }
  // The default of (0, 0) fails here, so a layout has to be given; (1, 1) is the smallest that
  // passes.
  if (moneyLayout.x < 1 || moneyLayout.y < 1) {
    report.Error("moneyLayout", "must be at least 1 in both parts, is (" + std::to_string(moneyLayout.x) + ", " +
                                    std::to_string(moneyLayout.y) + "): the places could not be laid out");
  }
  if (!startProductionPoint) report.Error("startProductionPoint", "is not set: bricks would have nowhere to start");
  if (!endOfProductionLine) report.Error("endOfProductionLine", "is not set: bricks would have no way to their place");
  if (prewarmCount < 0) {
    report.Error("prewarmCount", "must not be negative, is " + std::to_string(prewarmCount) +
                                     ": it is how many bricks the yard makes before play");
  }
}

void Production::OnFirstFrame() {
  GoodsPool::Prewarm(ProductPool, ProductPlaces, prewarmCount, [this] { return NewProduct(); });
}

void Production::Produce() {
  const int placeIndex = GetProductPlace();
  Product* brick = GetProduct();
  if (!brick) return;  // nothing to put there: the place stays free
  ProductPlace& place = ProductPlaces[static_cast<std::size_t>(placeIndex)];
  place.Populated = brick;  // reserved before the brick arrives

  platform::SceneObject& object = brick->GetObject();
  // Activation switches the brick's collider back on and gives it the current layer colour.
  if (!object.ActiveInHierarchy()) object.SetActive(true);
  platform::Transform& t = brick->GetTransform();
  const platform::Vec3 start = startProductionPoint ? startProductionPoint->Position() : GetTransform().Position();
  const platform::Vec3 lineEnd = endOfProductionLine ? endOfProductionLine->Position() : start;
  t.SetRotation(platform::math::Euler(rotation));
  t.SetPosition(start);
  // The trip has two stretches, start to line end and line end to place, and the call gets half of
  // productionDuration: 0.5 with the default of 1.
  brick->Travel().Start(*brick, t, lineEnd, place.Position, productionDuration * 0.5f, platform::Ease::Linear);
}

void Production::ClearProductPlace(Product& brick) {
  for (ProductPlace& place : ProductPlaces) {
    if (place.Populated == &brick) {
      // Only the mark is removed. The place keeps its index and position, so a later brick can
      // take the gap.
      place.Populated = nullptr;
      return;
    }
  }
}

Product* Production::GetProduct() {
  // The scan runs in the order the bricks were made, and entries of destroyed bricks are passed
  // over, not erased.
  for (const platform::Ref<Product>& pooled : ProductPool) {
    Product* p = pooled.Get();  // a brick destroyed by someone else is simply gone
    if (p && !p->GetObject().ActiveInHierarchy()) return p;
  }
  return NewProduct();
}

Product* Production::NewProduct() {
  if (!product) return nullptr;
  const platform::Vec3 start = startProductionPoint ? startProductionPoint->Position() : GetTransform().Position();
  platform::SceneObject* copy =
      platform::World::Current().Instantiate(product, start, platform::math::Euler(rotation), &GetTransform());
  Product* brick = copy ? copy->GetComponent<Product>() : nullptr;
  if (!brick) {
    // A template without a Product would make a brick nobody can collect.
    if (copy) platform::Destroy(copy);
    return nullptr;
  }
  // Init comes before the pool entry, so a brick that GetProduct finds in the pool has already
  // been set up with this yard.
  brick->Init(*this);
  ProductPool.emplace_back(brick);
  return brick;
}

ProductPlace Production::GenerateNewPlace(int index) const {
  // Plain addition in world axes, so the yard's own rotation does not turn the grid. With the yard
  // at (10, 0, 0) and centerOffset (1, 0, 2), the grid offsets count from (11, 0, 2). Places
  // already made stay where they are if the yard moves.
  return ProductPlace(GetTransform().Position() + centerOffset + PlaceGrid::OffsetOf(index, moneyLayout, offset));
}

int Production::GetProductPlace() {
  return PlaceGrid::Take(
      ProductPlaces, [](const ProductPlace& p) { return !p.Populated; },
      [this](int index) { return GenerateNewPlace(index); });
}

}  // namespace game
