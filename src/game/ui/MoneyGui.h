#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextBuilder.h"

namespace platform {
class UiText;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Inventory;

// The on-screen money counter: shows the inventory's balance in its text, as the shared money
// formatter writes it (no currency sign), whenever the inventory reports a change. It does nothing
// in frames without a change.
class MoneyGui : public platform::Component {
 public:
  // Describes the designer-set fields: inventory, text.
  static void Describe(platform::TypeBuilder<MoneyGui>& t);

  // Follows the balance while enabled.
  void OnCreate() override;
  // Shows the balance at once (it may have changed while the display was off).
  void OnEnable() override;
  // Shows the balance again: the level's start sets it without telling anyone.
  void OnFirstFrame() override;

  // The refresh: the balance into the owned buffer, then into the text.
  void MoneyChanged();

 private:
  // A display without its balance or its text shows nothing.
  void ValidateFields(platform::ValidationReport& report) const;

  Inventory* inventory = nullptr;
  platform::Ref<platform::UiText> text;
  // Made with the display and reused by every refresh: room for any balance, so none allocates.
  platform::TextBuilder moneyText{20};
};

}  // namespace game
