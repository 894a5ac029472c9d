#pragma once
#include "platform/tween/Ease.h"

namespace platform {

// Robert Penner's easing equations over normalised time: 0 at the start, 1 at the end.
class Easing {
 public:
  // Overshoot of the back curves.
  static constexpr float kBackOvershoot = 1.70158f;
  // Period of the elastic in and out curves, as a fraction of the duration (in-out uses 1.5 times it).
  static constexpr float kElasticPeriod = 0.3f;

  // The eased progress at time t (0..1) with the classic constants; Unset evaluates out-quad.
  static float Evaluate(Ease ease, float t);
  // The same with the back curves' overshoot or the elastic curves' amplitude (negative: the classic
  // value; an elastic amplitude below 1 counts as 1) and the elastic period (0 or less: the classic one).
  static float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);
};

}  // namespace platform
