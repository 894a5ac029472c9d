#include "game/player/TransparentBlockingView.h"

#include <cstdint>

#include "game/core/Helper.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

using platform::Vec3;

void TransparentBlockingView::Describe(platform::TypeBuilder<TransparentBlockingView>& t) {
  t.Field("loader", &TransparentBlockingView::loader)
      .Field("layerToEffect", &TransparentBlockingView::layerToEffect)
      .Field("transparentColor", &TransparentBlockingView::transparentColor)
      .Field("fullColor", &TransparentBlockingView::fullColor)
      .Validate(&TransparentBlockingView::ValidateFields);
}

void TransparentBlockingView::ValidateFields(platform::ValidationReport& report) const {
  if (!loader) report.Error("loader", "is not set");
  if (layerToEffect == 0) report.Warning("layerToEffect", "names no layer: nothing will ever block the view");
}

void TransparentBlockingView::OnFirstFrame() {
  transparent = false;
  TakeDistance();
}

void TransparentBlockingView::TakeDistance() {
  platform::Camera* camera = Helper::Camera();
  platform::Transform* target = loader.Get();
  if (!camera || !target) return;
  distance = glm::distance(camera->GetTransform().Position(), target->Position());
  distanceTaken_ = true;
}

void TransparentBlockingView::OnPhysicsStep() {
  // A level whose camera appears after the first frame gets its length from the first step that
  // has one; after that the length stays, wherever the camera goes.
  if (!distanceTaken_) TakeDistance();
  platform::Camera* camera = Helper::Camera();
  platform::Transform* target = loader.Get();
  if (!distanceTaken_ || !camera || !target) return;

  const Vec3 from = camera->GetTransform().Position();
  const Vec3 toward = target->Position() - from;
  if (platform::math::IsZero(toward)) return;  // the camera sits on the vehicle: no direction
  ray.origin = from;
  ray.direction = glm::normalize(toward);
  const bool blocked =
      platform::Physics::Raycast(ray.origin, ray.direction, distance, static_cast<std::uint32_t>(layerToEffect), hit);
  if (blocked == transparent) return;

  if (!transparentBlock) {
    if (!blocked) {
      // The recoloured renderer is gone (destroyed with its object): nothing to restore, but the
      // next blocker must still be found.
      transparent = false;
      return;
    }
    platform::Collider* blocker = hit.collider.Get();
    platform::Renderer* renderer = blocker ? blocker->GetObject().GetComponent<platform::Renderer>() : nullptr;
    if (!renderer) return;  // stays clear and tries again at the next step
    transparentBlock = renderer;
  }

  transparent = blocked;
  Helper::SetColor(*transparentBlock.Get(), blocked ? transparentColor : fullColor);
}

}  // namespace game
