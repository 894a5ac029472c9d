#pragma once
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Collider;
class Transform;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class MovementController;

// Seats the walking worker in the vehicle. A worker (tagged "Player", with its own movement
// controller) that walks into the vehicle's boarding trigger becomes a child of the seat, sits
// exactly on it and takes the seated pose. ExitVehicle, wired in the level, puts it down at the
// exit point and ends the pose; the worker stays under the seat, so it still goes where the seat
// goes. Neither switches any movement controller: the level decides which one drives.
class VehicleController : public platform::Component {
 public:
  // The animator's boolean parameter for the seated pose.
  static constexpr std::string_view SIT = "sit";
  // The worker's tag.
  static constexpr std::string_view PLAYER = "Player";

  // Describes the designer-set fields (sittingPlace, exitPosition) and the wired ExitVehicle.
  static void Describe(platform::TypeBuilder<VehicleController>& t);

  // Takes the id of "sit".
  void OnCreate() override;
  // A worker walked in: it is seated, replacing any worker seated before. Anything else, also a
  // "Player" object without a movement controller, changes nothing.
  void OnTriggerEnter(platform::Collider& other) override;

  // Puts the seated worker at the exit point with the seated pose off, and empties the seat; with
  // the seat empty it does nothing.
  void ExitVehicle();

  // The seated worker, or null.
  MovementController* Worker() const { return worker.Get(); }

 private:
  // Without a seat nobody can board; without an exit point nobody can get out.
  void ValidateFields(platform::ValidationReport& report) const;
  // The worker's pose flag, on its first animator (on it or its active descendants).
  void SetSeated(MovementController& seated, bool sitting) const;

  platform::Ref<platform::Transform> sittingPlace;
  platform::Ref<platform::Transform> exitPosition;
  platform::Ref<MovementController> worker;
  int workerSit = 0;
};

}  // namespace game
