/*
 * Registers and checks the designer's base values and copies them into the working ones. Inti
 * overwrites whatever an upgrade had set, so upgrade scaling has to be applied after it.
 */
#include "game/core/MovementSettings.h"

#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void MovementSettings::Describe(platform::TypeBuilder<MovementSettings>& t) {
  t.Field("BaseSpeed", &MovementSettings::BaseSpeed)
      .Field("BaseAcceleration", &MovementSettings::BaseAcceleration)
      .Field("BaseStearing", &MovementSettings::BaseStearing)
      .Validate(&MovementSettings::ValidateFields);
}

void MovementSettings::ValidateFields(platform::ValidationReport& report) const {
  if (BaseSpeed <= 0) report.Error("BaseSpeed", "must be above 0: the vehicle would not move");
  // Exactly 1 passes, while 0 and 1.5 do not; this only warns, whereas a bad speed or steering
  // value is an error.
  if (BaseAcceleration <= 0 || BaseAcceleration > 1) {
    report.Warning("BaseAcceleration", "is a per-frame blend and belongs in (0, 1]: 0 never moves, above 1 jumps");
  }
  if (BaseStearing <= 0) report.Error("BaseStearing", "must be above 0: the vehicle would never turn");
}

void MovementSettings::Inti() {
  speed = BaseSpeed;
  acceleration = BaseAcceleration;
  stearing = BaseStearing;
}

}  // namespace game
