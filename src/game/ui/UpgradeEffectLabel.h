#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/TextBuilder.h"

namespace platform {
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class UpgradeHandler;

// Says on an upgrade button what one more level really does, in the text on its own object: for
// "Speed" and "Capacity" the gain per level that the upgrade handler multiplies by ("+10 %"); for
// "Power", which changes no game value, what the player sees instead (powerLook, "Bigger loader").
class UpgradeEffectLabel : public platform::Component {
 public:
  // Describes the designer-set fields: upgrades, upgrade, powerLook.
  static void Describe(platform::TypeBuilder<UpgradeEffectLabel>& t);

  // Writes the label (the handler's values are set for the run by then).
  void OnFirstFrame() override;

  // What it shows.
  std::string_view Text() const { return label.View(); }

 private:
  // The upgrade must be one of the three.
  void ValidateFields(platform::ValidationReport& report) const;

  UpgradeHandler* upgrades = nullptr;
  std::string upgrade;
  std::string powerLook = "Bigger loader";
  platform::TextBuilder label{32};
};

}  // namespace game
