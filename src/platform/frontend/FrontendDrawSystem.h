#pragma once
#include "platform/scene/FrameSystem.h"

namespace platform {

class WorldBinding;

// The world's hook for the front end that serves it: at frame step 9, after the late work
// (cameras, particle steps, interface layout), it has the front end draw the frame. It tells the
// front end's binding when its world goes away, so nothing is left pointing into a dead world.
class FrontendDrawSystem : public FrameSystem {
 public:
  ~FrontendDrawSystem() override;

  // Engine side (WorldBinding): the binding of the front end that draws this world's frames
  // (null: none).
  void SetBinding(WorldBinding* binding) { binding_ = binding; }
  WorldBinding* Binding() const { return binding_; }

  // Draws the frame through the attached front end.
  void OnDraw() override;

 private:
  WorldBinding* binding_ = nullptr;
};

}  // namespace platform
