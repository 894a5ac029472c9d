#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class UiImage;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class InputHandler;

// Draws the floating joystick from the input handler's current touch: where a touch begins
// (outside the interface's own controls) the base appears under the finger, and the knob follows
// the finger's offset from that point, held within `clamp` of the base's centre. It hides when the
// touch ends. It only draws: the steering is the input handler's. The base is the image on the
// component's own object, on a screen canvas (its world position is the touch's screen position);
// the knob is expected as the base's child.
class JoysticVizualizer : public platform::Component {
 public:
  // Describes the designer-set fields: input, mover, clamp.
  static void Describe(platform::TypeBuilder<JoysticVizualizer>& t);

  // Takes the base image and hides base and knob until a touch begins. Neither ever stops a
  // pointer: the joystick is drawing, not interface.
  void OnCreate() override;
  // Follows the current touch: Began shows and places, Moved moves the knob, Ended hides.
  void OnFrame() override;

  // True while base and knob are drawn.
  bool Shown() const;

 private:
  // The joystick needs its touches; without a knob only the base shows; a negative radius is no radius.
  void ValidateFields(platform::ValidationReport& report) const;
  // A touch begins: shown under the finger with the knob centred, unless it began on the interface.
  void Begin(const platform::Vec2& at, const platform::Vec2& startPosition);
  // The knob at the finger's offset from the start, at most `clamp` away.
  void Move(const platform::Vec2& position, const platform::Vec2& startPosition);
  void SetShown(bool shown);

  InputHandler* input = nullptr;
  platform::Ref<platform::UiImage> mover;
  platform::Ref<platform::UiImage> image;
  int clamp = 100;  // in the knob's parent's units
  // The touch whose beginning was handled last: a touch that began and moved within one frame
  // shows its first record here as Moved, and still has to begin.
  int touchId_ = 0;
};

}  // namespace game
