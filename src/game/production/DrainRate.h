#pragma once

namespace game {

// How much of the load one step of a draining station takes, fixed when the draining starts: a load
// of at least `productionDivider` units drains in fewer than 2 × productionDivider steps whatever
// its size, a smaller one one unit per step.
class DrainRate {
 public:
  DrainRate() = delete;

  // load ÷ productionDivider in single precision, truncated, and at least 1. A divider below 1
  // (which no file may set) counts as 1.
  static int ProductionPerFrame(int load, int productionDivider);
};

}  // namespace game
