/*
 * Copies the inventory's balance into a text through one refresh, shared by the inventory's change
 * event, each enabling and the first frame. The event is heard only while the component is
 * enabled, so the refresh on enabling catches up on what was missed.
 */
#include "game/ui/MoneyGui.h"

#include "game/core/Helper.h"
#include "game/core/Inventory.h"
#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiText.h"

namespace game {

void MoneyGui::Describe(platform::TypeBuilder<MoneyGui>& t) {
  t.Field("inventory", &MoneyGui::inventory).Field("text", &MoneyGui::text).Validate(&MoneyGui::ValidateFields);
}

void MoneyGui::ValidateFields(platform::ValidationReport& report) const {
  if (!inventory) report.Error("inventory", "must be set: the display has no balance to show");
  if (!text) report.Error("text", "must be set: the display has nowhere to show the balance");
}

void MoneyGui::OnCreate() {
  if (inventory) ListenWhileEnabled<&MoneyGui::MoneyChanged>(inventory->MoneyChanged);
}

void MoneyGui::OnEnable() { MoneyChanged(); }

void MoneyGui::OnFirstFrame() { MoneyChanged(); }

void MoneyGui::MoneyChanged() {
  if (!inventory) return;
  Helper::BuildMoneyString(moneyText, inventory->Money(), false);
  // The buffer is filled even when no text is wired; only this last step needs one.
  if (platform::UiText* t = text.Get()) t->SetText(moneyText);
}

}  // namespace game
