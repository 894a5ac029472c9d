/*
 * Shows one upgrade's price, next level and affordability, and passes clicks on. Price and level
 * arrive through Upgraded and the tint through UpgradeAvailable, so a new price leaves the tint as
 * it was until the second call. A click reaches the wired calls whatever the tint, since the
 * button compares no balance itself.
 */
#include "game/ui/UpgradeButton.h"

#include <limits>

#include "game/core/Helper.h"
#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace game {

void UpgradeButton::Describe(platform::TypeBuilder<UpgradeButton>& t) {
  t.Field("money", &UpgradeButton::money)
      .Field("level", &UpgradeButton::level)
      .Field("Clicked", &UpgradeButton::Clicked)
      .Field("moneyBackground", &UpgradeButton::moneyBackground)
      .Field("availableUpgrade", &UpgradeButton::availableUpgrade)
      .Field("unableUpgrade", &UpgradeButton::unableUpgrade)
      .Validate(&UpgradeButton::ValidateFields);
}

// Every finding is a warning, not an error, because the button still runs with these parts
// missing.
void UpgradeButton::ValidateFields(platform::ValidationReport& report) const {
  if (!money) report.Warning("money", "is not set: the button shows no price");
  if (!level) report.Warning("level", "is not set: the button shows no level");
  if (!moneyBackground)
    report.Warning("moneyBackground", "is not set: the button never shows whether it is affordable");
  if (Clicked.Count() == 0) report.Warning("Clicked", "calls nothing: clicking the button buys nothing");
}

// Both buffers are filled before the texts are looked up, so MoneyText and LevelText are current
// even with no text wired. An upgradeLevel of 3 shows level 4; the largest int is shown unchanged,
// as adding 1 would overflow.
void UpgradeButton::Upgraded(int upgradeLevel, int cost) {
  Helper::BuildMoneyString(moneyText, cost, false);
  // A level read from a damaged save can be anything: the next one is never past the largest.
  Helper::BuildStringLevel(levelText, upgradeLevel < std::numeric_limits<int>::max() ? upgradeLevel + 1 : upgradeLevel);
  if (platform::UiText* t = money.Get()) t->SetText(moneyText);
  if (platform::UiText* t = level.Get()) t->SetText(levelText);
}

void UpgradeButton::UpgradeAvailable(bool available) {
  if (platform::UiImage* background = moneyBackground.Get()) {
    background->SetColor(available ? availableUpgrade : unableUpgrade);
  }
}

void UpgradeButton::OnPointerClick(const platform::PointerEvent& event) {
  (void)event;
  Clicked.Invoke();
}

}  // namespace game
