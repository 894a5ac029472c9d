#include "game/ui/GuiCamera.h"

#include "platform/assets/ValidationReport.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void GuiCamera::Describe(platform::TypeBuilder<GuiCamera>& t) {
  t.Field("loader", &GuiCamera::loader).Validate(&GuiCamera::ValidateFields);
}

void GuiCamera::ValidateFields(platform::ValidationReport& report) const {
  if (!loader) report.Warning("loader", "is not set: the camera never moves");
}

void GuiCamera::OnCreate() { cameraTransform = &GetTransform(); }

void GuiCamera::OnFirstFrame() {
  platform::Transform* camera = cameraTransform.Get();
  platform::SceneObject* vehicle = loader.Get();
  if (!camera || !vehicle) return;
  restLocal_ = camera->LocalPosition();
  direction = vehicle->GetTransform().Position() - camera->Position();
  startingDistance = glm::length(direction);
  distance = startingDistance;
  started_ = true;
}

platform::Vec3 GuiCamera::RestPoint() const {
  const platform::Transform* parent = cameraTransform->Parent();
  return parent ? parent->TransformPoint(restLocal_) : restLocal_;
}

void GuiCamera::OnFrame() {
  platform::Transform* camera = cameraTransform.Get();
  platform::SceneObject* vehicle = loader.Get();
  if (!started_ || !camera || !vehicle) return;
  // Measured from where the camera rests, not from where the last shift put it: from there the
  // shift, which is the starting distance times the change, would feed back and fling the camera
  // away within a few frames.
  const platform::Vec3 rest = RestPoint();
  distance = glm::length(vehicle->GetTransform().Position() - rest);
  const platform::Vec3 shifted = rest + direction * (startingDistance - distance);
  const platform::Transform* parent = camera->Parent();
  camera->SetLocalPosition(parent ? parent->InverseTransformPoint(shifted) : shifted);
}

}  // namespace game
