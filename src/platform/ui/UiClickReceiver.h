#pragma once
#include "platform/ui/PointerEvent.h"

namespace platform {

// Offered by components that react to clicks on their interface element (buttons, click
// animations). A click is a press and a release on the same element.
class UiClickReceiver {
 public:
  virtual ~UiClickReceiver() = default;
  // The element was clicked (released over the element it was pressed on).
  virtual void OnPointerClick(const PointerEvent& event) = 0;
};

}  // namespace platform
