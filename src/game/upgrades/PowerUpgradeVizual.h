#pragma once
#include "game/upgrades/UpgradeVizual.h"

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The vehicle part that grows a step for every power level bought while it is enabled.
class PowerUpgradeVizual : public UpgradeVizual {
 public:
  PowerUpgradeVizual() = default;

  // The shared part fields; it adds none.
  static void Describe(platform::TypeBuilder<PowerUpgradeVizual>& t);

  // Grows on the upgrade handler's PowerUpgraded from now on.
  void OnEnable() override;
  // Stops growing on it: purchases made while disabled are never caught up.
  void OnDisable() override;
};

}  // namespace game
