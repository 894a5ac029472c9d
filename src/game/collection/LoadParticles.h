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

// A particle effect that follows whether the load is full: it plays on one side of full and stops
// on the other, as the load changes and as capacity upgrades make room, acting only on a change of
// state. Until the first change the particles follow their own start-up setting. Only the derived
// effects (CapacityFullParticles, SuckingParticles) are placed in scenes.
class LoadParticles : public platform::Component {
 public:
  // Describes the designer-set fields shared by both effects: upgrades, inventory.
  static void Describe(platform::TypeBuilder<LoadParticles>& t);

  // Takes the particle system of the own object and listens to the load and to capacity upgrades
  // while enabled (without acting yet).
  void OnCreate() override;

 protected:
  // An effect that plays while the load is full (else while it has room), named in messages.
  LoadParticles(bool playsWhenFull, const char* effect) : playsWhenFull_(playsWhenFull), effect_(effect) {}

 private:
  // Plays or stops the particles for the load as it is now (only on a change of state).
  void CheckParticles();
  // Without both assets the effect would never follow the load.
  void ValidateFields(platform::ValidationReport& report) const;

  UpgradeHandler* upgrades = nullptr;
  Inventory* inventory = nullptr;
  platform::Ref<platform::ParticleSystem> particles_;
  bool playsWhenFull_;
  const char* effect_;
};

}  // namespace game
