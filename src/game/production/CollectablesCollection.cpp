/*
 * Turns the inventory's load into money bundles while the tagged vehicle is inside. Entry starts
 * Drain, which fixes the step size and lets DrainRate::Drain alternate between a bundle on the
 * pile and a cut in the load. The unloading flag is that loop's go-on condition: Drain raises it,
 * and exit or the loop's own end clears it.
 */
#include "game/production/CollectablesCollection.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/core/Inventory.h"
#include "game/production/DrainRate.h"
#include "game/production/MoneyProduction.h"
#include "game/production/Unloader.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/time/Time.h"

namespace game {

void CollectablesCollection::Describe(platform::TypeBuilder<CollectablesCollection>& t) {
  t.Field("inventory", &CollectablesCollection::inventory)
      .Field("moneyProduction", &CollectablesCollection::moneyProduction)
      .Field("productionDivider", &CollectablesCollection::productionDivider)
      .Validate(&CollectablesCollection::ValidateFields);
}

void CollectablesCollection::ValidateFields(platform::ValidationReport& report) const {
  if (!inventory) report.Error("inventory", "is not set: the station would have no load to drain");
  if (!moneyProduction) report.Error("moneyProduction", "is not set: the station would have no pile for its money");
  if (productionDivider < 1) {
    report.Error("productionDivider",
                 "must be at least 1, is " + std::to_string(productionDivider) + ": the load cannot be divided by it");
  }
}

void CollectablesCollection::OnCreate() { unloading = false; }

void CollectablesCollection::OnTriggerEnter(platform::Collider& other) {
  platform::SceneObject& entering = other.GetObject();
  if (!entering.CompareTag(LOADER)) return;
  // Looked up afresh on every entry; a tagged object without an Unloader starts nothing.
  unloader = entering.GetComponent<Unloader>();
  if (unloader) StartTask(Drain());
}

void CollectablesCollection::OnTriggerExit(platform::Collider& other) {
  if (!other.GetObject().CompareTag(LOADER)) return;
  // Reset by hand, as stopping the task skips the callback that would clear it.
  unloading = false;
  StopAllTasks();
}

platform::FrameTask CollectablesCollection::Drain() {
  if (!inventory || inventory->Collected() < 1) return {};
  // Has to be set before the loop starts, which tests it ahead of its first step.
  unloading = true;
  // Read once, before the load shrinks, so all bundles of a visit share one multiplier. A load of
  // 950 with divider 100 gives 9.5, cut to 9: 105 steps leave 5 units for a 106th. A load of 40
  // gives 0, raised to 1.
  const int perStep = DrainRate::ProductionPerFrame(inventory->Collected(), productionDivider);
  return DrainRate::Drain(
      *inventory, perStep, [this] { return unloading; },
      [this, perStep] {
        if (MoneyProduction* pile = moneyProduction.Get()) pile->ProduceMoney(perStep);
      },
      [this] { unloading = false; });
}

}  // namespace game
