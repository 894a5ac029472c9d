#pragma once

namespace platform {

template <class T>
class TypeBuilder;

// One key of an animation curve: a value at a time, with the slopes the curve leaves the key
// with (outTangent) and arrives at it with (inTangent), in value per unit of time.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  // Describes the fields designers write.
  static void Describe(TypeBuilder<Keyframe>& t);
};

}  // namespace platform
