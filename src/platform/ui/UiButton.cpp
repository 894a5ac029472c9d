/*
 * Turns a delivered click into the wired calls and then the event, unless those calls destroyed
 * the button.
 */
#include "platform/ui/UiButton.h"

#include "platform/scene/TypeBuilder.h"

namespace platform {

void UiButton::Describe(TypeBuilder<UiButton>& t) {
  t.Field("Clicked", &UiButton::Clicked).Field("interactable", &UiButton::interactable);
}

void UiButton::OnPointerClick(const PointerEvent&) {
  if (!interactable) return;
  Clicked.Invoke();
  if (IsAlive()) ClickedEvent.Raise();
}

}  // namespace platform
