#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {
class Referenceable;
class Transform;
}  // namespace platform

namespace game {

// The way a produced brick or money bundle goes from the start of its production line: a move to
// the end of the line, then a move to its place, each leg taking the same time. It belongs to the
// good (a member of its component), so whoever takes the good off the yard can end the way there:
// a good that is collected must not go on sliding to a place it no longer holds.
class GoodsTravel {
 public:
  GoodsTravel() = default;
  GoodsTravel(const GoodsTravel&) = delete;
  GoodsTravel& operator=(const GoodsTravel&) = delete;

  // Ends any earlier way of the good, then moves `item` (already at the start) to `lineEnd` and
  // from there to `place`, `legSeconds` each, with `ease` (Unset: the tween system's default).
  // `owner` is the good's component: once it is destroyed the second leg no longer starts.
  void Start(platform::Referenceable& owner, platform::Transform& item, const platform::Vec3& lineEnd,
             const platform::Vec3& place, float legSeconds, platform::Ease ease);
  // Ends the way where the good is now; the second leg will not start.
  void Kill();
  // True while a leg is under way.
  bool IsTravelling() const { return leg.IsActive(); }

 private:
  static void ReachedLineEnd(void* self);
  platform::Tween Move(const platform::Vec3& to);

  platform::Tween leg;
  platform::Ref<platform::Transform> item;
  platform::Vec3 destination{0, 0, 0};
  float legSeconds = 0;
  platform::Ease ease = platform::Ease::Unset;
  bool toPlace = false;  // the leg under way is the second one
};

}  // namespace game
