/*
 * Grows and shrinks a part by animating its local scale towards goal_, the scale it will have once
 * every step so far has played out. Upgrade and Downgrade both go through Step, which replaces the
 * running animation, and Finished announces growth when the last one ends.
 */
#include "game/upgrades/UpgradeVizual.h"

#include <cmath>

#include "game/core/UpgradeHandler.h"
#include "platform/assets/ValidationReport.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void UpgradeVizual::Describe(platform::TypeBuilder<UpgradeVizual>& t) {
  t.Field("upgrades", &UpgradeVizual::upgrades)
      .Field("duration", &UpgradeVizual::duration)
      .Field("scaleFactor", &UpgradeVizual::scaleFactor)
      .Field("scaleDirection", &UpgradeVizual::scaleDirection)
      .Field("type", &UpgradeVizual::type)
      .Validate(&UpgradeVizual::ValidateFields);
}

void UpgradeVizual::ValidateFields(platform::ValidationReport& report) const {
  if (!upgrades) report.Error("upgrades", "is not set: the part could never grow");
  if (!(duration >= 0) || !std::isfinite(duration)) report.Error("duration", "must be 0 or more seconds");
  if (!std::isfinite(scaleFactor)) report.Error("scaleFactor", "is not a number");
}

void UpgradeVizual::Upgrade() {
  // The flag outlives a replaced animation, so growths that run into each other are announced
  // once, at the end of the last animation.
  growthPending_ = true;
  Step(1);
}

void UpgradeVizual::Downgrade() { Step(-1); }

void UpgradeVizual::Step(float steps) {
  platform::Transform& t = GetTransform();
  if (!tween_.IsActive()) goal_ = t.LocalScale();
  // With a step of 0.1, two quick purchases at scale 1 set the goal to 1.1 and then 1.2, even if
  // the part has only reached 1.04 by the second.
  goal_ += scaleDirection * (scaleFactor * steps);
  // The new animation starts from wherever the old one has got to; the old one must not go on
  // pulling the scale towards its own end.
  tween_.Kill();
  tween_ = platform::Tween::Scale(t, goal_, duration)
               .SetEase(type)
               .OnComplete(platform::Delegate<>::Bind<&UpgradeVizual::Finished>(this));
}

void UpgradeVizual::Finished() {
  // The handle and the flag are cleared before the event is raised, because the body may answer by
  // calling Downgrade on this very part. Clearing them afterwards would lose the animation that
  // call has just started.
  tween_ = {};
  if (!growthPending_) return;
  growthPending_ = false;
  Upgraded.Raise();
}

}  // namespace game
