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

  // Grows on the upgrade handler's PowerUpgraded while enabled: purchases made while disabled are
  // never caught up.
  void OnCreate() override;
};

}  // namespace game
