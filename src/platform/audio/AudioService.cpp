/*
 * Owns one backend at a time and advances it each frame by scaled time, treating a time scale of 0
 * as a pause.
 */
#include "platform/audio/AudioService.h"

#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/time/Time.h"

namespace platform {

AudioService::AudioService() { SetBackend(nullptr); }

AudioService::~AudioService() = default;

void AudioService::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) {
    auto headless = std::make_unique<HeadlessAudioBackend>();
    headless_ = headless.get();
    backend = std::move(headless);
  } else {
    headless_ = dynamic_cast<HeadlessAudioBackend*>(backend.get());
  }
  backend_ = std::move(backend);
  // OnInput reports only changes of the pause state, so a backend plugged in during a pause has to
  // be told here.
  backend_->SetPaused(paused_);
}

void AudioService::OnInput() {
  const bool paused = Time::TimeScale() == 0;
  if (paused != paused_) {
    paused_ = paused;
    backend_->SetPaused(paused);
  }
  backend_->Advance(Time::DeltaTime());
}

}  // namespace platform
