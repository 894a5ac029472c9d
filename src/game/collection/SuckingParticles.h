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

// The suction effect at the vehicle's mouth: it plays while the load has room left and stops once
// it is full, as the load changes and as capacity upgrades make room.
// Until the first change the particles follow their own start-up setting.
class SuckingParticles : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<SuckingParticles>& t);

  // Takes the particle system of the own object.
  void OnCreate() override;
  // Listens to the load and to capacity upgrades from now on (without acting yet).
  void OnEnable() override;
  // Stops listening.
  void OnDisable() override;

 private:
  // Stops the particles on a full load, plays them while there is room (only on a change of state).
  void CheckParticles();
  // Without both assets the effect would never follow the load.
  void ValidateFields(platform::ValidationReport& report) const;

  UpgradeHandler* upgrades = nullptr;
  Inventory* inventory = nullptr;
  platform::Ref<platform::ParticleSystem> suckingParticles;
};

}  // namespace game
