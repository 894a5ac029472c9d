#pragma once
#include <string>

namespace platform {

// An engine service that the world steps at its places in the frame (physics, tweens, input,
// cameras, drawing). Services are owned by the world and made on first use.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // Where the service runs among the others within each frame step: lower first, services of
  // one order in the order they were made. Devices come before sounds, tweens before animators,
  // and the cameras settle before particles and the interface, which read where they ended up.
  virtual int StepOrder() const { return 0; }
  // Frame step 3: device or scripted events become input actions and their handlers run.
  virtual void OnInput() {}
  // Frame step 5, once per fixed step after the components' OnPhysicsStep.
  virtual void OnPhysicsStep(float fixedDelta) { (void)fixedDelta; }
  // Frame step 8.
  virtual void OnTweens() {}
  // Frame step 9: late work such as cameras following, before drawing.
  virtual void OnLateFrame() {}
  // Frame step 9: drawing (front ends only).
  virtual void OnDraw() {}
  // The active scene was torn down (its objects are dead).
  virtual void OnSceneUnloaded() {}
  // A new scene went live.
  virtual void OnSceneLoaded() {}
  // A requested scene could not be built (the one before it goes on); `error` says why.
  virtual void OnSceneLoadFailed(const std::string& name, const std::string& error) {
    (void)name;
    (void)error;
  }
};

}  // namespace platform
