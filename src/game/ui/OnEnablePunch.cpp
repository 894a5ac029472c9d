/*
 * Plays a scale punch on the object's own transform at each enabling. The tween is kept in a
 * member so that the next enabling can finish it before the scale is read.
 */
#include "game/ui/OnEnablePunch.h"

#include "platform/assets/ValidationReport.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void OnEnablePunch::Describe(platform::TypeBuilder<OnEnablePunch>& t) {
  t.Field("punchScale", &OnEnablePunch::punchScale)
      .Field("duration", &OnEnablePunch::duration)
      .Field("vibrato", &OnEnablePunch::vibrato)
      .Field("elasticity", &OnEnablePunch::elasticity)
      .Validate(&OnEnablePunch::ValidateFields);
}

void OnEnablePunch::ValidateFields(platform::ValidationReport& report) const {
  if (duration < 0) report.Error("duration", "is negative");
  if (vibrato < 0) report.Error("vibrato", "is negative");
  if (elasticity < 0 || elasticity > 1) report.Warning("elasticity", "belongs in 0..1");
}

void OnEnablePunch::OnEnable() {
  // Reading the scale in the middle of the last punch would make that size the new rest size.
  if (punch_.IsActive()) punch_.Complete();
  platform::Transform& t = GetTransform();
  const platform::Vec3 rest = t.LocalScale();
  // The punch vector contains the rest scale itself: a rest of 1 with punchScale 0.2 punches by
  // 1.2 on each axis, and punchScale 0 still punches by 1.
  punch_ = platform::Tween::PunchScale(t, rest + platform::Vec3(punchScale), duration, vibrato, elasticity);
}

}  // namespace game
