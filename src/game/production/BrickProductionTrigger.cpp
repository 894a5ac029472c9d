/*
 * Turns the inventory's load into bricks while the tagged vehicle is inside the volume. Entry
 * finds the Unloader and starts ProduceBricks, which switches the effects on and leaves the
 * stepping to DrainRate::Drain. Each step calls back here for the sound and the brick, then takes
 * the units off the inventory. StopEffects is shared by both endings, the load running out and the
 * vehicle leaving.
 */
#include "game/production/BrickProductionTrigger.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/Inventory.h"
#include "game/effects/IAudio.h"
#include "game/production/DrainRate.h"
#include "game/production/Production.h"
#include "game/production/Unloader.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/time/Time.h"

namespace game {
namespace {
// The animator's bool parameter that shows the station sucking.
constexpr std::string_view kSucking = "sucking";
}  // namespace

void BrickProductionTrigger::Describe(platform::TypeBuilder<BrickProductionTrigger>& t) {
  t.Field("unloaderTag", &BrickProductionTrigger::unloaderTag)
      .Field("inventory", &BrickProductionTrigger::inventory)
      .Field("production", &BrickProductionTrigger::production)
      .Field("dirtNeededForBrick", &BrickProductionTrigger::dirtNeededForBrick)
      .Field("suckingParticles", &BrickProductionTrigger::suckingParticles)
      .Field("suckingAnimation", &BrickProductionTrigger::suckingAnimation)
      .Validate(&BrickProductionTrigger::ValidateFields);
}

void BrickProductionTrigger::ValidateFields(platform::ValidationReport& report) const {
  if (!inventory) report.Error("inventory", "is not set: the station would have no load to drain");
  if (!production) report.Error("production", "is not set: the station would have no yard for its bricks");
  if (dirtNeededForBrick < 1) {
    report.Error("dirtNeededForBrick",
                 "must be at least 1, is " + std::to_string(dirtNeededForBrick) + ": the load would never drain");
  }
}

void BrickProductionTrigger::OnCreate() {
  // Computed once, before the first SetBool on either the start or the stop path needs it.
  suckingHash = platform::Animator::StringToHash(kSucking);
  sound = GetComponent<IAudio>();
}

void BrickProductionTrigger::OnTriggerEnter(platform::Collider& other) {
  platform::SceneObject& entering = other.GetObject();
  if (!entering.CompareTag(unloaderTag)) return;
  if (!unloader) unloader = entering.GetComponent<Unloader>();
  if (unloader) StartTask(ProduceBricks());
}

void BrickProductionTrigger::OnTriggerExit(platform::Collider& other) {
  if (!other.GetObject().CompareTag(unloaderTag) || !unloader) return;
  // A stopped task does not run the drain's closing callback, so without this call the effects
  // would keep running after the vehicle has left.
  StopEffects();
  StopAllTasks();
}

// Each reference is tested on its own, so a station lacking particles or an animation still
// switches the rest off.
void BrickProductionTrigger::StopEffects() {
  if (Unloader* u = unloader.Get()) u->Unload(false);
  if (platform::ParticleSystem* p = suckingParticles.Get()) p->Stop();
  if (platform::Animator* a = suckingAnimation.Get()) a->SetBool(suckingHash, false);
}

// Not a coroutine itself: the checks and the effects run during the call, and only the returned
// Drain task spans frames. Its go-on condition is constantly true, so it ends when the load
// reaches 0 or the task is stopped.
platform::FrameTask BrickProductionTrigger::ProduceBricks() {
  // An empty load leaves before the effects are touched, so driving in with nothing shows no
  // sucking.
  if (!inventory || inventory->Collected() < 1 || !unloader) return {};
  if (platform::ParticleSystem* p = suckingParticles.Get()) p->Play();
  if (platform::Animator* a = suckingAnimation.Get()) a->SetBool(suckingHash, true);
  unloader->Unload(true);
  // A brick for every dirtNeededForBrick units, the last one from whatever is left.
  return DrainRate::Drain(
      *inventory, std::max(1, dirtNeededForBrick), [] { return true; },
      [this] {
        // Runs before the units are taken: a load of 25 at 10 per brick makes bricks at 25, 15 and
        // 5, three in all.
        if (IAudio* s = sound.Get()) s->Play();
        if (Production* p = production.Get()) p->Produce();
      },
      [this] { StopEffects(); });
}

}  // namespace game
