#pragma once
#include <vector>

#include "platform/render/Keyframe.h"

namespace platform {

template <class T>
class TypeBuilder;

// A designer-drawn function of time: keys joined by cubic Hermite segments. Before the first key
// it holds the first value, after the last key the last value. Designers write it as
// {"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1}, ...]}.
struct AnimationCurve {
  // Keys in time order (AddKey keeps them so; Evaluate also copes with a file's unsorted list).
  std::vector<Keyframe> keys;

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

  // Describes the fields designers write.
  static void Describe(TypeBuilder<AnimationCurve>& t);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // An S-curve from (t0, v0) to (t1, v1) that starts and ends flat.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // A curve that is `value` at all times.
  static AnimationCurve Constant(float t0, float t1, float value);

  // The curve's value at time t (0 for a curve without keys).
  float Evaluate(float t) const;
  // Inserts a key in time order; a key at the same time as an existing one replaces it.
  // Returns the key's index.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  // Number of keys.
  int Length() const { return static_cast<int>(keys.size()); }
  // Time of the first and last keys (0 without keys).
  float StartTime() const { return keys.empty() ? 0 : keys.front().time; }
  float EndTime() const { return keys.empty() ? 0 : keys.back().time; }

  // The cubic Hermite value between two keys at time t (t inside [a.time, b.time]).
  static float Segment(const Keyframe& a, const Keyframe& b, float t);
};

}  // namespace platform
