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

// What the player has: the load the vehicle carries, the money balance and the load limit.
// One asset for the whole run; only the balance is saved.
class Inventory : public platform::DataAsset {
 public:
  // Raised after every write of Collected, also when the value stays the same.
  platform::Event<> CollectedChanged;
  // Raised after every write of Money, also when the value stays the same.
  platform::Event<> MoneyChanged;

  // The load limit at capacity level 0.
  int BaseCapacity = 0;

  // Save-store key of the balance.
  static constexpr std::string_view MONEY = "money";

  static void Describe(platform::TypeBuilder<Inventory>& t);

  // The load, in pieces. Not limited by Capacity: whoever adds checks the limit first.
  int Collected() const { return collected; }
  // Stores max(value, 0), then raises CollectedChanged.
  void SetCollected(int value);
  // The balance.
  int Money() const { return money; }
  // Stores max(value, 0), then raises MoneyChanged.
  void SetMoney(int value);
  // Adds to the balance, stopping at the largest balance instead of wrapping round; raises
  // MoneyChanged once. Everything that pays the player goes through here.
  void AddMoney(int amount);
  // The current load limit (set from the capacity upgrade); no event.
  int Capacity() const { return capacity; }
  void SetCapacity(int value) { capacity = value; }

  // Start of a level: empty load, the saved balance (0 if none), capacity = BaseCapacity. Raises
  // nothing, so displays read the values themselves when they start.
  void Init();
  // Stores the balance under "money".
  void Save();

 private:
  // A load limit below 1 would keep the vehicle from ever taking a chunk.
  void ValidateFields(platform::ValidationReport& report) const;

  int collected = 0;
  int money = 0;
  int capacity = 0;
};

}  // namespace game
