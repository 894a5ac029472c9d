#include "game/production/Bridge.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/production/BridgeBrick.h"
#include "game/production/Loader.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/time/Time.h"

namespace game {

void Bridge::Describe(platform::TypeBuilder<Bridge>& t) {
  t.Field("loaderTag", &Bridge::loaderTag)
      .Field("completedBridge", &Bridge::completedBridge)
      .Field("stackSpeed", &Bridge::stackSpeed)
      .Field("jumpHeight", &Bridge::jumpHeight)
      .Field("loadingPerFrame", &Bridge::loadingPerFrame)
      .Field("animationType", &Bridge::animationType)
      .Field("startColor", &Bridge::startColor)
      .Field("buidlingCamera", &Bridge::buidlingCamera)
      .Field("startEndDelay", &Bridge::startEndDelay)
      .Validate(&Bridge::ValidateFields);
  // Last in the level's load: a level restored with every layer dug completes in the bridge's
  // first frame, and the level end (and the game manager) must have had theirs by then.
  t.ExecutionOrder(1000);
}

void Bridge::ValidateFields(platform::ValidationReport& report) const {
  if (loadingPerFrame < 1) {
    report.Error("loadingPerFrame",
                 "must be at least 1, is " + std::to_string(loadingPerFrame) + ": no brick would ever be sent off");
  }
  std::vector<BridgeBrick*> found;
  GetObject().GetComponentsInChildren(found, true);
  if (found.size() < 2) {
    report.Warning("", "has " + std::to_string(found.size()) +
                           " bridge bricks: with fewer than 2 the level is complete as soon as it starts");
  }
}

void Bridge::OnCreate() {
  if (platform::Transform* done = completedBridge.Get()) done->GetObject().SetActive(false);
  std::vector<BridgeBrick*> found;
  GetObject().GetComponentsInChildren(found);
  bricks.assign(found.begin(), found.end());
  for (BridgeBrick* b : found) b->SetColor(startColor);
  loading = false;
  if (platform::VirtualCamera* camera = buidlingCamera.Get()) camera->GetObject().SetActive(false);
}

void Bridge::OnFirstFrame() { ProgressUpdate(); }

void Bridge::ProgressUpdate() {
  GameManager* manager = GameManager::Instance();
  const int n = BrickCount();
  const float share = manager ? manager->PrecentageDone() : 0.0f;
  // In single precision, as the share is: 1/3 of 9 bricks is 3 built, not 4.
  const float built = std::ceil(share * static_cast<float>(n));
  progressIndex = static_cast<int>(built) + 1;
  if (manager) {
    const platform::Color color = manager->CurrentLayerColor();
    for (int j = 1; j < progressIndex && j <= n; ++j) {
      if (BridgeBrick* b = bricks[static_cast<std::size_t>(n - j)].Get()) b->SetColor(color);
    }
  }
  EndLevelCheck();
}

void Bridge::EndLevelCheck() {
  if (progressIndex < BrickCount()) return;
  if (platform::Transform* done = completedBridge.Get()) done->GetObject().SetActive(true);
  for (const platform::Ref<BridgeBrick>& b : bricks) {
    if (BridgeBrick* brick = b.Get()) {
      // The finished bridge stands in for the single bricks: nothing more lands on it.
      brick->CancelLanding();
      brick->GetObject().SetActive(false);
    }
  }
  if (GameManager* manager = GameManager::Instance()) manager->LevelComplete.Raise();
}

void Bridge::OnTriggerEnter(platform::Collider& other) {
  platform::SceneObject& entering = other.GetObject();
  if (!entering.CompareTag(loaderTag)) return;
  if (!loader) loader = entering.GetComponent<Loader>();
  if (loader && !loading) StartTask(Load());
}

void Bridge::OnTriggerExit(platform::Collider& other) {
  if (!other.GetObject().CompareTag(loaderTag) || !loader) return;
  StopDelivery();
}

void Bridge::OnDisable() { StopDelivery(); }

void Bridge::StopDelivery() {
  loading = false;
  // The brick in hand has left the stack but not jumped: back on top of the stack, nothing lost.
  if (platform::Transform* brick = brickInHand.Get()) {
    if (Loader* stack = loader.Get()) stack->CollectItem(*brick);
  }
  brickInHand = nullptr;
  CameraOff();
  StopAllTasks();
}

void Bridge::CameraOn() {
  if (platform::VirtualCamera* camera = buidlingCamera.Get()) camera->GetObject().SetActive(true);
}

void Bridge::CameraOff() {
  platform::VirtualCamera* camera = buidlingCamera.Get();
  if (camera && camera->GetObject().ActiveSelf()) camera->GetObject().SetActive(false);
}

platform::FrameTask Bridge::Load() {
  Loader* stack = loader.Get();
  if (!stack) co_return;
  brickInHand = stack->Load();
  loading = static_cast<bool>(brickInHand);
  if (!loading) {
    CameraOff();
    co_return;
  }
  CameraOn();
  co_await Helper::GetWait(startEndDelay);
  for (;;) {
    const int n = BrickCount();
    if (progressIndex < n && loading && brickInHand) {
      for (int sent = 0; sent < loadingPerFrame && loading && progressIndex < n; ++sent) {
        const int p = progressIndex;
        progressIndex = p + 1;
        platform::Transform* brick = brickInHand.Get();
        brickInHand = nullptr;
        if (BridgeBrick* target = bricks[static_cast<std::size_t>(n - p)].Get()) {
          target->Move(*brick, jumpHeight, stackSpeed, animationType);
        } else {
          // No bridge brick left to land on: the brick goes straight back to its yard's pool.
          brick->GetObject().SetActive(false);
        }
        EndLevelCheck();
        // The next brick leaves the stack now, a step ahead of its own jump.
        Loader* next = loader.Get();
        brickInHand = next ? next->Load() : nullptr;
        loading = static_cast<bool>(brickInHand);
      }
      // One batch per frame: a batch made after the start pause comes before this frame's end.
      co_await delay.AfterThisFrame();
      continue;
    }
    if (loading) {
      // Complete with a brick in hand: after the pause it stays on the vehicle, out of the stack
      // (leaving during the pause still puts it back).
      co_await Helper::GetWait(startEndDelay);
      brickInHand = nullptr;
      CameraOff();
      co_return;
    }
    CameraOff();
    co_return;
  }
}

}  // namespace game
