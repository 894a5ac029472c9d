#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Collider;
class SceneObject;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class MovementController;
class VehicleController;

// Hands the driving to whoever sits in the vehicle. Placed on the boarding object after its
// VehicleController (trigger hooks run in component order, so the seat is taken first): when a
// worker has been seated, the worker's movement controller goes off and the vehicle's on. GetOff,
// wired after ExitVehicle, turns it round once the seat is empty: the worker leaves the vehicle's
// hierarchy where it stands and walks again from rest, the vehicle stops. Two optional objects follow
// who drives: one shown while someone sits (the Exit button, authored hidden), one shown while the
// worker walks (the camera that follows the worker, authored shown, so the view goes back to the
// vehicle's camera while seated).
class DriverSwitch : public platform::Component {
 public:
  // Describes the designer-set fields (seat, vehicle, shownWhileSeated, shownWhileWalking) and the
  // wired GetOff.
  static void Describe(platform::TypeBuilder<DriverSwitch>& t);

  // The worker just seated by the seat takes over the driving.
  void OnTriggerEnter(platform::Collider& other) override;

  // The worker put down by ExitVehicle walks again and the vehicle stops; while the worker is
  // still seated (ExitVehicle not called first) it does nothing.
  void GetOff();

  // The worker this switch has handed the vehicle to, or null.
  MovementController* Driver() const { return driver.Get(); }

 private:
  // Without the seat or the vehicle's controller there is nothing to switch; a seat that is not an
  // earlier component of the own object would seat the worker after this switch has looked (or on
  // another trigger), so nobody would ever drive.
  void ValidateFields(platform::ValidationReport& report) const;
  void ShowSeated(bool seated) const;

  platform::Ref<VehicleController> seat;
  platform::Ref<MovementController> vehicle;
  platform::Ref<platform::SceneObject> shownWhileSeated;
  platform::Ref<platform::SceneObject> shownWhileWalking;
  platform::Ref<MovementController> driver;
};

}  // namespace game
