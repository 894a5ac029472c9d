#include "game/player/VehicleController.h"

#include "game/player/MovementController.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void VehicleController::Describe(platform::TypeBuilder<VehicleController>& t) {
  t.Field("sittingPlace", &VehicleController::sittingPlace)
      .Field("exitPosition", &VehicleController::exitPosition)
      .Operation("ExitVehicle", &VehicleController::ExitVehicle)
      .Validate(&VehicleController::ValidateFields);
}

void VehicleController::ValidateFields(platform::ValidationReport& report) const {
  if (!sittingPlace) report.Error("sittingPlace", "must be set: the worker has no seat to board");
  if (!exitPosition) report.Error("exitPosition", "must be set: the worker has nowhere to get out");
}

void VehicleController::OnCreate() { workerSit = platform::Animator::StringToHash(SIT); }

void VehicleController::OnTriggerEnter(platform::Collider& other) {
  const platform::SceneObject& entering = other.GetObject();
  if (!entering.CompareTag(PLAYER)) return;
  // The money collector carries the same tag. Forgetting a seated worker here would leave it in
  // the seated pose for good, out of ExitVehicle's reach, so only a worker takes the seat.
  MovementController* boarding = entering.GetComponent<MovementController>();
  platform::Transform* seat = sittingPlace.Get();
  if (!boarding || !seat) return;
  // The seat cannot take an object that holds it (the vehicle's own body, say).
  platform::Transform& body = boarding->GetTransform();
  if (!body.SetParent(seat)) return;
  worker = boarding;
  body.SetLocalRotation(platform::Quat(1, 0, 0, 0));
  body.SetLocalPosition(platform::Vec3(0, 0, 0));
  SetSeated(*boarding, true);
}

void VehicleController::ExitVehicle() {
  MovementController* seated = worker.Get();
  if (!seated) return;
  if (const platform::Transform* exit = exitPosition.Get()) seated->GetTransform().SetPosition(exit->Position());
  SetSeated(*seated, false);
  worker.Reset();
}

void VehicleController::SetSeated(MovementController& seated, bool sitting) const {
  if (platform::Animator* animator = seated.GetComponentInChildren<platform::Animator>()) {
    animator->SetBool(workerSit, sitting);
  }
}

}  // namespace game
