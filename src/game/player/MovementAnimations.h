#pragma once
#include <string_view>

#include "game/player/AnimationController.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animator;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class InputHandler;

// Keeps the animator's "move" flag on while there is movement input and its movement controller is
// on, writing it only when it changes.
class MovementAnimations : public AnimationController {
 public:
  // The animator's boolean parameter for moving.
  static constexpr std::string_view MOVE = "move";

  // Describes the designer-set fields: input.
  static void Describe(platform::TypeBuilder<MovementAnimations>& t);

  // Takes the animator of the own object, the id of "move" and the movement controller it belongs to.
  void OnCreate() override;
  // Writes "move" when its being driven with input or not has changed since the last write.
  void OnFrame() override;
  // Writes "move" false, and remembers that it did, so that enabling again during input puts the
  // flag back on at the next frame.
  void OnDisable() override;

  // The value last written to "move".
  bool Moving() const { return moving; }

 private:
  // The shared input asset must be set: there is no fallback for it.
  void ValidateFields(platform::ValidationReport& report) const;

  InputHandler* input = nullptr;
  platform::Ref<platform::Animator> animator;
  bool moving = false;
  int moveId = 0;
};

}  // namespace game
