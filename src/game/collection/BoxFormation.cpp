/*
 * Yields the grid's points one at a time as a coroutine, each centred, moved by GetNoise and only
 * then scaled by Spread; a count below 1 draws a warning and yields nothing.
 */
#include "game/collection/BoxFormation.h"

#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void BoxFormation::Describe(platform::TypeBuilder<BoxFormation>& t) {
  t.Base<FormationBase>()
      .Field("_unitWidth", &BoxFormation::_unitWidth)
      .Field("_unitDepth", &BoxFormation::_unitDepth)
      .Field("_hollow", &BoxFormation::_hollow)
      .Field("_nthOffset", &BoxFormation::_nthOffset)
      .Validate(&BoxFormation::ValidateFields);
}

void BoxFormation::ValidateFields(platform::ValidationReport& report) const {
  if (_unitWidth < 1) report.Warning("_unitWidth", "is below 1: the box has no points");
  if (_unitDepth < 1) report.Warning("_unitDepth", "is below 1: the box has no points");
}

PointSequence BoxFormation::EvaluatePoints() const {
  const platform::Vec3 middle(_unitWidth * 0.5f, 0, _unitDepth * 0.5f);
  for (int x = 0; x < _unitWidth; ++x) {
    for (int z = 0; z < _unitDepth; ++z) {
      // In a hollow 5 by 5 box this skips x and z from 1 to 3, leaving 16 of 25 points.
      if (_hollow && !(x == 0 || z == _unitDepth - 1 || z == 0 || x == _unitWidth - 1)) continue;
      // With width 5 and an offset of 0.5, x = 0 in row 1 gives -2.0.
      const platform::Vec3 pos(static_cast<float>(x) + (z % 2 == 1 ? _nthOffset : 0.0f) - middle.x, 0,
                               static_cast<float>(z) - middle.z);
      co_yield (pos + GetNoise(pos)) * Spread;
    }
  }
}

}  // namespace game
