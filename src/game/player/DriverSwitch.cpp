#include "game/player/DriverSwitch.h"

#include "game/player/MovementController.h"
#include "game/player/VehicleController.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void DriverSwitch::Describe(platform::TypeBuilder<DriverSwitch>& t) {
  t.Field("seat", &DriverSwitch::seat)
      .Field("vehicle", &DriverSwitch::vehicle)
      .Field("shownWhileSeated", &DriverSwitch::shownWhileSeated)
      .Field("shownWhileWalking", &DriverSwitch::shownWhileWalking)
      .Operation("GetOff", &DriverSwitch::GetOff)
      .Validate(&DriverSwitch::ValidateFields);
}

void DriverSwitch::ValidateFields(platform::ValidationReport& report) const {
  if (!seat) report.Error("seat", "must be set: nobody is known to board");
  if (!vehicle) report.Error("vehicle", "must be set: there is no controller to hand the driving to");
  const VehicleController* s = seat.Get();
  if (!s) return;
  if (&s->GetObject() != &GetObject()) {
    report.Error("seat",
                 "must be a VehicleController on this same object: the switch hears of the worker "
                 "through this object's trigger");
    return;
  }
  for (const auto& c : GetObject().Components()) {
    if (c.get() == s) return;
    if (c.get() == this) break;
  }
  report.Error("seat",
               "the VehicleController must come before this DriverSwitch on the object: trigger hooks run "
               "in component order, and a switch ahead of the seat looks before the worker is seated, so "
               "nobody would ever drive");
}

void DriverSwitch::OnTriggerEnter(platform::Collider& other) {
  const VehicleController* s = seat.Get();
  MovementController* seated = s ? s->Worker() : nullptr;
  if (!seated || &seated->GetObject() != &other.GetObject() || seated == driver.Get()) return;
  // A worker seated in place of another one: the one before stays where it was, standing still.
  driver = seated;
  seated->SetEnabled(false);
  if (MovementController* v = vehicle.Get()) v->SetEnabled(true);
  ShowSeated(true);
}

void DriverSwitch::GetOff() {
  MovementController* walking = driver.Get();
  const VehicleController* s = seat.Get();
  if (!walking || (s && s->Worker() == walking)) return;
  driver.Reset();
  // Both stand still: a controller keeps its velocity while off, so the worker would slide off at
  // the pace it walked in with, and the loader would set off at its old speed when boarded again.
  if (MovementController* v = vehicle.Get()) {
    v->SetEnabled(false);
    v->Move = platform::Vec3(0, 0, 0);
  }
  // Under the seat the worker would ride along with the vehicle it has left.
  walking->GetTransform().SetParent(nullptr);
  walking->Move = platform::Vec3(0, 0, 0);
  walking->SetEnabled(true);
  ShowSeated(false);
}

void DriverSwitch::ShowSeated(bool seated) const {
  if (platform::SceneObject* o = shownWhileSeated.Get()) o->SetActive(seated);
  if (platform::SceneObject* o = shownWhileWalking.Get()) o->SetActive(!seated);
}

}  // namespace game
