/*
 * Runs one scale tween at a time on its own object: an endless pulse, then a final shrink. OnFrame
 * adds up steering time and, at the limit, sets done_, which stops both the counting and any new
 * pulse. The shrink's completion switches the object off.
 */
#include "game/ui/DriveHint.h"

#include <string>

#include "game/player/InputHandler.h"
#include "platform/assets/ValidationReport.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/time/Time.h"

namespace game {

void DriveHint::Describe(platform::TypeBuilder<DriveHint>& t) {
  t.Field("input", &DriveHint::input)
      .Field("driveSeconds", &DriveHint::driveSeconds)
      .Field("pulseScale", &DriveHint::pulseScale)
      .Field("pulseDuration", &DriveHint::pulseDuration)
      .Validate(&DriveHint::ValidateFields);
}

void DriveHint::ValidateFields(platform::ValidationReport& report) const {
  if (!input) report.Error("input", "must be set: the hint would never go");
  // Written as a negated comparison so that NaN is refused too.
  if (!(pulseDuration > 0)) report.Error("pulseDuration", "must be above 0 seconds");
}

void DriveHint::OnEnable() {
  if (done_) return;
  GetTransform().SetLocalScale(platform::Vec3(1, 1, 1));
  tween_ = platform::Tween::Scale(GetTransform(), pulseScale, pulseDuration)
               .SetEase(platform::Ease::InOutSine)
               .SetLoops(-1, platform::LoopType::Yoyo);
}

void DriveHint::OnDisable() { tween_.Kill(); }

void DriveHint::OnFrame() {
  if (done_ || !input) return;
  // Only frames with steering input count, and pauses do not reset the sum. At driveSeconds 0.75,
  // three steered frames of 0.25 seconds are enough.
  if (!platform::math::IsZero(input->RawInput)) steered_ += platform::Time::DeltaTime();
  if (steered_ < driveSeconds) return;
  done_ = true;
  // The pulse never ends by itself and would go on writing the same scale as the shrink.
  tween_.Kill();
  tween_ = platform::Tween::Scale(GetTransform(), 0.0f, 0.25f)
               .SetEase(platform::Ease::InBack)
               .OnComplete(platform::Delegate<>::Bind<&DriveHint::Gone>(this));
}

void DriveHint::Gone() { GetObject().SetActive(false); }

}  // namespace game
