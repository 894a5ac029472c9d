/*
 * Starts and ends the draining of the vehicle's load into a brick yard as tagged colliders enter
 * and leave. The unloading flag ties the parts together: entry raises it and starts the Drain
 * task, the task asks for it as it runs, and either the exit or the task's closing callback lowers
 * it.
 */
#include "game/production/PickableUnloading.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/core/Inventory.h"
#include "game/production/DrainRate.h"
#include "game/production/Production.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/time/Time.h"

namespace game {

void PickableUnloading::Describe(platform::TypeBuilder<PickableUnloading>& t) {
  t.Field("inventory", &PickableUnloading::inventory)
      .Field("production", &PickableUnloading::production)
      .Field("productionDivider", &PickableUnloading::productionDivider)
      .Field("unloaderTag", &PickableUnloading::unloaderTag)
      .Validate(&PickableUnloading::ValidateFields);
}

void PickableUnloading::ValidateFields(platform::ValidationReport& report) const {
  if (!inventory) report.Error("inventory", "is not set: the station would have no load to drain");
  if (!production) report.Error("production", "is not set: the station would have no yard for its bricks");
  if (productionDivider < 1) {
    report.Error("productionDivider",
                 "must be at least 1, is " + std::to_string(productionDivider) + ": the load cannot be divided by it");
  }
}

void PickableUnloading::OnCreate() { unloading = false; }

void PickableUnloading::OnTriggerEnter(platform::Collider& other) {
  // Tagged colliders that enter while the flag is up are ignored, so a vehicle with several
  // colliders starts one task, not one for each.
  if (!other.GetObject().CompareTag(unloaderTag) || unloading) return;
  unloading = true;
  // A task of an earlier visit may not have had its next step yet (the vehicle left and came back
  // within one frame); it would see the flag raised again and drain alongside the new one.
  StopAllTasks();
  StartTask(Drain());
}

void PickableUnloading::OnTriggerExit(platform::Collider& other) {
  if (other.GetObject().CompareTag(unloaderTag)) unloading = false;
}

platform::FrameTask PickableUnloading::Drain() {
  // With no inventory or a load below 1 an empty task is returned, so no rate is worked out from
  // an empty load.
  if (!inventory || inventory->Collected() < 1) return {};
  unloading = true;
  // The rate is worked out once and handed over as a number, so it does not fall as the load
  // shrinks: 300 with a divider of 100 gives 3 per step throughout.
  return DrainRate::Drain(
      *inventory, DrainRate::ProductionPerFrame(inventory->Collected(), productionDivider),
      [this] { return unloading; },
      [this] {
        if (Production* p = production.Get()) p->Produce();
      },
      [this] { unloading = false; });
}

}  // namespace game
