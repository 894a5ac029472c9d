#include "game/production/GoodsTravel.h"

#include "platform/events/Delegate.h"
#include "platform/scene/Referenceable.h"
#include "platform/scene/Transform.h"

namespace game {

void GoodsTravel::Start(platform::Referenceable& owner, platform::Transform& target, const platform::Vec3& lineEnd,
                        const platform::Vec3& place, float seconds, platform::Ease easing) {
  // A pooled good may come back while an earlier way still runs: only the new one counts.
  Kill();
  item = &target;
  destination = place;
  legSeconds = seconds;
  ease = easing;
  toPlace = false;
  // Bound to the good's own liveness: the member outlives no callback of a destroyed good.
  leg = Move(lineEnd).OnComplete(platform::Delegate<>::Raw(this, &GoodsTravel::ReachedLineEnd, owner.Life()));
}

void GoodsTravel::Kill() {
  leg.Kill();
  leg = platform::Tween();
  toPlace = false;
}

void GoodsTravel::ReachedLineEnd(void* self) {
  auto* travel = static_cast<GoodsTravel*>(self);
  if (!travel->item || travel->toPlace) return;
  travel->toPlace = true;
  travel->leg = travel->Move(travel->destination);
}

platform::Tween GoodsTravel::Move(const platform::Vec3& to) {
  platform::Tween t = platform::Tween::Move(*item, to, legSeconds);
  if (ease != platform::Ease::Unset) t.SetEase(ease);
  return t;
}

}  // namespace game
