#pragma once
#include "platform/scene/FrameSystem.h"

namespace platform {

class GameFrontend;

// The world's hook for the front end: at frame step 9, after the late work (cameras, particle
// steps, interface layout), it has the attached front end draw the frame. It tells the front end
// when its world goes away, so nothing is left pointing into a dead world.
class FrontendDrawSystem : public FrameSystem {
 public:
  ~FrontendDrawSystem() override;

  // The front end that draws this world's frames (null: none).
  void SetFrontend(GameFrontend* frontend) { frontend_ = frontend; }
  GameFrontend* GetFrontend() const { return frontend_; }

  // Draws the frame through the attached front end.
  void OnDraw() override;

 private:
  GameFrontend* frontend_ = nullptr;
};

}  // namespace platform
