#pragma once
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"
#include "platform/ui/UiClickReceiver.h"

namespace platform {
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Squeezes its interface element when clicked and lets it spring back, ignoring clicks until the
// squeeze is over.
class ClickAnimation : public platform::Component, public platform::UiClickReceiver {
 public:
  // Describes the designer-set fields: duration, scale, type.
  static void Describe(platform::TypeBuilder<ClickAnimation>& t);

  // From the first frame on, clicks squeeze the element.
  void OnFirstFrame() override;
  // Unless a squeeze is running: scales the element to (scale, scale, scale) over half the
  // duration and back to where it was over the other half.
  void OnPointerClick(const platform::PointerEvent& event) override;

  // True when a click starts a squeeze.
  bool Interactable() const { return interactable; }

 private:
  // A squeeze with no length, or one that turns the element inside out, is a slip of the designer.
  void ValidateFields(platform::ValidationReport& report) const;
  void SqueezeDone() { interactable = true; }

  float duration = 0.5f;  // seconds, there and back
  float scale = 0.8f;     // at the bottom of the squeeze, on every axis
  platform::Ease type = platform::Ease::Unset;
  bool interactable = false;
};

}  // namespace game
