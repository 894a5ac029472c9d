/*
 * Tops up an inventory's balance from an input event; Describe exposes AddMoney as an operation so
 * that a binding can reach it.
 */
#include "game/debug/MoneyDebug.h"

#include "game/core/Inventory.h"
#include "platform/assets/ValidationReport.h"
#include "platform/input/InputContext.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void MoneyDebug::Describe(platform::TypeBuilder<MoneyDebug>& t) {
  t.Field("inventory", &MoneyDebug::inventory)
      .Field("moneyToAdd", &MoneyDebug::moneyToAdd)
      .Operation("AddMoney", &MoneyDebug::AddMoney)
      .Validate(&MoneyDebug::ValidateFields);
}

void MoneyDebug::ValidateFields(platform::ValidationReport& report) const {
  if (!inventory) report.Error("inventory", "is not set: there is no balance to add to");
}

void MoneyDebug::AddMoney(const platform::InputContext& context) {
  // Other input phases stop here, so one press pays once; without an inventory the press does
  // nothing.
  if (!context.Performed() || !inventory) return;
  inventory->AddMoney(moneyToAdd);
}

}  // namespace game
