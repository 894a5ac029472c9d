#include "game/upgrades/LoaderBodyUpgrade.h"

#include <algorithm>
#include <cmath>

#include "game/core/UpgradeHandler.h"
#include "game/upgrades/UpgradeVizual.h"
#include "platform/assets/ValidationReport.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Ease.h"

namespace game {

void LoaderBodyUpgrade::Describe(platform::TypeBuilder<LoaderBodyUpgrade>& t) {
  t.Field("upgrades", &LoaderBodyUpgrade::upgrades)
      .Field("duration", &LoaderBodyUpgrade::duration)
      .Field("scaleFactor", &LoaderBodyUpgrade::scaleFactor)
      .Field("scaleDirection", &LoaderBodyUpgrade::scaleDirection)
      .Field("brickHolder", &LoaderBodyUpgrade::brickHolder)
      .Field("zShiftPerUpgrade", &LoaderBodyUpgrade::zShiftPerUpgrade)
      .Validate(&LoaderBodyUpgrade::ValidateFields);
}

void LoaderBodyUpgrade::ValidateFields(platform::ValidationReport& report) const {
  if (!upgrades) report.Error("upgrades", "is not set: the body could never grow");
  if (!(duration >= 0) || !std::isfinite(duration)) report.Error("duration", "must be 0 or more seconds");
  if (!std::isfinite(scaleFactor)) report.Error("scaleFactor", "is not a number");
  if (!std::isfinite(zShiftPerUpgrade)) report.Error("zShiftPerUpgrade", "is not a number");
}

void LoaderBodyUpgrade::OnCreate() {
  authoredScale_ = GetTransform().LocalScale();
  std::vector<UpgradeVizual*> found;
  GetObject().GetComponentsInChildren(found);
  vizualUpgrades.clear();
  vizualUpgrades.reserve(found.size());
  for (UpgradeVizual* part : found) {
    vizualUpgrades.emplace_back(part);
    ListenWhileAlive<&LoaderBodyUpgrade::Upgrade>(part->Upgraded);
  }
}

int LoaderBodyUpgrade::MinimumLevel() const {
  if (!upgrades) return 0;
  return std::min({upgrades->CapacityUpgradeLevel(), upgrades->PowerUpgradeLevel(), upgrades->SpeedUpgradeLevel()});
}

void LoaderBodyUpgrade::OnFirstFrame() {
  upgraded = MinimumLevel();
  const float steps = static_cast<float>(upgraded);
  goal_ = authoredScale_ + scaleDirection * (scaleFactor * steps);
  GetTransform().SetLocalScale(goal_);
  if (platform::Transform* holder = brickHolder.Get()) {
    holder->SetLocalPosition(platform::math::Forward * (zShiftPerUpgrade * steps));
  }
  shown_ = true;
}

void LoaderBodyUpgrade::Upgrade() {
  // Before the first frame the restored minimum is not on show yet; the first frame shows it all.
  if (!shown_) return;
  const int m = MinimumLevel();
  if (upgraded >= m) return;
  // One purchase raises the minimum by one at most, but two quick purchases can both raise it
  // before the first growth has ended: the body takes over every step it is behind, not just one.
  const int steps = m - upgraded;
  upgraded = m;

  platform::Transform& t = GetTransform();
  if (!tween_.IsActive()) goal_ = t.LocalScale();
  goal_ += scaleDirection * (scaleFactor * static_cast<float>(steps));
  tween_.Kill();  // the new growth goes on from where the last one has got to
  tween_ = platform::Tween::Scale(t, goal_, duration).SetEase(platform::Ease::Linear);

  for (const platform::Ref<UpgradeVizual>& ref : vizualUpgrades) {
    UpgradeVizual* part = ref.Get();
    if (!part) continue;
    for (int i = 0; i < steps; ++i) part->Downgrade();
  }
  if (platform::Transform* holder = brickHolder.Get()) {
    holder->SetLocalPosition(holder->LocalPosition() +
                             platform::math::Forward * (zShiftPerUpgrade * static_cast<float>(steps)));
  }
}

}  // namespace game
