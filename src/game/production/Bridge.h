#pragma once
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tasks/FrameTask.h"
#include "platform/tween/Ease.h"

namespace platform {
class Collider;
class Transform;
class ValidationReport;
class VirtualCamera;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class BridgeBrick;
class Loader;

// The level's goal. While the vehicle (tag loaderTag, carrying a Loader) is inside the bridge's
// volume, bricks leave its stack last in, first out, and jump onto the bridge bricks one after
// another, from the end of the bridge towards its start, under the building camera. When all
// bridge bricks but the first have been built, the single bricks give way to the finished bridge
// and the level is complete. How much is built is not saved: the level start recomputes it from
// the share of layers already dug.
//
// The bridge comes last in its level's load, so its first frame, which can already complete the
// level, follows every other component's (the level end subscribes to the completion there).
class Bridge : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<Bridge>& t);

  // Recomputes the built part from the share of layers dug, colours it in the current layer's
  // colour and checks for completion.
  void ProgressUpdate();

  // One more than the number of bridge bricks built.
  int ProgressIndex() const { return progressIndex; }
  // Number of bridge bricks.
  int BrickCount() const { return static_cast<int>(bricks.size()); }
  // True once all bridge bricks but the first are built.
  bool IsComplete() const { return progressIndex >= BrickCount(); }
  // True while the delivery holds a brick to deliver.
  bool Loading() const { return loading; }

  // Hides the finished bridge and the building camera, finds the bridge bricks in their start colour.
  void OnCreate() override;
  // Restores the built part.
  void OnFirstFrame() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  // A switched-off bridge stops delivering as if the vehicle had left.
  void OnDisable() override;

 private:
  platform::FrameTask Load();
  // Completes the level once progressIndex reaches the number of bridge bricks.
  void EndLevelCheck();
  // Ends the delivery at once: the brick in hand goes back on top of the stack, the camera goes off.
  void StopDelivery();
  void CameraOn();
  void CameraOff();
  // Values the delivery cannot run with; a bridge of fewer than two bricks is complete at once.
  void ValidateFields(platform::ValidationReport& report) const;

  platform::EndOfFrame delay;
  bool loading = false;
  std::string loaderTag;
  platform::Ref<platform::Transform> completedBridge;
  std::vector<platform::Ref<BridgeBrick>> bricks;
  int progressIndex = 1;
  platform::Ref<Loader> loader;
  float stackSpeed = 1;
  float jumpHeight = 2;
  int loadingPerFrame = 1;
  platform::Ease animationType = platform::Ease::Unset;
  platform::Color startColor;
  platform::Ref<platform::VirtualCamera> buidlingCamera;
  float startEndDelay = 1.5f;
  // The brick taken from the stack and not yet sent off. Kept here, not in the delivery alone, so
  // that leaving the volume can put it back on the stack instead of stranding it on the vehicle.
  platform::Ref<platform::Transform> brickInHand;
};

}  // namespace game
