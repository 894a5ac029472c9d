#pragma once
#include <cstdint>

#include "platform/math/Math.h"

namespace platform {

// The shapes of the punch, shake and jump tweens over their eased progress (0..1). Each starts and
// ends exactly at its rest value, so a finished punch or shake leaves its target where it began.
class TweenCurves {
 public:
  // Punch factor in -1..1: out to +1 at the first peak, then `vibrato` oscillations (at least 1)
  // that decay linearly to 0 at the end; swings below 0 are scaled by `elasticity` (0..1).
  static float Punch(float t, int vibrato, float elasticity);
  // Shake offset: `vibrato` (at least 1) jitter points visited in turn and back to zero. Each point
  // lies on the opposite side of the last one, its direction within `randomness` degrees (0..180)
  // of the shake's axis, scaled per axis by `strength`; with fadeOut the points shrink towards the
  // end. The same seed always gives the same shake.
  static Vec3 Shake(float t, std::uint32_t seed, const Vec3& strength, int vibrato, float randomness, bool fadeOut);
  // Jump position: the straight line from `from` to `to`, lifted by `power` at the top of each of
  // `jumps` (at least 1) equal hops.
  static Vec3 Jump(const Vec3& from, const Vec3& to, float power, int jumps, float t);
};

}  // namespace platform
