#pragma once
#include <array>
#include <unordered_map>

#include "platform/audio/HeadlessAudioBackend.h"

namespace platform {

// The browser's sound: each voice is a Web Audio buffer source through its own gain, playing the
// clip's samples (copied to the page once per clip). Which voice still sounds is kept in game time
// by the headless bookkeeping this extends, so the game reads the same answers as in tests. Browsers
// start sound only after a tap or key: until Unlock, voices are kept but not heard.
class WebAudioBackend final : public HeadlessAudioBackend {
 public:
  WebAudioBackend();
  ~WebAudioBackend() override;

  VoiceId StartVoice(const AudioClip& clip, const VoiceSettings& settings) override;
  void StopVoice(VoiceId voice) override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  void FadeVoice(VoiceId voice, float gain, float seconds) override;
  void SetVoicePitch(VoiceId voice, float pitch) override;
  void SetVoiceLoop(VoiceId voice, bool loop) override;
  void SetPaused(bool paused) override;
  // Holds every voice while the page is in the background.
  void SetHeld(bool held) override;

  // Starts the page's audio (call from a tap's or key's handler; later calls do nothing).
  void Unlock();

 private:
  int ClipId(const AudioClip& clip);
  void ForgetEnded();
  void UpdateRunning();

  std::unordered_map<const AudioClip*, int> clips_;
  std::array<VoiceId, VOICE_COUNT> sounding_{};  // voices the page plays (NO_VOICE: free)
  bool paused_ = false;
  bool held_ = false;
};

}  // namespace platform
