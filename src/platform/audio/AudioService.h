#pragma once
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/scene/FrameSystem.h"

namespace platform {

class HeadlessAudioBackend;

// The world's sound service: owns the backend that audio sources talk to and moves it on by each
// frame's scaled time. Headless until a front end plugs in its device backend.
class AudioService : public FrameSystem {
 public:
  AudioService();
  ~AudioService() override;

  // The backend in use.
  AudioBackend& Backend() { return *backend_; }
  // Plugs in another backend (null: back to headless). Do it before the first scene: voices of
  // the old backend end with it.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  // The backend when it is the headless one or built on it, else null (tests read voices through it).
  HeadlessAudioBackend* Headless() { return headless_; }

  // Start of the frame, right after time moves on: voices move on by the frame's scaled time, so
  // a clip started during one frame has sounded exactly the game time between it and this one.
  void OnInput() override;

 private:
  std::unique_ptr<AudioBackend> backend_;
  HeadlessAudioBackend* headless_ = nullptr;
  bool paused_ = false;
};

}  // namespace platform
