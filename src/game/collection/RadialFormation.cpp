/*
 * Yields the points of rings or spirals one at a time, ring after ring. Each point is built from
 * an angle and a radius at height 0, then shifted by the noise and last multiplied by Spread,
 * which therefore scales the noise too.
 */
#include "game/collection/RadialFormation.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void RadialFormation::Describe(platform::TypeBuilder<RadialFormation>& t) {
  t.Base<FormationBase>()
      .Field("_amount", &RadialFormation::_amount)
      .Field("_radius", &RadialFormation::_radius)
      .Field("_radiusGrowthMultiplier", &RadialFormation::_radiusGrowthMultiplier)
      .Field("_rotations", &RadialFormation::_rotations)
      .Field("_rings", &RadialFormation::_rings)
      .Field("_ringOffset", &RadialFormation::_ringOffset)
      .Field("_nthOffset", &RadialFormation::_nthOffset)
      .Validate(&RadialFormation::ValidateFields);
}

void RadialFormation::ValidateFields(platform::ValidationReport& report) const {
  if (_rings < 1) {
    report.Error("_rings", "must be at least 1, is " + std::to_string(_rings) +
                               ": the points are shared out by dividing by the ring count");
  } else if (_amount / _rings < 1) {
    report.Warning("_amount", "is below the ring count (" + std::to_string(_rings) + "): the formation has no points");
  }
}

PointSequence RadialFormation::EvaluatePoints() const {
  if (_rings < 1) co_return;  // refused in files; no points rather than a division by zero
  // Whole-number division: 10 points over 3 rings give 3 each, 9 in all.
  const int perRing = _amount / _rings;
  float ringOffset = 0;
  for (int i = 0; i < _rings; ++i) {
    for (int j = 0; j < perRing; ++j) {
      // Dividing by perRing leaves the last point one step short of the start, so a full turn has
      // no doubled point: four points lie at 0, 90, 180 and 270 degrees.
      float angle = static_cast<float>(j) * std::numbers::pi_v<float> * 2 * _rotations / static_cast<float>(perRing);
      if (i % 2 == 1) angle += _nthOffset;
      // With a radius of 1, a ring offset of 2 and a growth of 0.5, the third point of the second
      // ring lies at 1 + 2 + 1 = 4.
      const float radius = _radius + ringOffset + _radiusGrowthMultiplier * static_cast<float>(j);
      const platform::Vec3 pos(std::cos(angle) * radius, 0, std::sin(angle) * radius);
      co_yield (pos + GetNoise(pos)) * Spread;
    }
    ringOffset += _ringOffset;
  }
}

}  // namespace game
