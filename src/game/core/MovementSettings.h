#pragma once
#include "platform/scene/DataAsset.h"

namespace platform {
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The vehicle's driving values: the designer's base values and the values in force, which the
// speed upgrade scales and the movement controller reads.
class MovementSettings : public platform::DataAsset {
 public:
  // World units per second at full input, at speed level 0.
  float BaseSpeed = 0;
  // Per-frame blend of the velocity toward its target, 0..1.
  float BaseAcceleration = 0;
  // Turning factor at speed level 0: times the frame time, the share of the remaining turn made.
  float BaseStearing = 0;

  static void Describe(platform::TypeBuilder<MovementSettings>& t);

  float Speed() const { return speed; }
  void SetSpeed(float v) { speed = v; }
  float Acceleration() const { return acceleration; }
  void SetAcceleration(float v) { acceleration = v; }
  float Stearing() const { return stearing; }
  void SetStearing(float v) { stearing = v; }

  // Puts the base values in force (the movement controller does this when it is created).
  void Inti();

 private:
  // Values the vehicle can drive with: the acceleration blends once per frame, so it reads 0..1.
  void ValidateFields(platform::ValidationReport& report) const;

  float speed = 0;
  float acceleration = 0;
  float stearing = 0;
};

}  // namespace game
