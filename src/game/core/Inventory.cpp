/*
 * Init fills the load, balance and limit at level start, the setters then change load and balance
 * and raise their events, and Save stores the balance alone.
 */
#include "game/core/Inventory.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <string>

#include "platform/assets/ValidationReport.h"
#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void Inventory::Describe(platform::TypeBuilder<Inventory>& t) {
  t.Field("BaseCapacity", &Inventory::BaseCapacity).Validate(&Inventory::ValidateFields);
}

void Inventory::ValidateFields(platform::ValidationReport& report) const {
  if (BaseCapacity < 1) report.Error("BaseCapacity", "must be at least 1, is " + std::to_string(BaseCapacity));
}

void Inventory::SetCollected(int value) {
  collected = std::max(value, 0);
  // Raised after the store, so callbacks read the new value.
  CollectedChanged.Raise();
}

void Inventory::SetMoney(int value) {
  money = std::max(value, 0);
  MoneyChanged.Raise();
}

void Inventory::AddMoney(int amount) {
  // Summed in 64 bits so the cap sees the true sum: 2147483647 + 1 gives 2147483648, cut to
  // 2147483647. A negative amount beyond the balance ends at 0 in SetMoney.
  const std::int64_t sum = static_cast<std::int64_t>(money) + amount;
  SetMoney(static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max())));
}

void Inventory::Init() {
  collected = 0;
  platform::SaveStore* store = platform::SaveStore::Active();
  const int stored = store && store->HasKey(MONEY) ? store->GetInt(MONEY) : 0;
  // The balance is never negative in play; a saved one (an edited file) is brought to 0.
  money = std::max(stored, 0);
  if (money != stored) {
    platform::Log::Warning("saved money " + std::to_string(stored) + " is below 0; using " + std::to_string(money));
  }
  // Drops any upgraded limit, so GameManager calls this before the upgrade handler's Init.
  capacity = BaseCapacity;
}

void Inventory::Save() {
  if (platform::SaveStore* store = platform::SaveStore::Active()) store->SetInt(MONEY, money);
}

}  // namespace game
