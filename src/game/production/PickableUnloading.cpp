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
  if (!inventory || inventory->Collected() < 1) co_return;
  unloading = true;
  const int productionPerFrame = DrainRate::ProductionPerFrame(inventory->Collected(), productionDivider);
  for (;;) {
    if (!unloading || inventory->Collected() <= 0) {
      unloading = false;
      co_return;
    }
    if (Production* p = production.Get()) p->Produce();
    inventory->SetCollected(std::max(0, inventory->Collected() - productionPerFrame));
    // One step per frame: the step made when the vehicle drives in comes before this frame's end,
    // so the next one waits for the end of the frame after.
    co_await delay.AfterThisFrame();
  }
}

}  // namespace game
