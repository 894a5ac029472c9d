#pragma once
#include "game/upgrades/UpgradeVizual.h"

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The vehicle part that grows a step for every speed level bought while it is enabled.
class SpeedUpgradeVizual : public UpgradeVizual {
 public:
  SpeedUpgradeVizual() = default;

  // The shared part fields; it adds none.
  static void Describe(platform::TypeBuilder<SpeedUpgradeVizual>& t);

  // Grows on the upgrade handler's SpeedUpgraded from now on.
  void OnEnable() override;
  // Stops growing on it: purchases made while disabled are never caught up.
  void OnDisable() override;
};

}  // namespace game
