#pragma once
#include "platform/events/Event.h"
#include "platform/scene/Calls.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiClickReceiver.h"

namespace platform {

template <class T>
class TypeBuilder;

// Makes its interface element clickable: each click (press and release on the element) calls
// the designer-wired "Clicked" list, then raises ClickedEvent for code listeners. A button that
// is not interactable ignores clicks.
class UiButton : public Component, public UiClickReceiver {
 public:
  // Describes the designer-set fields.
  static void Describe(TypeBuilder<UiButton>& t);

  // Designer-wired calls made on each click.
  Calls<> Clicked;
  // Raised on each click, after the designer-wired calls.
  Event<> ClickedEvent;

  bool Interactable() const { return interactable; }
  void SetInteractable(bool on) { interactable = on; }

  // Calls the wired list, then raises ClickedEvent (nothing while not interactable).
  void OnPointerClick(const PointerEvent& event) override;

 private:
  bool interactable = true;
};

}  // namespace platform
