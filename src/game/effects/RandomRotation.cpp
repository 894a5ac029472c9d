/*
 * Gives an object a random heading once, on creation, by composing a random turn with its existing
 * rotation.
 */
#include "game/effects/RandomRotation.h"

#include "platform/math/Math.h"
#include "platform/random/Random.h"
#include "platform/scene/Transform.h"

namespace game {

void RandomRotation::OnCreate() {
  const float heading = platform::math::EulerAngles(platform::Random::RotationUniform()).y;
  platform::Transform& t = GetTransform();
  // Multiplying on the right turns about the object's own up axis, so an authored tilt is kept.
  t.SetLocalRotation(t.LocalRotation() * platform::math::AngleAxis(heading, platform::math::Up));
}

}  // namespace game
