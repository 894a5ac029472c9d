/*
 * Produces money bundles onto a grid of places and reuses them from a pool. ProduceMoney picks a
 * place, finds a switched-off bundle or has NewMoney copy one, links the two and starts the bundle
 * on its way. The bundle later reports its collection through Collected, and ClearMoneyPlace then
 * frees the place. Populated is the only link between a place and its bundle, so the place list
 * and the pool grow independently.
 */
#include "game/production/MoneyProduction.h"

#include <string>

#include "game/production/GoodsPool.h"
#include "game/production/Money.h"
#include "game/production/PlaceGrid.h"
#include "platform/assets/ValidationReport.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/tween/Ease.h"

namespace game {

void MoneyProduction::Describe(platform::TypeBuilder<MoneyProduction>& t) {
  t.Field("money", &MoneyProduction::money)
      .Field("centerOffset", &MoneyProduction::centerOffset)
      .Field("offset", &MoneyProduction::offset)
      .Field("moneyLayout", &MoneyProduction::moneyLayout)
      .Field("startProductionPoint", &MoneyProduction::startProductionPoint)
      .Field("endOfProductionLine", &MoneyProduction::endOfProductionLine)
      .Field("productionDuration", &MoneyProduction::productionDuration)
      .Field("prewarmCount", &MoneyProduction::prewarmCount)
      .Validate(&MoneyProduction::ValidateFields);
}

void MoneyProduction::ValidateFields(platform::ValidationReport& report) const {
  if (!money) {
    report.Error("money", "is not set: the pile could make no bundles");
  } else if (!money.prototype->GetComponent<Money>()) {
    // Checked only when a template is set, because the test reads through its prototype.
    report.Error("money", "template \"" + money.name + "\" has no Money: its copies could not be collected");
  }
  if (moneyLayout.x < 1 || moneyLayout.y < 1) {
    report.Error("moneyLayout", "must be at least 1 in both parts, is (" + std::to_string(moneyLayout.x) + ", " +
                                    std::to_string(moneyLayout.y) + "): the places could not be laid out");
  }
  if (!startProductionPoint) report.Error("startProductionPoint", "is not set: bundles would have nowhere to start");
  if (!endOfProductionLine) report.Error("endOfProductionLine", "is not set: bundles would have no way to their place");
  if (prewarmCount < 0) {
    report.Error("prewarmCount", "must not be negative, is " + std::to_string(prewarmCount) +
                                     ": it is how many bundles the pile makes before play");
  }
}

void MoneyProduction::OnFirstFrame() {
  GoodsPool::Prewarm(moneyPool, moneyPlaces, prewarmCount, [this] { return NewMoney(); });
}

void MoneyProduction::ProduceMoney(int multiplayer) {
  // Kept as an index, not a reference, because a new place may move the list's elements. If no
  // bundle can be had below, the place stays unreserved and the next call finds it again.
  const int placeIndex = GetMoneyPlace();
  Money* bundle = GetMoney();
  if (!bundle) return;  // nothing to put there: the place stays free
  MoneyPlace& place = moneyPlaces[static_cast<std::size_t>(placeIndex)];
  place.Populated = bundle;  // reserved before the bundle arrives
  bundle->ValueMultiplayer = multiplayer;

  platform::SceneObject& object = bundle->GetObject();
  // A pooled bundle is switched off and must be woken; a fresh copy may be active already.
  if (!object.ActiveInHierarchy()) object.SetActive(true);
  platform::Transform& t = bundle->GetTransform();
  const platform::Vec3 start = startProductionPoint ? startProductionPoint->Position() : GetTransform().Position();
  // Without an end point the line ends where it starts, so the first leg stands still and the
  // second goes straight to the place.
  const platform::Vec3 lineEnd = endOfProductionLine ? endOfProductionLine->Position() : start;
  t.SetRotation(GetTransform().Rotation());
  t.SetPosition(start);
  // Each leg gets half the time: a productionDuration of 1 gives 0.5 to the line's end and 0.5 on
  // to the place.
  bundle->Travel().Start(*bundle, t, lineEnd, place.Position, productionDuration * 0.5f, platform::Ease::Unset);
}

Money* MoneyProduction::GetMoney() {
  for (const platform::Ref<Money>& pooled : moneyPool) {
    Money* m = pooled.Get();  // a bundle destroyed by someone else is simply gone
    if (m && !m->GetObject().ActiveInHierarchy()) return m;
  }
  return NewMoney();
}

Money* MoneyProduction::NewMoney() {
  if (!money) return nullptr;
  const platform::Vec3 start = startProductionPoint ? startProductionPoint->Position() : GetTransform().Position();
  platform::SceneObject* copy =
      platform::World::Current().Instantiate(money, start, GetTransform().Rotation(), &GetTransform());
  Money* bundle = copy ? copy->GetComponent<Money>() : nullptr;
  if (!bundle) {
    // A template without Money would make a bundle nobody can collect.
    if (copy) platform::Destroy(copy);
    return nullptr;
  }
  // Subscribed here and not in GetMoney, because a reused bundle passes through GetMoney again and
  // would gather one more subscription each time.
  bundle->Collected.Add<&MoneyProduction::ClearMoneyPlace>(this);
  moneyPool.emplace_back(bundle);
  return bundle;
}

MoneyPlace MoneyProduction::GenerateNewPlace(int index) const {
  // The offsets are added along the world axes, without the pile's rotation, and the sum is
  // stored: moving the pile later shifts only places made after that. With layout (2, 2), index 5
  // is column 1, row 0, layer 1.
  return MoneyPlace(GetTransform().Position() + centerOffset + PlaceGrid::OffsetOf(index, moneyLayout, offset));
}

int MoneyProduction::GetMoneyPlace() {
  return PlaceGrid::Take(
      moneyPlaces, [](const MoneyPlace& p) { return !p.Populated; },
      [this](int index) { return GenerateNewPlace(index); });
}

// Runs while the bundle is still switched on, since Money raises Collected before it deactivates
// itself; the place is therefore free before GetMoney can pick the bundle again. The search stops
// at the first match, as a bundle holds one place at a time.
void MoneyProduction::ClearMoneyPlace(Money& bundle) {
  for (MoneyPlace& place : moneyPlaces) {
    if (place.Populated == &bundle) {
      place.Populated = nullptr;
      return;
    }
  }
}

}  // namespace game
