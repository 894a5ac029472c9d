#include "platform/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {
namespace {

using Kind = ShapeVolume::Kind;

struct Segment {
  btVector3 a, b;
};

Segment AxisOf(const ShapeVolume& v) {
  const btVector3 up = v.pose.getBasis().getColumn(1) * v.halfHeight;
  return {v.pose.getOrigin() - up, v.pose.getOrigin() + up};
}

btVector3 ClosestOnSegment(const Segment& s, const btVector3& p) {
  const btVector3 d = s.b - s.a;
  const float len2 = d.length2();
  if (len2 <= 0) return s.a;
  return s.a + d * std::clamp((p - s.a).dot(d) / len2, 0.0f, 1.0f);
}

// Squared distance between two segments (closest points by clamped parameters).
float SegmentDistance2(const Segment& s1, const Segment& s2) {
  const btVector3 d1 = s1.b - s1.a, d2 = s2.b - s2.a, r = s1.a - s2.a;
  const float a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  float s = 0, t = 0;
  if (a <= 1e-12f && e <= 1e-12f) return r.length2();
  if (a <= 1e-12f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = d1.dot(r);
    if (e <= 1e-12f) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = d1.dot(d2), denom = a * e - b * b;
      s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return ((s1.a + d1 * s) - (s2.a + d2 * t)).length2();
}

// Squared distance from a point given in the box's own frame to the box.
float BoxDistance2Local(const btVector3& half, const btVector3& local) {
  float d2 = 0;
  for (int i = 0; i < 3; ++i) {
    const float out = std::abs(local[i]) - half[i];
    if (out > 0) d2 += out * out;
  }
  return d2;
}

float BoxDistance2(const ShapeVolume& box, const btVector3& p) {
  return BoxDistance2Local(box.core, box.pose.invXform(p));
}

// Squared distance from a segment to a box: the distance to a convex body is convex along the
// segment, so a golden-section search finds its least value.
float SegmentBoxDistance2(const Segment& s, const ShapeVolume& box) {
  const btVector3 a = box.pose.invXform(s.a), b = box.pose.invXform(s.b);
  auto at = [&](float t) { return BoxDistance2Local(box.core, a + (b - a) * t); };
  constexpr float kGolden = 0.618034f;
  float lo = 0, hi = 1;
  float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
  float f1 = at(x1), f2 = at(x2);
  for (int i = 0; i < 40 && f1 > 0 && f2 > 0; ++i) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kGolden * (hi - lo);
      f1 = at(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kGolden * (hi - lo);
      f2 = at(x2);
    }
  }
  return std::min({f1, f2, at(0), at(1)});
}

// True when `from`'s centre lies in `into`'s core or so near it that the ball around the centre
// that fits in `from`'s core reaches deep into `into`'s: the cores overlap by half that ball.
bool CentreReaches(const ShapeVolume& from, const ShapeVolume& into) {
  const float near = 0.5f * std::min({from.core.x(), from.core.y(), from.core.z()});
  return near > 0 && BoxDistance2Local(into.core, into.pose.invXform(from.pose.getOrigin())) < near * near;
}

Overlapping Closer(float distance2, float reach) {
  return distance2 < reach * reach ? Overlapping::Yes : Overlapping::No;
}

// Two rounded boxes, by separating axes (the three faces of each and the nine edge pairs) in one
// pass for two sizes of each box: grown by the whole margin it holds the rounded box (an axis that
// separates those separates the rounded ones), grown by margin / sqrt(3) it lies inside it (when no
// axis separates those, the rounded ones overlap). A projection's radius is linear in the extents,
// so each axis is measured once for the cores and once for the margins' growth.
Overlapping RoundedBoxesOverlap(const ShapeVolume& a, const ShapeVolume& b) {
  constexpr float kInner = 0.57735f;
  // Too far apart for even the spheres around the outer boxes.
  const btVector3 d = b.pose.getOrigin() - a.pose.getOrigin();
  const float reach = (a.core + btVector3(a.margin, a.margin, a.margin)).length() +
                      (b.core + btVector3(b.margin, b.margin, b.margin)).length();
  if (d.length2() >= reach * reach) return Overlapping::No;
  // Deep inside: the cores overlap well, and so do the inner boxes around them; the separating
  // axes would say Yes at many times the cost (a vehicle's suction box over a full pit meets
  // dozens of pieces a step, most of them with their centres inside it).
  if (CentreReaches(b, a) || CentreReaches(a, b)) return Overlapping::Yes;

  const btMatrix3x3& ba = a.pose.getBasis();
  const btMatrix3x3& bb = b.pose.getBasis();
  float r[3][3], absR[3][3];
  constexpr float kEpsilon = 1e-6f;  // keeps near-parallel edges from making a false axis
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = ba.getColumn(i).dot(bb.getColumn(j));
      absR[i][j] = std::abs(r[i][j]) + kEpsilon;
    }
  }
  const float t[3] = {d.dot(ba.getColumn(0)), d.dot(ba.getColumn(1)), d.dot(ba.getColumn(2))};
  const btVector3& ea = a.core;
  const btVector3& eb = b.core;
  const float ma = a.margin, mb = b.margin;
  bool sure = true;  // no axis has separated the inner boxes
  // One axis: the centres' distance along it against the cores' radius plus the growth's (ga, gb:
  // the growth's radius per unit of margin). False when it separates the outer boxes.
  auto apart = [&](float distance, float coreRadius, float ga, float gb) {
    const float growth = ga * ma + gb * mb;
    if (distance >= coreRadius + growth) return true;
    if (distance >= coreRadius + growth * kInner) sure = false;
    return false;
  };
  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (apart(std::abs(t[i]), ea[i] + rb, 1, absR[i][0] + absR[i][1] + absR[i][2])) return Overlapping::No;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float distance = std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]);
    if (apart(distance, ra + eb[j], absR[0][j] + absR[1][j] + absR[2][j], 1)) return Overlapping::No;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float distance = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      if (apart(distance, ra + rb, absR[i2][j] + absR[i1][j], absR[i][j2] + absR[i][j1])) return Overlapping::No;
    }
  }
  return sure ? Overlapping::Yes : Overlapping::Unsure;
}

}  // namespace

Overlapping VolumesOverlap(const ShapeVolume& a, const ShapeVolume& b) {
  if (b.kind < a.kind) return VolumesOverlap(b, a);  // box, then sphere, then capsule
  const btVector3& ca = a.pose.getOrigin();
  const btVector3& cb = b.pose.getOrigin();
  switch (a.kind) {
    case Kind::Box:
      switch (b.kind) {
        case Kind::Box:
          return RoundedBoxesOverlap(a, b);
        case Kind::Sphere:
          return Closer(BoxDistance2(a, cb), b.radius + a.margin);
        case Kind::Capsule:
          return Closer(SegmentBoxDistance2(AxisOf(b), a), b.radius + a.margin);
      }
      break;
    case Kind::Sphere:
      if (b.kind == Kind::Sphere) return Closer((cb - ca).length2(), a.radius + b.radius);
      return Closer((ClosestOnSegment(AxisOf(b), ca) - ca).length2(), a.radius + b.radius);
    case Kind::Capsule:
      return Closer(SegmentDistance2(AxisOf(a), AxisOf(b)), a.radius + b.radius);
  }
  return Overlapping::No;
}

}  // namespace platform
