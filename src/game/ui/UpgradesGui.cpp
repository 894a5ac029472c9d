/*
 * Connects the upgrade handler's events and the inventory's balance to the three upgrade buttons
 * and to the scale of the panel's root object. OnCreate makes the subscriptions, and from then on
 * each reaction reads level, price and money afresh, so no copy of them is kept here that could go
 * stale. What does change during play is the open flag and the running scale animation:
 * OnFirstFrame resets both, and UpgradeGui moves them together.
 */
#include "game/ui/UpgradesGui.h"

#include "game/core/Inventory.h"
#include "game/core/UpgradeHandler.h"
#include "game/effects/IAudio.h"
#include "game/ui/UpgradeButton.h"
#include "platform/assets/ValidationReport.h"
#include "platform/render/ValueText.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void UpgradesGui::Describe(platform::TypeBuilder<UpgradesGui>& t) {
  // ValidateFields reports problems under these same quoted names, so a rename has to be made in
  // both places.
  t.Field("upgrades", &UpgradesGui::upgrades)
      .Field("inventory", &UpgradesGui::inventory)
      .Field("upgradeGui", &UpgradesGui::upgradeGui)
      .Field("animationDuration", &UpgradesGui::animationDuration)
      .Field("animationFlow", &UpgradesGui::animationFlow)
      .Field("speedButton", &UpgradesGui::speedButton)
      .Field("powerButton", &UpgradesGui::powerButton)
      .Field("capacityButton", &UpgradesGui::capacityButton)
      .Validate(&UpgradesGui::ValidateFields);
}

void UpgradesGui::ValidateFields(platform::ValidationReport& report) const {
  if (!upgrades) report.Error("upgrades", "must be set: the panel has no prices, levels or zone to follow");
  if (!inventory) report.Error("inventory", "must be set: the panel cannot tell what the balance covers");
  if (!upgradeGui) report.Error("upgradeGui", "must be set: the panel has nothing to open and close");
  if (animationDuration < 0) {
    report.Error("animationDuration", "must be at least 0, is " + platform::ValueText(animationDuration));
  }
  if (!speedButton) report.Warning("speedButton", "is not set: speed cannot be bought from the panel");
  if (!powerButton) report.Warning("powerButton", "is not set: power cannot be bought from the panel");
  if (!capacityButton) report.Warning("capacityButton", "is not set: capacity cannot be bought from the panel");
}

void UpgradesGui::OnCreate() {
  upgradeSound = GetComponent<IAudio>();
  if (upgrades) {
    ListenWhileEnabled<&UpgradesGui::UpgradeGui>(upgrades->UpgradeZoneEntered);
    // Each upgrade event calls its button's refresh, then the recolouring, then the sound.
    ListenWhileEnabled<&UpgradesGui::SpeedUpgraded>(upgrades->SpeedUpgraded);
    ListenWhileEnabled<&UpgradesGui::PowerUpgraded>(upgrades->PowerUpgraded);
    ListenWhileEnabled<&UpgradesGui::CapacityUpgraded>(upgrades->CapacityUpgraded);
    ListenWhileEnabled<&UpgradesGui::AvailableUpgrades>(upgrades->SpeedUpgraded);
    ListenWhileEnabled<&UpgradesGui::AvailableUpgrades>(upgrades->PowerUpgraded);
    ListenWhileEnabled<&UpgradesGui::AvailableUpgrades>(upgrades->CapacityUpgraded);
    ListenWhileEnabled<&UpgradesGui::PlayUpgradeSound>(upgrades->SpeedUpgraded);
    ListenWhileEnabled<&UpgradesGui::PlayUpgradeSound>(upgrades->PowerUpgraded);
    ListenWhileEnabled<&UpgradesGui::PlayUpgradeSound>(upgrades->CapacityUpgraded);
  }
  // Money picked up while the panel is open would otherwise leave a button looking unaffordable
  // that a click would buy.
  if (inventory) ListenWhileEnabled<&UpgradesGui::AvailableUpgrades>(inventory->MoneyChanged);
}

// The flag is reset together with the scale, so that the next UpgradeGui(true) is not taken for a
// repeat and dropped. The animation is killed before the scale is set, or it would go on writing
// over the 0.
void UpgradesGui::OnFirstFrame() {
  guiEnabled = false;
  scaling_.Kill();
  if (platform::SceneObject* root = upgradeGui.Get()) root->GetTransform().SetLocalScale(platform::Vec3(0, 0, 0));
}

void UpgradesGui::UpgradeGui(bool enable) {
  if (enable == guiEnabled) return;
  guiEnabled = enable;
  // While the component is disabled its subscriptions are silent, so levels and money may have
  // moved on unseen; opening brings all three buttons up to date before they come into view.
  if (enable) {
    SpeedUpgraded();
    PowerUpgraded();
    CapacityUpgraded();
    AvailableUpgrades();
  }
  // The newer toggle decides: the running animation stops where it is and the new one goes on
  // from that scale.
  scaling_.Kill();
  if (platform::SceneObject* root = upgradeGui.Get()) {
    // Closed again at scale 0.4 on the way up, the panel runs from 0.4 to 0, and still takes the
    // whole animationDuration for that shorter way.
    const platform::Vec3 target = enable ? platform::Vec3(1, 1, 1) : platform::Vec3(0, 0, 0);
    scaling_ = platform::Tween::Scale(root->GetTransform(), target, animationDuration).SetEase(animationFlow);
  }
}

// The level already reached also selects the next price: at level 2 the button gets 2 and
// GetCost(2), the price of going to level 3. A null button is allowed, since validation only warns
// about a missing one.
void UpgradesGui::Refresh(UpgradeButton* button, int level) {
  if (button && upgrades) button->Upgraded(level, upgrades->GetCost(level));
}

void UpgradesGui::SpeedUpgraded() {
  if (upgrades) Refresh(speedButton.Get(), upgrades->SpeedUpgradeLevel());
}

void UpgradesGui::PowerUpgraded() {
  if (upgrades) Refresh(powerButton.Get(), upgrades->PowerUpgradeLevel());
}

void UpgradesGui::CapacityUpgraded() {
  if (upgrades) Refresh(capacityButton.Get(), upgrades->CapacityUpgradeLevel());
}

// Prices are looked up by the current level, just as in Refresh, so a button's colour and its
// price agree. At a price of 50, a balance of 50 passes and 49 does not.
void UpgradesGui::AvailableUpgrades() {
  if (!upgrades || !inventory) return;
  if (UpgradeButton* b = speedButton.Get()) {
    b->UpgradeAvailable(inventory->Money() >= upgrades->GetCost(upgrades->SpeedUpgradeLevel()));
  }
  if (UpgradeButton* b = powerButton.Get()) {
    b->UpgradeAvailable(inventory->Money() >= upgrades->GetCost(upgrades->PowerUpgradeLevel()));
  }
  if (UpgradeButton* b = capacityButton.Get()) {
    b->UpgradeAvailable(inventory->Money() >= upgrades->GetCost(upgrades->CapacityUpgradeLevel()));
  }
}

void UpgradesGui::PlayUpgradeSound() {
  if (IAudio* sound = upgradeSound.Get()) sound->Play();
}

}  // namespace game
