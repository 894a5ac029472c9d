#include "game/ui/ClickAnimation.h"

#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Tween.h"

namespace game {

void ClickAnimation::Describe(platform::TypeBuilder<ClickAnimation>& t) {
  t.Field("duration", &ClickAnimation::duration)
      .Field("scale", &ClickAnimation::scale)
      .Field("type", &ClickAnimation::type)
      .Validate(&ClickAnimation::ValidateFields);
}

void ClickAnimation::ValidateFields(platform::ValidationReport& report) const {
  if (duration < 0) report.Error("duration", "is negative");
  if (scale < 0) report.Warning("scale", "is negative: the element is turned inside out at the bottom of the squeeze");
}

void ClickAnimation::OnFirstFrame() { interactable = true; }

void ClickAnimation::OnPointerClick(const platform::PointerEvent& event) {
  (void)event;
  if (!interactable) return;
  interactable = false;
  // Out to the absolute target and back again: the second, mirrored loop ends at the element's
  // own rest scale, whatever it is.
  platform::Tween::Scale(GetTransform(), platform::Vec3(scale), duration * 0.5f)
      .SetEase(type)
      .SetLoops(2, platform::LoopType::Yoyo)
      .OnComplete(platform::Delegate<>::Bind<&ClickAnimation::SqueezeDone>(this));
}

}  // namespace game
