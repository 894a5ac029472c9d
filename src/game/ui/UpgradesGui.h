#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {
class SceneObject;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class IAudio;
class Inventory;
class UpgradeButton;
class UpgradeHandler;

// The upgrade panel: scaled to nothing during play, it grows into view while the vehicle is in the
// upgrade zone and shrinks away when it leaves. Its three buttons show the next price and level of
// speed, power and capacity and whether the balance covers each price. The buttons' clicks go
// straight to the upgrade handler (wired in the level); the panel only reacts to what the handler
// announces: after a purchase it refreshes the bought button, recolours all three and plays its
// sound. It never changes levels or money itself, and does nothing in frames without news.
class UpgradesGui : public platform::Component {
 public:
  // Describes the designer-set fields: upgrades, inventory, upgradeGui, animationDuration,
  // animationFlow, speedButton, powerButton, capacityButton.
  static void Describe(platform::TypeBuilder<UpgradesGui>& t);

  // Takes the sound: the first component on the own object that offers IAudio (none: silent).
  // While enabled, follows the zone, the three upgrades (refresh, recolour, sound, in that order
  // for each) and the balance (recolour).
  void OnCreate() override;
  // Closed, at scale 0 at once.
  void OnFirstFrame() override;

  // Opens (true) or closes (false) the panel; the same state again does nothing. Opening
  // refreshes every button first. The panel grows to 1 or shrinks to 0 from wherever it is, over
  // animationDuration with animationFlow; a newer toggle takes over from a running one.
  void UpgradeGui(bool enable);
  // Refresh one button: the level of its upgrade and the price of the next one.
  void SpeedUpgraded();
  void PowerUpgraded();
  void CapacityUpgraded();
  // Colours the speed, power and capacity buttons, in that order, by whether the balance (read
  // afresh for each) is at least the price of the next level; a balance equal to it is enough.
  void AvailableUpgrades();
  // The upgrade sound, if the panel has one.
  void PlayUpgradeSound();

  // True while the panel is open (or growing open).
  bool GuiEnabled() const { return guiEnabled; }

 private:
  // A panel without its handler, balance or root cannot work; a missing button only loses that one.
  void ValidateFields(platform::ValidationReport& report) const;
  void Refresh(UpgradeButton* button, int level);

  UpgradeHandler* upgrades = nullptr;
  Inventory* inventory = nullptr;
  platform::Ref<platform::SceneObject> upgradeGui;
  bool guiEnabled = false;
  float animationDuration = 0.5f;  // seconds, to grow and to shrink
  platform::Ease animationFlow = platform::Ease::Unset;
  platform::Ref<UpgradeButton> speedButton;
  platform::Ref<UpgradeButton> powerButton;
  platform::Ref<UpgradeButton> capacityButton;
  platform::Ref<IAudio> upgradeSound;
  platform::Tween scaling_;  // the running grow or shrink
};

}  // namespace game
