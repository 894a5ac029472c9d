#include "platform/render/CameraBrain.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace platform {
namespace {
// Eases in and out; symmetric, so half the time is half the way.
float Smooth(float t) { return t * t * (3 - 2 * t); }
}  // namespace

CameraBrain* CameraBrain::Current() {
  World* w = World::CurrentOrNull();
  return w ? &w->GetSystem<CameraBrain>() : nullptr;
}

std::uint64_t CameraBrain::Add(VirtualCamera& c) {
  if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
  return nextSerial_++;
}

void CameraBrain::Remove(VirtualCamera& c) {
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &c), cameras_.end());
}

float CameraBrain::BlendProgress() const {
  if (!blending_ || blendDuration_ <= 0) return 1;
  return std::min(1.0f, blendElapsed_ / blendDuration_);
}

VirtualCamera* CameraBrain::Pick() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : cameras_) {
    if (!best || c->Priority() > best->Priority() ||
        (c->Priority() == best->Priority() && c->ActivationSerial() > best->ActivationSerial())) {
      best = c;
    }
  }
  return best;
}

void CameraBrain::OnSceneLoaded() {
  lateFramesInScene_ = 0;
  hasView_ = false;
  blending_ = false;
  live_ = nullptr;
}

void CameraBrain::OnLateFrame() {
  const bool firstFrame = lateFramesInScene_ == 0;
  ++lateFramesInScene_;
  Camera* main = Camera::Main();
  // Every live camera keeps its followed point current, so a camera taking over is already there.
  for (VirtualCamera* c : cameras_) c->Advance(Time::DeltaTime());
  VirtualCamera* best = Pick();
  if (best != live_.Get()) {
    const bool wasLive = live_.Get() != nullptr;
    live_ = best;
    if (best) {
      // Blend from what is on screen now: the view being shown, or, when no virtual camera was
      // driving, the main camera's own pose (code may have moved it meanwhile).
      bool haveFrom = true;
      if (wasLive && hasView_) {
        from_ = view_;
      } else if (main) {
        from_ = CameraView{main->GetTransform().Position(), main->GetTransform().Rotation(), main->FieldOfView()};
      } else {
        haveFrom = hasView_;
        from_ = view_;
      }
      blendDuration_ = best->BlendDuration();
      blendElapsed_ = 0;
      blending_ = !firstFrame && haveFrom && blendDuration_ > 0;
    } else {
      blending_ = false;  // nothing live: the main camera stays where it was left
    }
  }
  VirtualCamera* live = live_.Get();
  if (!live) return;
  const CameraView target = live->State();
  if (blending_) {
    blendElapsed_ += Time::DeltaTime();
    const float t = blendDuration_ > 0 ? blendElapsed_ / blendDuration_ : 1.0f;
    // Frame times are floats: fifty frames of 0.02 s add up to a hair under one second.
    if (t >= 1 - 1e-5f) {
      blending_ = false;
      view_ = target;
    } else {
      view_ = CameraView::Lerp(from_, target, Smooth(t));
    }
  } else {
    view_ = target;
  }
  hasView_ = true;
  if (main) {
    main->GetTransform().SetPositionAndRotation(view_.position, view_.rotation);
    main->SetFieldOfView(view_.fieldOfView);
  }
}

}  // namespace platform
