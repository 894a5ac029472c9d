#pragma once
#include <array>
#include <cstdint>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/VoiceFade.h"

namespace platform {

// The backend of headless runs and tests: nothing is heard, but every voice sounds for exactly its
// clip's length of scaled game time (divided by its pitch), so "still sounding" is exact and
// repeatable. Voices come from a fixed pool: starting a clip allocates nothing.
class HeadlessAudioBackend : public AudioBackend {
 public:
  // Voices that can sound at once; when all are busy the oldest one-off voice gives way.
  static constexpr int VOICE_COUNT = 64;

  // AudioBackend, as described there.
  VoiceId StartVoice(const AudioClip& clip, const VoiceSettings& settings) override;
  void StopVoice(VoiceId voice) override;
  bool IsVoicePlaying(VoiceId voice) const override;
  float VoiceTime(VoiceId voice) const override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  void SetVoicePitch(VoiceId voice, float pitch) override;
  void FadeVoice(VoiceId voice, float gain, float seconds) override;
  void SetVoiceLoop(VoiceId voice, bool loop) override;
  int PlayingVoiceCount() const override;
  void Advance(float scaledSeconds) override;
  void SetPaused(bool paused) override { paused_ = paused; }

  // The clip a sounding voice plays (null when it does not sound).
  const AudioClip* VoiceClip(VoiceId voice) const;
  // The gain of a sounding voice (0 when it does not sound).
  float VoiceVolume(VoiceId voice) const;
  // Where a sounding voice's fade stands (0..1; 0 when it does not sound).
  float VoiceFadeGain(VoiceId voice) const;
  // Number of sounding voices that play this clip.
  int PlayingCount(const AudioClip& clip) const;
  // Voices started so far (tests read it to see that something was, or was not, played).
  std::uint64_t StartedCount() const { return started_; }
  // True while held by SetPaused.
  bool Paused() const { return paused_; }

 private:
  struct Voice {
    const AudioClip* clip = nullptr;  // identity only: never read after the start
    double length = 0;                // seconds of the clip
    double position = 0;              // seconds into the clip
    float volume = 1;
    float pitch = 1;
    VoiceFade fade;
    bool loop = false;
    bool active = false;
    std::uint32_t generation = 0;
    std::uint64_t order = 0;  // start order, to find the oldest
  };
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;

  std::array<Voice, VOICE_COUNT> voices_{};
  std::uint64_t started_ = 0;
  bool paused_ = false;
};

}  // namespace platform
