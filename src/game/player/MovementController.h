#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class CharacterBody;
class Transform;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class AnimationController;
class InputHandler;
class MovementSettings;

// Drives a character body (the loader vehicle, the walking worker) from the shared movement
// vector: turns the body toward the input, blends its velocity toward forward x input length x
// speed, and moves it. The body always goes along its own forward axis; the input only turns it
// and sets how fast. Its animation component is switched on and off with it.
class MovementController : public platform::Component {
 public:
  // Describes the designer-set fields: input, settings.
  static void Describe(platform::TypeBuilder<MovementController>& t);

  // Puts the base driving values in force, takes the own transform, body and first animation
  // component (on the object or its active descendants), and starts at rest. Runs before the game
  // manager's creation in a level load (order 0 against its 100), so the upgrade handler's Init
  // scales the values afterwards.
  void OnCreate() override;
  // Switches the body and the animation component on.
  void OnEnable() override;
  // Switches the body and the animation component off; the velocity is kept.
  void OnDisable() override;
  // Turns toward the input at the steering rate, then, while the body is enabled, blends the
  // velocity once per frame and moves.
  void OnFrame() override;

  // The current velocity in world units per second; kept across disabling, reset only on creation.
  platform::Vec3 Move{0, 0, 0};

 private:
  // The shared assets must be set: there is no fallback for them.
  void ValidateFields(platform::ValidationReport& report) const;

  InputHandler* input = nullptr;
  MovementSettings* settings = nullptr;
  platform::Ref<platform::Transform> controllerTransform;
  platform::Ref<platform::CharacterBody> characterController;
  platform::Ref<AnimationController> animations;
};

}  // namespace game
