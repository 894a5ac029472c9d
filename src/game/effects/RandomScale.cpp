/*
 * Picks one random factor at creation and uses it as the object's size on all three axes.
 */
#include "game/effects/RandomScale.h"

#include "platform/random/Random.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void RandomScale::Describe(platform::TypeBuilder<RandomScale>& t) {
  t.Field("scaleRange", &RandomScale::scaleRange).Field("randomizeOnAwake", &RandomScale::randomizeOnAwake);
}

void RandomScale::OnCreate() {
  if (!randomizeOnAwake) return;
  const float r = platform::Random::Range(scaleRange.x, scaleRange.y);
  // The authored scale is replaced, not multiplied: a draw of 0.3 gives (0.3, 0.3, 0.3) whatever
  // it was.
  GetTransform().SetLocalScale(platform::Vec3(r));
}

}  // namespace game
