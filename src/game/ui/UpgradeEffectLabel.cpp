/*
 * Writes its label once, on the first frame: the per-level effect of the speed or capacity upgrade
 * as a signed whole percentage, or the powerLook text for the power upgrade. Later changes to the
 * handler's values are not picked up.
 */
#include "game/ui/UpgradeEffectLabel.h"

#include <cmath>

#include "game/core/UpgradeHandler.h"
#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiText.h"

namespace game {

void UpgradeEffectLabel::Describe(platform::TypeBuilder<UpgradeEffectLabel>& t) {
  t.Field("upgrades", &UpgradeEffectLabel::upgrades)
      .Field("upgrade", &UpgradeEffectLabel::upgrade)
      .Field("powerLook", &UpgradeEffectLabel::powerLook)
      .Validate(&UpgradeEffectLabel::ValidateFields);
}

void UpgradeEffectLabel::ValidateFields(platform::ValidationReport& report) const {
  if (!upgrades) report.Error("upgrades", "must be set: the label has no values to show");
  if (upgrade != UpgradeHandler::SPEED_UPGRADE && upgrade != UpgradeHandler::CAPACITY_UPGRADE &&
      upgrade != UpgradeHandler::POWER_UPGRADE) {
    report.Error("upgrade", "must be \"Speed\", \"Capacity\" or \"Power\", is \"" + upgrade + "\"");
  }
  if (!GetComponent<platform::UiText>()) report.Error("", "needs a UiText on its object to show the label in");
}

void UpgradeEffectLabel::OnFirstFrame() {
  label.Clear();
  // powerLook also stands in when no handler is set, which keeps the branch below from following a
  // null pointer.
  if (upgrade == UpgradeHandler::POWER_UPGRADE || !upgrades) {
    label.Append(powerLook);
  } else {
    const float perLevel = upgrade == UpgradeHandler::SPEED_UPGRADE ? upgrades->SpeedUpgradeValuePerLevel()
                                                                    : upgrades->CapacityUpgradeValuePerLevel();
    // The value is a factor, with 1 meaning no change: 1.25 gives 25 and 0.9 gives -10. Rounding
    // matters because 1.15 as a float lies slightly below 1.15, and cutting off would give 14
    // instead of 15.
    const long long percent = std::llround((static_cast<double>(perLevel) - 1.0) * 100.0);
    // Zero takes the plus sign too, so a factor of 1 reads "+0 %".
    if (percent >= 0) label.Append('+');
    label.Append(percent).Append(" %");
  }
  if (platform::UiText* text = GetComponent<platform::UiText>()) text->SetText(label);
}

}  // namespace game
