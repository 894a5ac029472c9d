#pragma once
#include "platform/scene/Component.h"

namespace platform {
class InputContext;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Inventory;

// Developer shortcut: adds a fixed amount of money. Bound to a key.
class MoneyDebug : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<MoneyDebug>& t);

  // Input handler: on the performed phase only (once per key press), adds moneyToAdd through the
  // balance, which raises MoneyChanged; the balance stops at its largest value instead of wrapping.
  void AddMoney(const platform::InputContext& context);

 private:
  void ValidateFields(platform::ValidationReport& report) const;

  Inventory* inventory = nullptr;
  int moneyToAdd = 1000;
};

}  // namespace game
