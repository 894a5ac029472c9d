/*
 * Chooses what the frame looks through, the first source that exists winning, and hands back the
 * defaults with `valid` false when there is none.
 */
#include "platform/frontend/SceneView.h"

#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace platform {

SceneView SceneView::FromWorld(float aspect) {
  SceneView v;
  if (!World::CurrentOrNull()) return v;
  if (Camera* cam = Camera::Main()) {
    v.view = cam->ViewMatrix();
    v.projection = cam->ProjectionMatrix(aspect);
    v.eye = cam->GetTransform().Position();
    v.clearColor = cam->ClearColor();
    v.valid = true;
    return v;
  }
  CameraBrain* brain = World::Current().FindSystem<CameraBrain>();
  if (brain && brain->HasView()) {
    const CameraView& cv = brain->CurrentView();
    // A camera's default near and far planes.
    constexpr float kNear = 0.3f, kFar = 1000.0f;
    v.view = math::LookAtView(cv.position, cv.rotation);
    // An aspect of zero or less becomes 1, as the projection divides by it. `clearColor` keeps its
    // default here.
    v.projection = glm::perspectiveLH_NO(glm::radians(cv.fieldOfView), aspect > 0 ? aspect : 1.0f, kNear, kFar);
    v.eye = cv.position;
    v.valid = true;
  }
  return v;
}

}  // namespace platform
