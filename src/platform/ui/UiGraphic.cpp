/*
 * Gives a drawn element its rectangle, found on demand, cached, and added at creation when the
 * object has none.
 */
#include "platform/ui/UiGraphic.h"

#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiRect.h"

namespace platform {

void UiGraphic::Describe(TypeBuilder<UiGraphic>& t) {
  t.Field("color", &UiGraphic::color).Field("raycastTarget", &UiGraphic::raycastTarget);
}

UiRect* UiGraphic::Rect() const {
  // Looks again when the cached rect has died, so a replacement is found.
  if (!rect_ || !rect_->IsAlive()) rect_ = GetComponent<UiRect>();
  return rect_;
}

void UiGraphic::OnCreate() {
  if (!Rect()) rect_ = GetObject().AddComponent<UiRect>();
}

}  // namespace platform
