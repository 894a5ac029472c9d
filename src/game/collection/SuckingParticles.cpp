#include "game/collection/SuckingParticles.h"

#include "game/core/Inventory.h"
#include "game/core/UpgradeHandler.h"
#include "platform/assets/ValidationReport.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void SuckingParticles::Describe(platform::TypeBuilder<SuckingParticles>& t) {
  t.Field("upgrades", &SuckingParticles::upgrades)
      .Field("inventory", &SuckingParticles::inventory)
      .Validate(&SuckingParticles::ValidateFields);
}

void SuckingParticles::ValidateFields(platform::ValidationReport& report) const {
  if (!upgrades) report.Error("upgrades", "is not set: capacity upgrades would not restart the suction effect");
  if (!inventory) report.Error("inventory", "is not set: the suction effect would never follow the load");
}

void SuckingParticles::OnCreate() { suckingParticles = GetComponent<platform::ParticleSystem>(); }

void SuckingParticles::OnEnable() {
  if (inventory) inventory->CollectedChanged.Add<&SuckingParticles::CheckParticles>(this);
  if (upgrades) upgrades->CapacityUpgraded.Add<&SuckingParticles::CheckParticles>(this);
}

void SuckingParticles::OnDisable() {
  if (inventory) inventory->CollectedChanged.Remove<&SuckingParticles::CheckParticles>(this);
  if (upgrades) upgrades->CapacityUpgraded.Remove<&SuckingParticles::CheckParticles>(this);
}

void SuckingParticles::CheckParticles() {
  platform::ParticleSystem* p = suckingParticles.Get();
  if (!p || !inventory) return;
  const bool full = inventory->Collected() >= inventory->Capacity();
  if (full && p->IsPlaying()) {
    p->Stop();
  } else if (!full && !p->IsPlaying()) {
    p->Play();
  }
}

}  // namespace game
