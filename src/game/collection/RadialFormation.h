#pragma once
#include "game/collection/FormationBase.h"

namespace game {

// Rings of points around the spawner: each ring's share of the points spread over its turns,
// growing outward per point (a spiral) and per ring. The first point of every even ring lies on
// +x, and angles grow from +x toward +z.
class RadialFormation : public FormationBase {
 public:
  static void Describe(platform::TypeBuilder<RadialFormation>& t);

  // Ring by ring, point by point; the remainder of the points over the rings is dropped.
  PointSequence EvaluatePoints() const override;

 private:
  // The points are shared out by dividing by the ring count.
  void ValidateFields(platform::ValidationReport& report) const;

  int _amount = 10;                   // points over all rings
  float _radius = 1;                  // radius of the first ring
  float _radiusGrowthMultiplier = 0;  // radius added per point within a ring
  float _rotations = 1;               // full turns one ring's points cover
  int _rings = 1;                     // number of rings
  float _ringOffset = 1;              // radius added per ring
  float _nthOffset = 0;               // angle shift of every odd ring, radians
};

}  // namespace game
