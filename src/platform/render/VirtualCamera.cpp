#include "platform/render/VirtualCamera.h"

#include "platform/assets/ValidationReport.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/ValueText.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& t) {
  t.Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Field("blendDuration", &VirtualCamera::blendDuration);
  t.Validate(&VirtualCamera::ValidateFields);
}

void VirtualCamera::ValidateFields(ValidationReport& r) const {
  if (fieldOfView <= 0 || fieldOfView >= 180) {
    r.Error("fieldOfView", "must be between 0 and 180 degrees, is " + ValueText(fieldOfView));
  }
  if (blendDuration < 0) r.Error("blendDuration", "must be at least 0, is " + ValueText(blendDuration));
}

CameraView VirtualCamera::State() const {
  const Transform& own = GetTransform();
  CameraView v;
  v.position = follow ? follow->Position() + followOffset : own.Position();
  if (lookAt) {
    const Vec3 dir = lookAt->Position() + lookAtOffset - v.position;
    v.rotation = math::IsZero(dir) ? own.Rotation() : math::LookRotation(dir, math::Up);
  } else {
    v.rotation = own.Rotation();
  }
  v.fieldOfView = fieldOfView;
  return v;
}

bool VirtualCamera::IsLive() const { return brain_ && brain_->LiveCamera() == this; }

void VirtualCamera::OnEnable() {
  if (brain_) return;
  brain_ = CameraBrain::Current();
  if (brain_) activation_ = brain_->Add(*this);
}

void VirtualCamera::OnDisable() {
  if (brain_) brain_->Remove(*this);
  brain_ = nullptr;
  activation_ = 0;
}

}  // namespace platform
