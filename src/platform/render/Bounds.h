#pragma once
#include "platform/math/Math.h"

namespace platform {

// An axis-aligned box given by its centre and half-extents.
struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};

  // Lowest corner.
  Vec3 Min() const { return center - extents; }
  // Highest corner.
  Vec3 Max() const { return center + extents; }
  // Full edge lengths.
  Vec3 Size() const { return extents * 2.0f; }
  // True when the point lies inside or on the box.
  bool Contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  // Grows the box to take in the point.
  void Encapsulate(const Vec3& p) {
    const Vec3 lo = glm::min(Min(), p), hi = glm::max(Max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
  }
  // The box around this box once transformed by a matrix (its eight corners).
  Bounds Transformed(const Mat4& m) const;
  // The box from two corners.
  static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

inline Bounds Bounds::Transformed(const Mat4& m) const {
  // Arvo's method: the new half-extents are |M| times the old ones.
  const Vec3 c = Vec3(m * Vec4(center, 1.0f));
  Vec3 e{0, 0, 0};
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 3; ++row) e[row] += glm::abs(m[col][row]) * extents[col];
  }
  return {c, e};
}

}  // namespace platform
