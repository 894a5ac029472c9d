/*
 * Runs a diamond from its broken piece to the payout. Collect starts a tween on the height, and
 * the tween's completion calls Collected, which hides the look, plays the effects and adds the
 * money. The collecting flag is set once and not cleared, so a diamond serves for one payout.
 */
#include "game/collection/Diamond.h"

#include "game/collection/DiamondSettings.h"
#include "game/core/Inventory.h"
#include "game/effects/IAudio.h"
#include "platform/assets/ValidationReport.h"
#include "platform/events/Delegate.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Tween.h"

namespace game {

void Diamond::Describe(platform::TypeBuilder<Diamond>& t) {
  t.Field("inventory", &Diamond::inventory)
      .Field("settings", &Diamond::settings)
      .Field("collectedParticle", &Diamond::collectedParticle)
      .Validate(&Diamond::ValidateFields);
}

void Diamond::ValidateFields(platform::ValidationReport& report) const {
  if (!inventory) report.Error("inventory", "is not set: the diamond could not pay its money");
  if (!settings) report.Error("settings", "is not set: the diamond has no jump");
}

void Diamond::Collect() {
  if (collecting) return;
  collecting = true;
  // Without settings there is no jump to wait for, so the payout happens at once.
  if (!settings) {
    Collected();
    return;
  }
  platform::Transform& t = GetTransform();
  // The target is a world height fixed now: from y = 1 with the default height of 2, the diamond
  // rises to y = 3.
  platform::Tween::MoveY(t, t.Position().y + settings->animationHeight, settings->animationDuration)
      .SetEase(settings->animationType)
      .OnComplete(platform::Delegate<>::Bind<&Diamond::Collected>(this));
}

void Diamond::Collected() {
  // Only the look goes off; the object stays, so its sound can still play.
  if (auto* renderer = GetComponent<platform::MeshRenderer>()) renderer->SetEnabled(false);
  if (platform::ParticleSystem* particle = collectedParticle.Get()) particle->Play();
  // Saturating: a balance at the top must not wrap round to nothing.
  if (inventory) inventory->AddMoney(1);
  if (auto* audio = GetComponent<IAudio>()) audio->Play();
}

}  // namespace game
