#pragma once
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace platform {
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class InputHandler;

// A first-time player's hint ("Drag to drive"): it breathes gently while shown and goes for good,
// shrinking away, once the player has steered for driveSeconds in all. Levels that need no hint
// leave its object switched off.
class DriveHint : public platform::Component {
 public:
  // Describes the designer-set fields: input, driveSeconds, pulseScale, pulseDuration.
  static void Describe(platform::TypeBuilder<DriveHint>& t);

  // Starts breathing.
  void OnEnable() override;
  // Counts the time steered; past driveSeconds the hint shrinks away and switches itself off.
  void OnFrame() override;
  // Stops the breathing.
  void OnDisable() override;

  // True once the player has driven enough for the hint to go.
  bool Done() const { return done_; }

 private:
  // A hint without input never goes.
  void ValidateFields(platform::ValidationReport& report) const;
  void Gone();

  InputHandler* input = nullptr;
  float driveSeconds = 0.75f;
  float pulseScale = 1.08f;
  float pulseDuration = 0.6f;
  float steered_ = 0;
  bool done_ = false;
  platform::Tween tween_;
};

}  // namespace game
