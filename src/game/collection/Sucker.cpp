#include "game/collection/Sucker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/assets/ValidationReport.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace game {
namespace {
// A curve drawn by hand may end a hair below 1; that last bit of the way is well inside the
// arrival distance at any range the vehicle sucks from.
constexpr float kCurveEndTolerance = 1e-3f;
}  // namespace

void Sucker::Describe(platform::TypeBuilder<Sucker>& t) {
  t.Field("SuckPoint", &Sucker::SuckPoint)
      .Field("SuckSpeed", &Sucker::SuckSpeed)
      .Field("SuckingCurve", &Sucker::SuckingCurve)
      .Validate(&Sucker::ValidateFields);
}

void Sucker::ValidateFields(platform::ValidationReport& report) const {
  if (!SuckPoint) report.Error("SuckPoint", "is not set: captured chunks would have nowhere to fly");
  if (!(SuckSpeed > 0) || !std::isfinite(SuckSpeed)) {
    report.Error("SuckSpeed", "must be above 0, is " + std::to_string(SuckSpeed) + ": chunks would never arrive");
  }
  if (SuckingCurve.keys.empty()) {
    report.Error("SuckingCurve", "has no keys: chunks would never leave the ground");
    return;
  }
  // After its last key the curve holds the last value, and a flight only ends near SuckPoint.
  float last = SuckingCurve.keys.front().time;
  for (const platform::Keyframe& k : SuckingCurve.keys) last = std::max(last, k.time);  // files may list keys unsorted
  const float end = std::clamp(SuckingCurve.Evaluate(last), 0.0f, 1.0f);
  if (!(end >= 1.0f - kCurveEndTolerance)) {
    report.Error("SuckingCurve",
                 "ends at " + std::to_string(end) + ", not 1: chunks would stop short and never arrive");
  }
}

}  // namespace game
