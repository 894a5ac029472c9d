/*
 * Turns trigger enter and exit calls into UpgradeZoneEntered events on the upgrade handler. Both
 * directions use the same IsVehicle test and nothing is remembered between them, so each matching
 * collider raises its own event.
 */
#include "game/upgrades/UpgradeTrigger.h"

#include "game/core/UpgradeHandler.h"
#include "game/production/Unloader.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void UpgradeTrigger::Describe(platform::TypeBuilder<UpgradeTrigger>& t) {
  t.Field("upgradeTriggerTag", &UpgradeTrigger::upgradeTriggerTag)
      .Field("upgrade", &UpgradeTrigger::upgrade)
      .Validate(&UpgradeTrigger::ValidateFields);
}

void UpgradeTrigger::ValidateFields(platform::ValidationReport& report) const {
  if (upgradeTriggerTag.empty()) report.Error("upgradeTriggerTag", "is empty: the vehicle could never open the zone");
  if (!upgrade) report.Error("upgrade", "is not set: the zone could never open the upgrade panel");
}

bool UpgradeTrigger::IsVehicle(const platform::Collider& other) const {
  const platform::SceneObject& entering = other.GetObject();
  // Both conditions are checked on the collider's own object, so that object itself must carry the
  // tag and the Unloader.
  return entering.CompareTag(upgradeTriggerTag) && entering.GetComponent<Unloader>() != nullptr;
}

void UpgradeTrigger::OnTriggerEnter(platform::Collider& other) {
  if (upgrade && IsVehicle(other)) upgrade->UpgradeZoneEntered.Raise(true);
}

void UpgradeTrigger::OnTriggerExit(platform::Collider& other) {
  // The same test as on entry keeps a passing object from closing the panel while the vehicle is
  // still inside.
  if (upgrade && IsVehicle(other)) upgrade->UpgradeZoneEntered.Raise(false);
}

}  // namespace game
