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

  // Grows on the upgrade handler's SpeedUpgraded while enabled: purchases made while disabled are
  // never caught up.
  void OnCreate() override;
};

}  // namespace game
