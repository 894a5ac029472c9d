#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/VoiceFade.h"

namespace platform {

// The speakers: SDL2_mixer opens the device and our own voices are mixed into its stream (through
// its music hook), so every clip plays at any sample rate and pitch, loops can be switched on and
// off while sounding, and "is playing" and the play time are exact. One-shots and sources' current
// clips take free voices from a fixed pool (a full pool gives way from its oldest non-looping
// voice); mixing happens on the audio thread, the voices' state is shared under a spin lock and
// nothing is allocated once the device is open. Where no sound device exists (CI, servers) it
// falls back to SDL's "dummy" driver, which plays in real time into nothing.
class MixerAudioBackend : public AudioBackend {
 public:
  // Voices that can sound at once.
  static constexpr int kVoiceCount = 64;

  // Opens the sound device and starts mixing; null with the reason in `error`.
  static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  VoiceId StartVoice(const AudioClip& clip, const VoiceSettings& settings) override;
  void StopVoice(VoiceId voice) override;
  bool IsVoicePlaying(VoiceId voice) const override;
  float VoiceTime(VoiceId voice) const override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  void SetVoicePitch(VoiceId voice, float pitch) override;
  void FadeVoice(VoiceId voice, float gain, float seconds) override;
  void SetVoiceLoop(VoiceId voice, bool loop) override;
  int PlayingVoiceCount() const override;
  // Voices sound in real time on the device; nothing to move on here.
  void Advance(float scaledSeconds) override { (void)scaledSeconds; }
  // Holds every voice where it is while the game's time stands still.
  void SetPaused(bool paused) override;
  // Holds every voice while the window is minimised or in the background.
  void SetHeld(bool held) override;

  // The audio driver in use ("pulseaudio", "alsa", "dummy", "disk" ...).
  const std::string& DriverName() const { return driver_; }
  // Sample frames per second of the device.
  int DeviceFrequency() const { return frequency_; }
  // Output channels of the device.
  int DeviceChannels() const { return channels_; }

 private:
  MixerAudioBackend() = default;

  struct Voice {
    const std::int16_t* samples = nullptr;  // the clip's interleaved samples (clips live for the run)
    std::size_t frames = 0;
    int channels = 1;
    double rate = 1;      // clip frames per device frame at pitch 1
    double position = 0;  // in clip frames
    float volume = 1;
    float pitch = 1;
    VoiceFade fade;
    bool loop = false;
    bool active = false;
    int clipFrequency = 44100;
    std::uint32_t generation = 0;
    std::uint64_t order = 0;
  };

  static void MixCallback(void* self, std::uint8_t* stream, int bytes);
  void Mix(std::int16_t* out, int frames);
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;

  mutable int lock_ = 0;  // an SDL spin lock (SDL_SpinLock is an int)
  std::array<Voice, kVoiceCount> voices_{};
  std::vector<float> accumulator_;
  std::uint64_t started_ = 0;
  bool paused_ = false;
  bool held_ = false;
  int frequency_ = 44100;
  int channels_ = 2;
  std::string driver_;
};

}  // namespace platform
