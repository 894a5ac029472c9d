#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class ParticleSystem;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Inventory;
class UpgradeHandler;

// The full-load effect: it plays while the load is at or above capacity and stops once there is room
// again, as the load changes and as capacity upgrades make room.
// Until the first change the particles follow their own start-up setting.
class CapacityFullParticles : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<CapacityFullParticles>& t);

  // Takes the particle system of the own object.
  void OnCreate() override;
  // Listens to the load and to capacity upgrades from now on (without acting yet).
  void OnEnable() override;
  // Stops listening.
  void OnDisable() override;

 private:
  // Plays the particles on a full load, stops them while there is room (only on a change of state).
  void CheckParticles();
  // Without both assets the effect would never follow the load.
  void ValidateFields(platform::ValidationReport& report) const;

  UpgradeHandler* upgrades = nullptr;
  Inventory* inventory = nullptr;
  platform::Ref<platform::ParticleSystem> fullParticles;
};

}  // namespace game
