#pragma once
#include <vector>

#include "platform/scene/FrameSystem.h"

namespace platform {

class UiWorldAnchor;

// Places the interface elements that stand on a point of the world (UiWorldAnchor) at the late
// step: after the cameras (CameraBrain, -100) have moved and the canvases (UiEventSystem, 100)
// have fitted the display, so the point is projected with this frame's camera onto the canvas as
// it will be drawn. A text's glyphs are laid out in its own rectangle, so where it is placed does
// not change them.
class UiWorldAnchorSystem : public FrameSystem {
 public:
  int StepOrder() const override { return 110; }
  // The running world's placement (made on first use), or null when no world runs.
  static UiWorldAnchorSystem* Current();

  // Engine side: anchors join and leave while enabled; they are placed in the order they joined,
  // so an anchor below another (which joined after it) is placed after it.
  void Add(UiWorldAnchor& a);
  void Remove(UiWorldAnchor& a);
  std::size_t Count() const { return anchors_.size(); }

  // Places every enabled anchor.
  void OnLateFrame() override;

 private:
  std::vector<UiWorldAnchor*> anchors_;
};

}  // namespace platform
