#pragma once
#include "game/collection/FormationBase.h"

namespace game {

// A rectangular grid of points on the ground, optionally only its border, with every odd row
// shifted along x. It is centred by half the counts, so a row of 5 lies at x = -2.5 ... 1.5.
class BoxFormation : public FormationBase {
 public:
  static void Describe(platform::TypeBuilder<BoxFormation>& t);

  // Columns outer (x), rows inner (z).
  PointSequence EvaluatePoints() const override;

 private:
  void ValidateFields(platform::ValidationReport& report) const;

  int _unitWidth = 5;    // columns, along x
  int _unitDepth = 5;    // rows, along z
  bool _hollow = false;  // only the border cells
  float _nthOffset = 0;  // x shift of every odd row
};

}  // namespace game
