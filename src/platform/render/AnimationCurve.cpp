#include "platform/render/AnimationCurve.h"

#include <algorithm>

#include "platform/scene/TypeBuilder.h"

namespace platform {

void Keyframe::Describe(TypeBuilder<Keyframe>& t) {
  t.Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("inTangent", &Keyframe::inTangent)
      .Field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::Describe(TypeBuilder<AnimationCurve>& t) { t.Field("keys", &AnimationCurve::keys); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t1 == t0) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t1 == t0) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
  return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({Keyframe{t0, value, 0, 0}, Keyframe{t1, value, 0, 0}});
}

float AnimationCurve::Segment(const Keyframe& a, const Keyframe& b, float t) {
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float s = (t - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time; over a segment of length dt they scale by dt.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float AnimationCurve::Evaluate(float t) const {
  const std::size_t n = keys.size();
  if (n == 0) return 0;
  if (n == 1) return keys[0].value;
  auto earlier = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
  if (!std::is_sorted(keys.begin(), keys.end(), earlier)) {
    // Files may list keys out of order: answer as if they were sorted, without sorting (this runs
    // every frame for a flying chunk). The segment is the latest key at or before t and the
    // earliest key after it.
    const Keyframe *first = &keys[0], *last = &keys[0], *a = nullptr, *b = nullptr;
    for (const Keyframe& k : keys) {
      if (k.time < first->time) first = &k;
      if (k.time >= last->time) last = &k;
      if (k.time <= t && (!a || k.time >= a->time)) a = &k;
      if (k.time > t && (!b || k.time < b->time)) b = &k;
    }
    if (!a) return first->value;
    if (!b) return last->value;
    return Segment(*a, *b, t);
  }
  if (!(t > keys.front().time)) return keys.front().value;  // also catches NaN
  if (t >= keys.back().time) return keys.back().value;
  // The first key later than t closes the segment.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  return Segment(a, b, t);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(keys.begin(), keys.end(), key.time, [](const Keyframe& k, float v) { return k.time < v; });
  if (it != keys.end() && it->time == key.time) {
    *it = key;
  } else {
    it = keys.insert(it, key);
  }
  return static_cast<int>(it - keys.begin());
}

}  // namespace platform
