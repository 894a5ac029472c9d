#pragma once
#include "game/ui/ButtonClicked.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextBuilder.h"
#include "platform/ui/UiClickReceiver.h"

namespace platform {
class UiImage;
class UiText;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// One button of the upgrade panel: shows the price of the next level of its upgrade, the level
// that buying it would reach, and whether the balance covers the price; a click hands on to the
// designer-wired Clicked calls (the upgrade handler's purchase). The panel tells it what to show.
class UpgradeButton : public platform::Component, public platform::UiClickReceiver {
 public:
  // Describes the designer-set fields: money, level, Clicked, moneyBackground, availableUpgrade,
  // unableUpgrade.
  static void Describe(platform::TypeBuilder<UpgradeButton>& t);

  // Called, in order, on each click of the button.
  ButtonClicked Clicked;

  // Shows `cost` as the price and `upgradeLevel + 1` as the level it buys, from the button's own
  // buffers: at level 0 it reads "Level 1" and the price of reaching it.
  void Upgraded(int upgradeLevel, int cost);
  // Tints the price's background: availableUpgrade when the balance covers the price, else
  // unableUpgrade.
  void UpgradeAvailable(bool available);

  // A click (press and release on the button): the wired calls, in order. Where the click was
  // does not matter.
  void OnPointerClick(const platform::PointerEvent& event) override;

  // What the button shows now (the texts' own content is the same).
  std::string_view MoneyText() const { return moneyText.View(); }
  std::string_view LevelText() const { return levelText.View(); }

 private:
  // A button whose texts or background are missing cannot show that part.
  void ValidateFields(platform::ValidationReport& report) const;

  platform::Ref<platform::UiText> money;
  platform::Ref<platform::UiText> level;
  platform::Ref<platform::UiImage> moneyBackground;
  platform::Color availableUpgrade = platform::Color::White();
  platform::Color unableUpgrade = platform::Color::White();
  // Made with the button and reused by every refresh: room for any price and any level.
  platform::TextBuilder moneyText{20};
  platform::TextBuilder levelText{10};
};

}  // namespace game
