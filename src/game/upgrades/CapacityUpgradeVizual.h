#pragma once
#include "game/upgrades/UpgradeVizual.h"

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The vehicle part that grows a step for every capacity level bought while it is enabled.
class CapacityUpgradeVizual : public UpgradeVizual {
 public:
  CapacityUpgradeVizual() = default;

  // The shared part fields; it adds none.
  static void Describe(platform::TypeBuilder<CapacityUpgradeVizual>& t);

  // Grows on the upgrade handler's CapacityUpgraded while enabled: purchases made while disabled are
  // never caught up.
  void OnCreate() override;
};

}  // namespace game
