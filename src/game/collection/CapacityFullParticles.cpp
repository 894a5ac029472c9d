#include "game/collection/CapacityFullParticles.h"

#include "game/core/Inventory.h"
#include "game/core/UpgradeHandler.h"
#include "platform/assets/ValidationReport.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void CapacityFullParticles::Describe(platform::TypeBuilder<CapacityFullParticles>& t) {
  t.Field("upgrades", &CapacityFullParticles::upgrades)
      .Field("inventory", &CapacityFullParticles::inventory)
      .Validate(&CapacityFullParticles::ValidateFields);
}

void CapacityFullParticles::ValidateFields(platform::ValidationReport& report) const {
  if (!upgrades) report.Error("upgrades", "is not set: capacity upgrades would not stop the full-load effect");
  if (!inventory) report.Error("inventory", "is not set: the full-load effect would never follow the load");
}

void CapacityFullParticles::OnCreate() { fullParticles = GetComponent<platform::ParticleSystem>(); }

void CapacityFullParticles::OnEnable() {
  if (inventory) inventory->CollectedChanged.Add<&CapacityFullParticles::CheckParticles>(this);
  if (upgrades) upgrades->CapacityUpgraded.Add<&CapacityFullParticles::CheckParticles>(this);
}

void CapacityFullParticles::OnDisable() {
  if (inventory) inventory->CollectedChanged.Remove<&CapacityFullParticles::CheckParticles>(this);
  if (upgrades) upgrades->CapacityUpgraded.Remove<&CapacityFullParticles::CheckParticles>(this);
}

void CapacityFullParticles::CheckParticles() {
  platform::ParticleSystem* p = fullParticles.Get();
  if (!p || !inventory) return;
  const bool full = inventory->Collected() >= inventory->Capacity();
  if (full && !p->IsPlaying()) {
    p->Play();
  } else if (!full && p->IsPlaying()) {
    p->Stop();
  }
}

}  // namespace game
