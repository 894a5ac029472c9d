#include "game/ui/JoysticVizualizer.h"

#include <cmath>
#include <string>

#include "game/core/Helper.h"
#include "game/player/InputHandler.h"
#include "platform/assets/ValidationReport.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiImage.h"

namespace game {

void JoysticVizualizer::Describe(platform::TypeBuilder<JoysticVizualizer>& t) {
  t.Field("input", &JoysticVizualizer::input)
      .Field("mover", &JoysticVizualizer::mover)
      .Field("clamp", &JoysticVizualizer::clamp)
      .Validate(&JoysticVizualizer::ValidateFields);
}

void JoysticVizualizer::ValidateFields(platform::ValidationReport& report) const {
  if (!input) report.Error("input", "must be set: the joystick has no touches to draw");
  if (!mover) report.Warning("mover", "is not set: the joystick shows no knob");
  if (clamp < 0) report.Error("clamp", "must be at least 0, is " + std::to_string(clamp));
}

void JoysticVizualizer::OnCreate() {
  image = GetComponent<platform::UiImage>();
  // A shown joystick under a finger that lifts and comes down again in one frame would otherwise
  // make that new touch look as if it began on the interface.
  if (platform::UiImage* base = image.Get()) base->SetRaycastTarget(false);
  if (platform::UiImage* knob = mover.Get()) knob->SetRaycastTarget(false);
  SetShown(false);
}

void JoysticVizualizer::OnFrame() {
  if (!input) return;
  const platform::TouchRecord& touch = input->Touch;
  switch (touch.phase) {
    case platform::TouchPhase::Began:
      touchId_ = touch.touchId;
      Begin(touch.position, touch.startPosition);
      break;
    case platform::TouchPhase::Moved:
    case platform::TouchPhase::Stationary:
      if (touch.touchId != 0 && touch.touchId != touchId_) {
        // Its Began record came and went within the last frame: begin where it began.
        touchId_ = touch.touchId;
        Begin(touch.startPosition, touch.startPosition);
        Move(touch.position, touch.startPosition);
      } else if (touch.phase == platform::TouchPhase::Moved) {
        Move(touch.position, touch.startPosition);
      }
      break;
    case platform::TouchPhase::Ended:
    case platform::TouchPhase::Canceled:
    case platform::TouchPhase::None:
      // A canceled touch is over as much as an ended one, and the empty record is what the input
      // hands on when it lets go of the finger (switched off for the level's end show): a joystick
      // left standing under no finger looks stuck.
      touchId_ = touch.touchId;
      SetShown(false);
      break;
  }
}

void JoysticVizualizer::Begin(const platform::Vec2& at, const platform::Vec2& startPosition) {
  if (Helper::IsOverUi(startPosition)) return;
  GetTransform().SetPosition(platform::Vec3(at.x, at.y, 0));
  if (platform::UiImage* knob = mover.Get()) knob->GetTransform().SetLocalPosition(platform::Vec3(0, 0, 0));
  SetShown(true);
}

void JoysticVizualizer::Move(const platform::Vec2& position, const platform::Vec2& startPosition) {
  platform::Vec2 offset = position - startPosition;
  const float limit = static_cast<float>(clamp);
  const float lengthSqr = glm::dot(offset, offset);
  if (lengthSqr > limit * limit) offset *= limit / std::sqrt(lengthSqr);
  if (platform::UiImage* knob = mover.Get())
    knob->GetTransform().SetLocalPosition(platform::Vec3(offset.x, offset.y, 0));
}

void JoysticVizualizer::SetShown(bool shown) {
  if (platform::UiImage* base = image.Get()) base->SetEnabled(shown);
  if (platform::UiImage* knob = mover.Get()) knob->SetEnabled(shown);
}

bool JoysticVizualizer::Shown() const {
  if (const platform::UiImage* base = image.Get()) return base->Enabled();
  const platform::UiImage* knob = mover.Get();
  return knob && knob->Enabled();
}

}  // namespace game
