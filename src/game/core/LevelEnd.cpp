#include "game/core/LevelEnd.h"

#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/SceneLoader.h"
#include "platform/assets/ValidationReport.h"
#include "platform/input/PlayerInput.h"
#include "platform/log/Log.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/Tween.h"

namespace game {
namespace {

// True when switching `object` off would switch off `self` too.
bool IsSelfOrAncestor(const platform::SceneObject& object, const platform::SceneObject& self) {
  for (const platform::Transform* t = &self.GetTransform(); t; t = t->Parent()) {
    if (&t->GetObject() == &object) return true;
  }
  return false;
}

void SetEachActive(const std::vector<platform::Ref<platform::SceneObject>>& objects, bool active) {
  // An unset list is an empty one; an empty slot (or a destroyed object) is passed over.
  for (const auto& ref : objects) {
    if (platform::SceneObject* o = ref.Get()) o->SetActive(active);
  }
}

}  // namespace

void LevelEnd::Describe(platform::TypeBuilder<LevelEnd>& t) {
  t.Field("endGameCamera", &LevelEnd::endGameCamera)
      .Field("input", &LevelEnd::input)
      .Field("duration", &LevelEnd::duration)
      .Field("cameraRotationDuration", &LevelEnd::cameraRotationDuration)
      .Field("cameraRotationAnimationType", &LevelEnd::cameraRotationAnimationType)
      .Field("additionalObjectsToDisable", &LevelEnd::additionalObjectsToDisable)
      .Field("additionalObjectsToEnable", &LevelEnd::additionalObjectsToEnable)
      .Validate(&LevelEnd::ValidateFields);
  // Early in the load, so the first frame, where the end subscribes, comes before the bridge's,
  // which completes a level restored with every layer dug. Creation comes before the game
  // manager's too, which is fine: the end only switches its camera off when created.
  t.ExecutionOrder(-100);
}

void LevelEnd::ValidateFields(platform::ValidationReport& report) const {
  const platform::SceneObject& self = GetObject();
  if (!endGameCamera) report.Warning("endGameCamera", "is not set: the end show has no camera");
  if (const platform::PlayerInput* in = input.Get()) {
    if (IsSelfOrAncestor(in->GetObject(), self)) {
      report.Error("input",
                   "switching it off at the end would switch off the level end itself, and the next "
                   "level would never load");
    }
  } else {
    report.Warning("input", "is not set: the player keeps control during the end show");
  }
  for (const auto& ref : additionalObjectsToDisable) {
    const platform::SceneObject* o = ref.Get();
    if (!o) continue;
    if (IsSelfOrAncestor(*o, self)) {
      report.Error("additionalObjectsToDisable", "\"" + o->Name() +
                                                     "\" holds the level end: switching it off would keep the "
                                                     "next level from loading");
    } else if (const platform::VirtualCamera* camera = endGameCamera.Get();
               camera && IsSelfOrAncestor(*o, camera->GetObject())) {
      report.Warning("additionalObjectsToDisable", "\"" + o->Name() + "\" holds the end camera: the show has no view");
    }
  }
  if (!(cameraRotationDuration > 0)) {
    report.Warning("cameraRotationDuration", "is a rate in degrees per second; at or below 0 the camera never turns");
  }
  if (duration < 0) report.Warning("duration", "is below 0: the next level loads on the frame after the end");
}

void LevelEnd::StartCircling(platform::Transform& camera, float rate, platform::Ease ease) {
  // The raw quaternion components, not Euler angles: a full turn about the vertical axis with a
  // tilt of at most a degree about the other two.
  const platform::Quat q = camera.Rotation();
  platform::Tween::RotateBy(camera, platform::Vec3(q.x, 360.0f, q.y), rate)
      .SetSpeedBased(true)
      .SetEase(ease)
      .SetLoops(-1, platform::LoopType::Restart);
}

void LevelEnd::OnCreate() {
  if (platform::VirtualCamera* camera = endGameCamera.Get()) camera->GetObject().SetActive(false);
}

void LevelEnd::OnFirstFrame() {
  // The manager replaces the completion list when it is created, so subscribing any earlier would
  // be lost.
  GameManager* manager = GameManager::Instance();
  if (!manager) {
    platform::Log::Warning("LevelEnd: the level has no game manager; it cannot end");
    return;
  }
  manager->LevelComplete.Add<&LevelEnd::LevelCompleted>(this);
}

void LevelEnd::LevelCompleted() {
  // Out of the list at once: raising the completion again does not start a second show.
  if (GameManager* manager = GameManager::Instance()) manager->LevelComplete.Remove<&LevelEnd::LevelCompleted>(this);
  if (ended) return;
  ended = true;

  if (platform::PlayerInput* in = input.Get()) in->GetObject().SetActive(false);
  if (platform::VirtualCamera* camera = endGameCamera.Get()) {
    camera->GetObject().SetActive(true);
    StartCircling(camera->GetTransform(), cameraRotationDuration, cameraRotationAnimationType);
  }
  SetEachActive(additionalObjectsToDisable, false);
  SetEachActive(additionalObjectsToEnable, true);
  StartTask(LoadNextLevel());
}

platform::FrameTask LevelEnd::LoadNextLevel() {
  co_await Helper::GetWait(duration);
  // The loader records the next scene's name before this scene unloads, so the save made during
  // the unload already stores the next scene (and layer 0, reset by the completion).
  if (GameManager* manager = GameManager::Instance()) {
    SceneLoader::LoadScene(manager->NextLevel);
  } else {
    platform::Log::Warning("LevelEnd: the game manager is gone; no next level to load");
  }
}

}  // namespace game
