/*
 * Switches a particle system by comparing the collected load with the capacity. Changes in either
 * lead to the same CheckParticles, which reads both values afresh, so it doesn't matter which
 * event came first. The derived effect picks the side of full on which it plays.
 */
#include "game/collection/LoadParticles.h"

#include <string>

#include "game/core/Inventory.h"
#include "game/core/UpgradeHandler.h"
#include "platform/assets/ValidationReport.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void LoadParticles::Describe(platform::TypeBuilder<LoadParticles>& t) {
  t.Field("upgrades", &LoadParticles::upgrades)
      .Field("inventory", &LoadParticles::inventory)
      .Validate(&LoadParticles::ValidateFields);
}

void LoadParticles::ValidateFields(platform::ValidationReport& report) const {
  const std::string effect = effect_;
  if (!upgrades) {
    // Extra capacity ends the full state, so it stops an effect that plays when full and restarts
    // one that plays while there is room.
    report.Error("upgrades", "is not set: capacity upgrades would not " +
                                 std::string(playsWhenFull_ ? "stop" : "restart") + " the " + effect);
  }
  if (!inventory) report.Error("inventory", "is not set: the " + effect + " would never follow the load");
}

void LoadParticles::OnCreate() {
  particles_ = GetComponent<platform::ParticleSystem>();
  if (inventory) ListenWhileEnabled<&LoadParticles::CheckParticles>(inventory->CollectedChanged);
  if (upgrades) ListenWhileEnabled<&LoadParticles::CheckParticles>(upgrades->CapacityUpgraded);
}

void LoadParticles::CheckParticles() {
  platform::ParticleSystem* p = particles_.Get();
  if (!p || !inventory) return;
  // With 10 collected of 10 the load is full: an effect with playsWhenFull_ true plays, the other
  // stops. Raising the capacity to 20 swaps them.
  const bool play = (inventory->Collected() >= inventory->Capacity()) == playsWhenFull_;
  if (play && !p->IsPlaying()) {
    p->Play();
  } else if (!play && p->IsPlaying()) {
    p->Stop();
  }
}

}  // namespace game
