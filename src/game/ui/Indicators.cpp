/*
 * Turns announcements from the inventory, the upgrade handler and the vehicle's stack into
 * switching guide lines on and off. OnCreate ties each event to one handler, and the handlers pass
 * their decision to Show, which does the switching. No flags are kept here: whether a line is
 * shown is read from its object. Switching an indicator on also runs its own OnEnable, which moves
 * the line's start to the source.
 */
#include "game/ui/Indicators.h"

#include <algorithm>

#include "game/core/Inventory.h"
#include "game/core/UpgradeHandler.h"
#include "game/production/Loader.h"
#include "game/ui/Indicator.h"
#include "platform/assets/ValidationReport.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

namespace {

// Shows or hides the indicator's object, touching it only when its state differs.
void Show(Indicator* indicator, bool shown) {
  // A line that is not set is simply skipped, so the handlers can pass on what Get returns without
  // checking it.
  if (!indicator) return;
  platform::SceneObject& o = indicator->GetObject();
  if (o.ActiveInHierarchy() != shown) o.SetActive(shown);
}

}  // namespace

void Indicators::Describe(platform::TypeBuilder<Indicators>& t) {
  t.Field("inventory", &Indicators::inventory)
      .Field("upgrades", &Indicators::upgrades)
      .Field("loader", &Indicators::loader)
      .Field("unloadIndicator", &Indicators::unloadIndicator)
      .Field("buildIndicator", &Indicators::buildIndicator)
      .Field("upgradeIndicator", &Indicators::upgradeIndicator)
      .Validate(&Indicators::ValidateFields);
}

void Indicators::ValidateFields(platform::ValidationReport& report) const {
  if (!inventory) report.Error("inventory", "must be set: the load and the money cannot be followed");
  if (!upgrades) report.Error("upgrades", "must be set: the upgrade prices and the zone cannot be followed");
  if (!loader) report.Error("loader", "must be set: the vehicle's bricks cannot be followed");
  if (!unloadIndicator) report.Warning("unloadIndicator", "is not set: a full load is never pointed out");
  if (!buildIndicator) report.Warning("buildIndicator", "is not set: the way to the bridge is never pointed out");
  if (!upgradeIndicator) report.Warning("upgradeIndicator", "is not set: affordable upgrades are never pointed out");
}

void Indicators::OnCreate() {
  // Each source is checked by itself, so a missing one costs only its own events. The sources are
  // looked up once, here; one assigned later would not be followed.
  if (inventory) {
    ListenWhileEnabled<&Indicators::UnloadIndicator>(inventory->CollectedChanged);
    ListenWhileEnabled<&Indicators::ActivateUpgrade>(inventory->MoneyChanged);
  }
  if (upgrades) ListenWhileEnabled<&Indicators::DeactivateUpgrade>(upgrades->UpgradeZoneEntered);
  if (Loader* stack = loader.Get()) {
    ListenWhileEnabled<&Indicators::ActivateBuild>(stack->Collected);
    ListenWhileEnabled<&Indicators::DeactivateBuild>(stack->Unload);
  }
}

void Indicators::UnloadIndicator() {
  if (!inventory) return;
  // With a capacity of 10, a load of 10 shows the line and a load of 9 hides it again.
  Show(unloadIndicator.Get(), inventory->Collected() >= inventory->Capacity());
}

void Indicators::ActivateUpgrade() {
  if (!inventory || !upgrades) return;
  Indicator* line = upgradeIndicator.Get();
  // A line already on display needs no price lookup, and this handler has no case in which it
  // would hide it.
  if (!line || line->GetObject().ActiveInHierarchy()) return;
  // A purchase announces the lower balance before its level rises, so these are the prices from
  // before the purchase; leaving the zone hides the line again.
  const int cheapest =
      std::min({upgrades->GetCost(upgrades->CapacityUpgradeLevel()), upgrades->GetCost(upgrades->PowerUpgradeLevel()),
                upgrades->GetCost(upgrades->SpeedUpgradeLevel())});
  // With next prices of 50, 30 and 40 the cheapest is 30, so a balance of 30 shows the line and 29
  // leaves it hidden.
  if (inventory->Money() >= cheapest) Show(line, true);
}

void Indicators::DeactivateUpgrade(bool enter) {
  (void)enter;  // entering and leaving the zone both end the guide
  Show(upgradeIndicator.Get(), false);
}

void Indicators::ActivateBuild() { Show(buildIndicator.Get(), true); }

void Indicators::DeactivateBuild() { Show(buildIndicator.Get(), false); }

}  // namespace game
