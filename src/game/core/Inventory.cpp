#include "game/core/Inventory.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <string>

#include "platform/assets/ValidationReport.h"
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
  CollectedChanged.Raise();
}

void Inventory::SetMoney(int value) {
  money = std::max(value, 0);
  MoneyChanged.Raise();
}

void Inventory::AddMoney(int amount) {
  const std::int64_t sum = static_cast<std::int64_t>(money) + amount;
  SetMoney(static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max())));
}

void Inventory::Init() {
  collected = 0;
  platform::SaveStore* store = platform::SaveStore::Active();
  money = store && store->HasKey(MONEY) ? store->GetInt(MONEY) : 0;
  capacity = BaseCapacity;
}

void Inventory::Save() {
  if (platform::SaveStore* store = platform::SaveStore::Active()) store->SetInt(MONEY, money);
}

}  // namespace game
