#pragma once
#include "game/player/AnimationController.h"

namespace platform {
class Material;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class InputHandler;

// Scrolls the vehicle's track texture while it is driven and there is movement input, faster the
// longer the input. The material is shared: every renderer that uses it scrolls together.
class LoaderAnimations : public AnimationController {
 public:
  // Describes the designer-set fields: input, material, trackSpeed.
  static void Describe(platform::TypeBuilder<LoaderAnimations>& t);

  // Moves the main texture's offset down by input length x trackSpeed x the frame time while driven.
  void OnFrame() override;

 private:
  // The shared input asset and the track material must be set: there is no fallback for them.
  void ValidateFields(platform::ValidationReport& report) const;

  InputHandler* input = nullptr;
  platform::Material* material = nullptr;
  float trackSpeed = 2.0f;  // texture units per second at full input
};

}  // namespace game
