#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace platform {
class Collider;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class UpgradeHandler;

// The upgrade zone's trigger volume. When the vehicle (a collider with the designer's tag whose
// object carries the Unloader) drives in or out, it raises the upgrade handler's
// UpgradeZoneEntered with true or false; the upgrade panel opens and closes on that.
class UpgradeTrigger : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<UpgradeTrigger>& t);

  // The vehicle entered: UpgradeZoneEntered(true). Other colliders are ignored.
  void OnTriggerEnter(platform::Collider& other) override;
  // The vehicle left: UpgradeZoneEntered(false), whether or not anything opened on the way in.
  void OnTriggerExit(platform::Collider& other) override;

 private:
  // Only the vehicle opens the zone: the right tag and an Unloader on the collider's object.
  bool IsVehicle(const platform::Collider& other) const;
  // Without the handler or a tag the zone could never open the panel.
  void ValidateFields(platform::ValidationReport& report) const;

  std::string upgradeTriggerTag;
  UpgradeHandler* upgrade = nullptr;
};

}  // namespace game
