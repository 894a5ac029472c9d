/*
 * Adds a small turn to the object's local rotation each frame, scaled by frame time so that the
 * pace does not depend on frame rate.
 */
#include "game/effects/SelfRotation.h"

#include "platform/scene/TypeBuilder.h"
#include "platform/time/Time.h"

namespace game {

void SelfRotation::Describe(platform::TypeBuilder<SelfRotation>& t) {
  t.Field("direction", &SelfRotation::direction).Field("speed", &SelfRotation::speed);
}

void SelfRotation::OnCreate() { rotationObj = &GetTransform(); }

void SelfRotation::OnFrame() {
  platform::Transform* t = rotationObj.Get();
  if (!t) return;
  // Direction is not normalised, so its length scales the pace too: (0, 1, 0) at speed 3 over 0.02
  // s turns 0.06 degrees.
  const platform::Vec3 degrees = direction * speed * platform::Time::DeltaTime();
  if (degrees == platform::Vec3(0.0f)) return;  // nothing to turn (a zero direction, or paused time)
  t->SetLocalRotation(t->LocalRotation() * platform::math::Euler(degrees));
}

}  // namespace game
