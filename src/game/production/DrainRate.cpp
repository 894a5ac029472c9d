#include "game/production/DrainRate.h"

#include <algorithm>
#include <limits>

namespace game {

int DrainRate::ProductionPerFrame(int load, int productionDivider) {
  const float perStep = static_cast<float>(load) / static_cast<float>(std::max(1, productionDivider));
  // The largest loads round up past the int range in single precision.
  if (perStep >= 2147483648.0f) return std::numeric_limits<int>::max();
  return std::max(1, static_cast<int>(perStep));
}

}  // namespace game
