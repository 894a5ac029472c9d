/*
 * Runs a timed reveal that the scene starts through the registered StartPool operation. OnCreate
 * switches the pool and its camera off, so StartPool has something to reveal. StartPool changes
 * the objects at once, hands the camera's transform to LevelEnd's shared circling, and leaves the
 * delayed part to a frame task. Empty references are skipped throughout, so a partly wired show
 * still runs the rest.
 */
#include "game/core/LevelEndPool.h"

#include "game/core/Helper.h"
#include "game/core/LevelEnd.h"
#include "platform/assets/ValidationReport.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace game {
namespace {

void SetEachActive(const std::vector<platform::Ref<platform::SceneObject>>& objects, bool active) {
  // An unset list is an empty one; an empty slot (or a destroyed object) is passed over.
  for (const auto& ref : objects) {
    if (platform::SceneObject* o = ref.Get()) o->SetActive(active);
  }
}

}  // namespace

void LevelEndPool::Describe(platform::TypeBuilder<LevelEndPool>& t) {
  t.Field("cameraController", &LevelEndPool::cameraController)
      .Field("pool", &LevelEndPool::pool)
      .Field("objectsToEnable", &LevelEndPool::objectsToEnable)
      .Field("objectsToDisable", &LevelEndPool::objectsToDisable)
      .Field("poolDelay", &LevelEndPool::poolDelay)
      .Field("cameraRotationSpeed", &LevelEndPool::cameraRotationSpeed)
      .Field("cameraRotationAnimationType", &LevelEndPool::cameraRotationAnimationType)
      .Operation("StartPool", &LevelEndPool::StartPool)
      .Validate(&LevelEndPool::ValidateFields);
}

void LevelEndPool::ValidateFields(platform::ValidationReport& report) const {
  if (!cameraController) report.Warning("cameraController", "is not set: the pool show has no camera");
  if (!pool) report.Warning("pool", "is not set: the show reveals nothing");
  const platform::SceneObject& self = GetObject();
  for (const auto& ref : objectsToDisable) {
    const platform::SceneObject* o = ref.Get();
    if (!o) continue;
    // The walk starts at this component's own object and climbs to the root, so listing the object
    // itself, its parent or any higher ancestor is caught. The break limits the report to one
    // error per list entry.
    for (const platform::Transform* t = &self.GetTransform(); t; t = t->Parent()) {
      if (&t->GetObject() == o) {
        report.Error("objectsToDisable", "\"" + o->Name() +
                                             "\" holds the pool show: switching it off would keep objectsToEnable "
                                             "from ever coming on");
        break;
      }
    }
  }
  // Written as a negated comparison so that a NaN rate is warned about too.
  if (!(cameraRotationSpeed > 0)) {
    report.Warning("cameraRotationSpeed", "is a rate in degrees per second; at or below 0 the camera never turns");
  }
}

void LevelEndPool::OnCreate() {
  if (platform::VirtualCamera* camera = cameraController.Get()) camera->GetObject().SetActive(false);
  if (platform::SceneObject* p = pool.Get()) p->SetActive(false);
}

void LevelEndPool::StartPool() {
  // Switching off comes first, so a pool that is also listed in objectsToDisable still ends up on.
  SetEachActive(objectsToDisable, false);
  if (platform::SceneObject* p = pool.Get()) p->SetActive(true);
  if (platform::VirtualCamera* camera = cameraController.Get()) {
    camera->GetObject().SetActive(true);
    LevelEnd::StartCircling(camera->GetTransform(), cameraRotationSpeed, cameraRotationAnimationType);
  }
  StartTask(EnableAfterDelay());
}

platform::FrameTask LevelEndPool::EnableAfterDelay() {
  // The list is read only after the wait, so an object destroyed meanwhile is passed over. With
  // the default delay of 2, an object in both lists goes off at once and returns 2 seconds later.
  co_await Helper::GetWait(poolDelay);
  SetEachActive(objectsToEnable, true);
}

}  // namespace game
