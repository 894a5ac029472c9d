#pragma once
#include "game/collection/PointSequence.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The pattern a Spawner lays its copies out in: points relative to the spawner, jittered with
// Perlin noise and scaled as a whole.
class FormationBase : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<FormationBase>& t);

  // The points, relative to the spawner, each made as the caller's loop asks for it.
  virtual PointSequence EvaluatePoints() const = 0;
  // The jitter of a point: (n, 0, n), n the Perlin noise (about 0..1) at (x, z) times the noise
  // frequency. At frequency 0 every point gets the noise of the origin.
  platform::Vec3 GetNoise(const platform::Vec3& pos) const;

 protected:
  float _noise = 0;  // frequency of the jitter, meant to lie within 0..1
  float Spread = 1;  // scale of every point, jitter included

 private:
  void ValidateFields(platform::ValidationReport& report) const;
};

}  // namespace game
