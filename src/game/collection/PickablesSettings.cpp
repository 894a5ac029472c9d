/*
 * Holds the ranges that shape a part's hop and flight, and draws a new random value at each call,
 * so parts sharing one asset still move differently.
 */
#include "game/collection/PickablesSettings.h"

#include "platform/assets/ValidationReport.h"
#include "platform/random/Random.h"
#include "platform/render/ValueText.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void PickablesSettings::Describe(platform::TypeBuilder<PickablesSettings>& t) {
  t.Field("jumpPower", &PickablesSettings::jumpPower)
      .Field("collectDuration", &PickablesSettings::collectDuration)
      .Field("PickedOnDistance", &PickablesSettings::PickedOnDistance)
      .Validate(&PickablesSettings::ValidateFields);
}

void PickablesSettings::ValidateFields(platform::ValidationReport& report) const {
  // Both ends are checked because a draw can land on either. The negated comparison also refuses
  // NaN, for which "above 0" is false.
  if (!(collectDuration.x > 0) || !(collectDuration.y > 0)) {
    report.Error("collectDuration", "must be above 0 at both ends, is (" + platform::ValueText(collectDuration.x) +
                                        ", " + platform::ValueText(collectDuration.y) +
                                        "): a part's flight rate would divide by zero");
  }
  if (!(PickedOnDistance > 0)) {
    report.Error("PickedOnDistance", "must be above 0, is " + platform::ValueText(PickedOnDistance) +
                                         ": parts would never vanish and would ride on the vehicle for good");
  }
}

float PickablesSettings::JumpPower() const { return platform::Random::Range(jumpPower.x, jumpPower.y); }

// Two calls give two different durations, so a caller must keep the one it drew.
// Pickables::Collect halves it: a draw of 0.4 makes a hop of 0.2 seconds.
float PickablesSettings::CollectDuration() const {
  return platform::Random::Range(collectDuration.x, collectDuration.y);
}

}  // namespace game
