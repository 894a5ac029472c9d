#include "game/effects/BuoyancyBob.h"

#include <cmath>

#include "platform/random/Random.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/time/Time.h"

namespace game {

void BuoyancyBob::Describe(platform::TypeBuilder<BuoyancyBob>& t) {
  t.Field("selfTransform", &BuoyancyBob::selfTransform)
      .Field("positionStrength", &BuoyancyBob::positionStrength)
      .Field("rotationStrength", &BuoyancyBob::rotationStrength)
      .Field("useUnscaledTime", &BuoyancyBob::useUnscaledTime);
}

void BuoyancyBob::OnCreate() {
  if (!selfTransform) selfTransform = &GetTransform();
  originalPosition = selfTransform->LocalPosition();
  originalRotation = selfTransform->LocalRotation();
  randomFrequency = platform::Random::Range(0.3f, 3.0f);
}

void BuoyancyBob::OnFrame() {
  platform::Transform* t = selfTransform.Get();
  if (!t) return;  // the designer's object is gone
  // The global clock, not a per-object one: objects drawn the same pace move in step.
  const double time = useUnscaledTime ? platform::Time::UnscaledTime() : platform::Time::CurrentTime();
  const float s = static_cast<float>(std::sin(time * randomFrequency));
  t->SetLocalPosition(originalPosition + platform::Vec3(0.0f, s * positionStrength, 0.0f));
  // Rock about z, then x, applied about the parent's axes after the rest rotation.
  const float a = s * rotationStrength;
  t->SetLocalRotation(platform::math::Euler({a, 0.0f, a}) * originalRotation);
}

}  // namespace game
