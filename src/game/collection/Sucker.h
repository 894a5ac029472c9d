#pragma once
#include "platform/render/AnimationCurve.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Transform;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The vehicle's suction point. Its object carries the collider tagged "Sucker"; the chunks it
// touches fly to SuckPoint themselves (see Pickable), so the sucker has no work of its own.
class Sucker : public platform::Component {
 public:
  Sucker() : SUCK_DISTANCE(0.1f) {}

  // Where captured chunks fly to; it moves with the vehicle.
  platform::Ref<platform::Transform> SuckPoint;
  // Curve time a flying chunk advances per second.
  float SuckSpeed = 0;
  // Curve time to the share of the way flown: 0 at the chunk's start, 1 at SuckPoint.
  platform::AnimationCurve SuckingCurve;
  // A chunk closer than this to SuckPoint has arrived (exactly this far has not).
  const float SUCK_DISTANCE;

  static void Describe(platform::TypeBuilder<Sucker>& t);

 private:
  // A captured chunk has already left the ground: a sucker that cannot bring it in would lose it,
  // and its layer could never be cleared.
  void ValidateFields(platform::ValidationReport& report) const;
};

}  // namespace game
