/*
 * Holds what the formations share: the noise and scale fields, their check, and the jitter for one
 * point.
 */
#include "game/collection/FormationBase.h"

#include "platform/assets/ValidationReport.h"
#include "platform/random/Random.h"
#include "platform/render/ValueText.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void FormationBase::Describe(platform::TypeBuilder<FormationBase>& t) {
  t.Field("_noise", &FormationBase::_noise)
      .Field("Spread", &FormationBase::Spread)
      .Validate(&FormationBase::ValidateFields);
}

void FormationBase::ValidateFields(platform::ValidationReport& report) const {
  // Written as a negated range test so that NaN, which fails both comparisons, is reported too.
  if (!(_noise >= 0 && _noise <= 1)) {
    report.Warning("_noise", "belongs in 0..1, is " + platform::ValueText(_noise));
  }
}

platform::Vec3 FormationBase::GetNoise(const platform::Vec3& pos) const {
  // With _noise 0.5, a point at x = 4, z = 2 samples the noise at (2, 1).
  const float n = platform::Noise::Perlin(pos.x * _noise, pos.z * _noise);
  return {n, 0, n};
}

}  // namespace game
