#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/CameraView.h"
#include "platform/scene/FrameSystem.h"
#include "platform/scene/Ref.h"

namespace platform {

class VirtualCamera;

// Decides each frame, at the late step (after movement and tweens), which virtual camera the
// main camera shows, blends between them and moves the main camera there. The first camera to
// go live in a scene's first frame cuts in; every later change blends from the view shown at
// that moment (also from the middle of another blend) to the new camera, over the new camera's
// blend duration, eased in and out. With no live virtual camera the main camera keeps whatever
// pose it has.
class CameraBrain : public FrameSystem {
 public:
  int StepOrder() const override { return -100; }
  // The running world's brain (made on first use), or null when no world runs.
  static CameraBrain* Current();

  // The camera the view follows (or blends to), or null.
  VirtualCamera* LiveCamera() const { return live_.Get(); }
  // The view computed at the last late step (valid once HasView()).
  const CameraView& CurrentView() const { return view_; }
  bool HasView() const { return hasView_; }
  // True while blending between two views.
  bool IsBlending() const { return blending_; }
  // Fraction of the running blend done (1 when none runs).
  float BlendProgress() const;

  // Engine side: virtual cameras join and leave while live.
  std::uint64_t Add(VirtualCamera& c);
  void Remove(VirtualCamera& c);
  const std::vector<VirtualCamera*>& Cameras() const { return cameras_; }

  // Picks the live camera, advances the blend and moves the main camera.
  void OnLateFrame() override;
  // A new scene starts without a view: its first camera cuts in.
  void OnSceneLoaded() override;

 private:
  VirtualCamera* Pick() const;

  std::vector<VirtualCamera*> cameras_;
  std::uint64_t nextSerial_ = 1;
  Ref<VirtualCamera> live_;
  CameraView view_;
  CameraView from_;
  bool hasView_ = false;
  bool blending_ = false;
  float blendElapsed_ = 0;
  float blendDuration_ = 0;
  int lateFramesInScene_ = 0;
};

}  // namespace platform
