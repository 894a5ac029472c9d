#include "game/core/UpgradeHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "game/core/Inventory.h"
#include "game/core/MovementSettings.h"
#include "platform/assets/ValidationReport.h"
#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"
#include "platform/scene/TypeBuilder.h"

namespace game {
namespace {

// Truncates toward zero into the 32-bit range, stopping at its ends (and at 0 for a NaN):
// a double outside the range has no int value at all.
int TruncateSaturated(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

int LoadLevel(platform::SaveStore* store, std::string_view key) {
  return store && store->HasKey(key) ? store->GetInt(key) : 0;
}

// Driving values the vehicle can be played with: beyond these it either crosses the whole level
// within a physics step or never gets anywhere.
constexpr double kMinDrivingValue = 1e-3;
constexpr double kMaxDrivingValue = 1e3;
// No saved level is taken above this, whatever the factors (prices saturate long before).
constexpr int kLevelCeiling = 10000;

// A value scaled by level upgrades of its factor, narrowed as it is applied, must stay finite and
// within [low, high]. A designer value already outside at level 0 (an unset asset in a test, say)
// is left to the file checks and limits nothing here.
bool ScaledValueInRange(double base, float factor, int level, double low, double high, bool narrowToFloat) {
  auto scaled = [&](int l) {
    const double v = base * std::pow(static_cast<double>(factor), l);
    return narrowToFloat ? static_cast<double>(static_cast<float>(v)) : v;
  };
  auto within = [&](double v) { return v >= low && v <= high; };
  const double v = scaled(level);
  return std::isfinite(v) && (within(v) || !within(scaled(0)));
}

}  // namespace

void UpgradeHandler::Describe(platform::TypeBuilder<UpgradeHandler>& t) {
  t.Field("unlimitedUpgrades", &UpgradeHandler::unlimitedUpgrades)
      .Field("lockDifference", &UpgradeHandler::lockDifference)
      .Field("inventory", &UpgradeHandler::inventory)
      .Field("moveSettings", &UpgradeHandler::moveSettings)
      .Field("baseCostPerUpgrade", &UpgradeHandler::baseCostPerUpgrade)
      .Field("costIncrementFactor", &UpgradeHandler::costIncrementFactor)
      .Field("speedUpgradeValuePerLevel", &UpgradeHandler::speedUpgradeValuePerLevel)
      .Field("stearingUpgradeValuePerLevel", &UpgradeHandler::stearingUpgradeValuePerLevel)
      .Field("capacityUpgradeValuePerLevel", &UpgradeHandler::capacityUpgradeValuePerLevel);
  t.Operation("UpgradeSpeed", &UpgradeHandler::UpgradeSpeed)
      .Operation("UpgradePower", &UpgradeHandler::UpgradePower)
      .Operation("UpgradeCapacity", &UpgradeHandler::UpgradeCapacity);
  t.Validate(&UpgradeHandler::ValidateFields);
}

void UpgradeHandler::ValidateFields(platform::ValidationReport& report) const {
  if (!inventory) report.Error("inventory", "is not set: no purchase could be paid");
  if (!moveSettings) report.Error("moveSettings", "is not set: speed levels would change nothing");
  if (baseCostPerUpgrade < 0) report.Error("baseCostPerUpgrade", "must not be negative");
  if (costIncrementFactor < 1) report.Warning("costIncrementFactor", "below 1 makes every level cheaper than the last");
  if (speedUpgradeValuePerLevel <= 0) report.Error("speedUpgradeValuePerLevel", "must be above 0");
  if (stearingUpgradeValuePerLevel <= 0) report.Error("stearingUpgradeValuePerLevel", "must be above 0");
  if (capacityUpgradeValuePerLevel <= 0) report.Error("capacityUpgradeValuePerLevel", "must be above 0");
  if (!unlimitedUpgrades && lockDifference < 1) {
    report.Error("lockDifference", "must be at least 1 when upgrades are limited: every upgrade would lock");
  }
}

void UpgradeHandler::Init() {
  platform::SaveStore* store = platform::SaveStore::Active();
  const int stored[] = {LoadLevel(store, SPEED_UPGRADE), LoadLevel(store, CAPACITY_UPGRADE),
                        LoadLevel(store, POWER_UPGRADE)};
  // A save edited by hand (or from a build with other factors) may hold levels the game cannot be
  // played at; they are brought into range, with one warning.
  const int highest = HighestPlayableLevel();
  speedUpgradeLevel = std::clamp(stored[0], 0, highest);
  capacityUpgradeLevel = std::clamp(stored[1], 0, highest);
  powerUpgradeLevel = std::clamp(stored[2], 0, highest);
  if (speedUpgradeLevel != stored[0] || capacityUpgradeLevel != stored[1] || powerUpgradeLevel != stored[2]) {
    platform::Log::Warning("saved upgrade levels Speed " + std::to_string(stored[0]) + ", Capacity " +
                           std::to_string(stored[1]) + ", Power " + std::to_string(stored[2]) +
                           " are outside what the game can play (0 to " + std::to_string(highest) + "); using " +
                           std::to_string(speedUpgradeLevel) + ", " + std::to_string(capacityUpgradeLevel) + ", " +
                           std::to_string(powerUpgradeLevel));
  }
  CalculateSpeed();
  CalculateCapacity();
}

bool UpgradeHandler::PlayableAt(int level) const {
  if (moveSettings && (!ScaledValueInRange(moveSettings->BaseSpeed, speedUpgradeValuePerLevel, level, kMinDrivingValue,
                                           kMaxDrivingValue, true) ||
                       !ScaledValueInRange(moveSettings->BaseStearing, stearingUpgradeValuePerLevel, level,
                                           kMinDrivingValue, kMaxDrivingValue, true))) {
    return false;
  }
  return !inventory || ScaledValueInRange(inventory->BaseCapacity, capacityUpgradeValuePerLevel, level, 1,
                                          std::numeric_limits<int>::max(), false);
}

int UpgradeHandler::HighestPlayableLevel() const {
  // The values grow (or shrink) geometrically, so once out of range they stay out: a binary search.
  if (PlayableAt(kLevelCeiling)) return kLevelCeiling;
  int low = 0, high = kLevelCeiling;  // playable at low (or low is 0), not at high
  while (high - low > 1) {
    const int mid = low + (high - low) / 2;
    (PlayableAt(mid) ? low : high) = mid;
  }
  return low;
}

void UpgradeHandler::Save() {
  platform::SaveStore* store = platform::SaveStore::Active();
  if (!store) return;
  store->SetInt(SPEED_UPGRADE, speedUpgradeLevel);
  store->SetInt(CAPACITY_UPGRADE, capacityUpgradeLevel);
  store->SetInt(POWER_UPGRADE, powerUpgradeLevel);
}

int UpgradeHandler::GetCost(int level) const {
  // The float factor widened as it is (1.7f is a little above 1.7): 2890 and 4913 for levels 2, 3.
  return TruncateSaturated(std::pow(static_cast<double>(costIncrementFactor), level) * baseCostPerUpgrade);
}

bool UpgradeHandler::Pay(int level, bool locked) {
  // A level at the top of the range has no next one.
  if (!inventory || level == std::numeric_limits<int>::max()) return false;
  const int cost = GetCost(level);
  if (inventory->Money() < cost || locked) return false;
  inventory->SetMoney(TruncateSaturated(static_cast<double>(inventory->Money()) - cost));
  return true;
}

void UpgradeHandler::UpgradeSpeed() {
  if (!Pay(speedUpgradeLevel, speedUpgradeLocked)) return;
  ++speedUpgradeLevel;
  CalculateSpeed();
  CheckLockedUpgrades();
  SpeedUpgraded.Raise();
}

void UpgradeHandler::UpgradePower() {
  if (!Pay(powerUpgradeLevel, powerUpgradeLocked)) return;
  ++powerUpgradeLevel;  // shown by the vehicle and the panel only
  CheckLockedUpgrades();
  PowerUpgraded.Raise();
}

void UpgradeHandler::UpgradeCapacity() {
  if (!Pay(capacityUpgradeLevel, capacityUpgradeLocked)) return;
  ++capacityUpgradeLevel;
  CalculateCapacity();
  CheckLockedUpgrades();
  CapacityUpgraded.Raise();
}

void UpgradeHandler::CalculateSpeed() {
  if (!moveSettings) return;
  moveSettings->SetSpeed(static_cast<float>(
      moveSettings->BaseSpeed * std::pow(static_cast<double>(speedUpgradeValuePerLevel), speedUpgradeLevel)));
  moveSettings->SetStearing(static_cast<float>(
      moveSettings->BaseStearing * std::pow(static_cast<double>(stearingUpgradeValuePerLevel), speedUpgradeLevel)));
}

void UpgradeHandler::CalculateCapacity() {
  if (!inventory) return;
  inventory->SetCapacity(TruncateSaturated(
      inventory->BaseCapacity * std::pow(static_cast<double>(capacityUpgradeValuePerLevel), capacityUpgradeLevel)));
}

void UpgradeHandler::CheckLockedUpgrades() {
  if (unlimitedUpgrades) return;
  // 64-bit differences: saved levels are taken as stored, whatever their size.
  const std::int64_t s = speedUpgradeLevel, c = capacityUpgradeLevel, p = powerUpgradeLevel, d = lockDifference;
  speedUpgradeLocked = s - c >= d || s - p >= d;
  capacityUpgradeLocked = c - s >= d || c - p >= d;
  powerUpgradeLocked = p - s >= d || p - c >= d;
}

}  // namespace game
