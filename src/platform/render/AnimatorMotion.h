#pragma once
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace platform {

template <class T>
class TypeBuilder;

// One designer-set motion of an animator: while the boolean `parameter` is true, the `target`
// part blends toward its rest pose moved by `position`, turned by `rotation` (Euler degrees)
// and scaled by `scale`; while it is false it blends back to rest. `speed` is the blend's
// change per second (0 or less: at once).
struct AnimatorMotion {
  std::string parameter;
  Ref<Transform> target;
  Vec3 position{0, 0, 0};
  Vec3 rotation{0, 0, 0};
  Vec3 scale{1, 1, 1};
  float speed = 5;

  // Describes the fields designers write.
  static void Describe(TypeBuilder<AnimatorMotion>& t);
};

}  // namespace platform
