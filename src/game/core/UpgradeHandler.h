#pragma once
#include <string_view>

#include "platform/events/Event.h"
#include "platform/scene/DataAsset.h"

namespace platform {
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Inventory;
class MovementSettings;

// The three vehicle upgrades: their levels, prices and purchases, and what each level does to the
// driving values and the load limit. One asset for the whole run; the levels are saved.
class UpgradeHandler : public platform::DataAsset {
 public:
  // Raised with true when the vehicle enters the upgrade zone and with false when it leaves.
  platform::Event<bool> UpgradeZoneEntered;
  // Raised after a level was bought; subscribers see the new level, values, locks and balance.
  platform::Event<> SpeedUpgraded;
  platform::Event<> PowerUpgraded;
  platform::Event<> CapacityUpgraded;

  // Save-store keys of the three levels.
  static constexpr std::string_view SPEED_UPGRADE = "Speed";
  static constexpr std::string_view CAPACITY_UPGRADE = "Capacity";
  static constexpr std::string_view POWER_UPGRADE = "Power";

  static void Describe(platform::TypeBuilder<UpgradeHandler>& t);

  // Start of a level: the saved levels (0 if none), then speed, steering and capacity from them.
  // Saved levels are kept between 0 and the highest level the game can be played at (finite
  // speed, steering and capacity within range), with one warning. Raises nothing and leaves the
  // locks as they are.
  void Init();
  // Stores the three levels: "Speed", "Capacity", "Power".
  void Save();
  // The price of the next level when `level` are owned: base cost x factor^level, truncated.
  // Prices past the largest balance stay at the largest balance instead of wrapping round.
  int GetCost(int level) const;

  // One purchase attempt each (wired to the upgrade panel's buttons). Refused silently when the
  // balance does not cover the price or the upgrade is locked.
  void UpgradeSpeed();
  void UpgradePower();
  void UpgradeCapacity();

  int SpeedUpgradeLevel() const { return speedUpgradeLevel; }
  int CapacityUpgradeLevel() const { return capacityUpgradeLevel; }
  int PowerUpgradeLevel() const { return powerUpgradeLevel; }
  // What one level multiplies: the speed, and the capacity (1.1 is 10 % more).
  float SpeedUpgradeValuePerLevel() const { return speedUpgradeValuePerLevel; }
  float CapacityUpgradeValuePerLevel() const { return capacityUpgradeValuePerLevel; }

 private:
  // Pays the price of the next level of `level`; false (and nothing changed) if it cannot.
  bool Pay(int level, bool locked);
  // Prices and factors the economy can run with, and the two assets it works on.
  void ValidateFields(platform::ValidationReport& report) const;
  // True when speed, steering and capacity at that level are finite and within what can be played.
  bool PlayableAt(int level) const;
  // The highest level at which PlayableAt holds, from 0 up (0 even if level 0 itself is not).
  int HighestPlayableLevel() const;
  void CalculateSpeed();
  void CalculateCapacity();
  void CheckLockedUpgrades();

  bool unlimitedUpgrades = true;  // no upgrade ever locks
  int lockDifference = 3;         // levels one upgrade may lead another before it locks
  Inventory* inventory = nullptr;
  MovementSettings* moveSettings = nullptr;
  int baseCostPerUpgrade = 1000;
  float costIncrementFactor = 1.7f;  // kept single precision: prices are computed from its float value
  float speedUpgradeValuePerLevel = 1;
  float stearingUpgradeValuePerLevel = 1;
  int speedUpgradeLevel = 0;
  bool speedUpgradeLocked = false;
  float capacityUpgradeValuePerLevel = 1;
  int capacityUpgradeLevel = 0;
  bool capacityUpgradeLocked = false;
  int powerUpgradeLevel = 0;
  bool powerUpgradeLocked = false;
};

}  // namespace game
