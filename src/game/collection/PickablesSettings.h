#pragma once
#include "platform/math/Math.h"
#include "platform/scene/DataAsset.h"

namespace platform {
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// How the loose parts of a pickables holder hop and home in on the vehicle: one asset shared by
// every part.
class PickablesSettings : public platform::DataAsset {
 public:
  // Arrival threshold of the homing flight. The part's squared distance to its target is compared
  // with the square root of this value (0.1 lets a part vanish once it is about 0.56 units away).
  float PickedOnDistance = 0.1f;

  static void Describe(platform::TypeBuilder<PickablesSettings>& t);

  // A fresh hop height in world units, drawn uniformly from jumpPower's ends (both included).
  float JumpPower() const;
  // A fresh base duration in seconds, drawn uniformly from collectDuration's ends (both included).
  float CollectDuration() const;

 private:
  // Both durations must be above 0: the flight's rate is the distance divided by half a duration,
  // and a part that can never come close enough would ride along on the vehicle for good.
  void ValidateFields(platform::ValidationReport& report) const;

  platform::Vec2 jumpPower{0.5f, 2.0f};        // (minimum, maximum) hop height
  platform::Vec2 collectDuration{0.1f, 0.8f};  // (minimum, maximum) base duration; half is used
};

}  // namespace game
