#pragma once
#include "platform/math/Math.h"

namespace platform {

// Where a camera looks from and how: a world pose and a vertical field of view in degrees.
struct CameraView {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;

  // The view `t` of the way from a to b (position and field of view straight, rotation the
  // short way round); t is clamped to 0..1.
  static CameraView Lerp(const CameraView& a, const CameraView& b, float t) {
    t = math::Clamp01(t);
    return {a.position + (b.position - a.position) * t, math::Slerp(a.rotation, b.rotation, t),
            a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
  }
};

}  // namespace platform
