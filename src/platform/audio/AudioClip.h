#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/DataAsset.h"

namespace platform {

// A sound: 16-bit PCM samples, mono or stereo, at its own sample rate. Clips are loaded once from
// WAV files and shared for the run; a playing voice never changes them.
class AudioClip : public Resource {
 public:
  // Largest WAV file taken (a sound effect or engine loop is far smaller; this keeps a bad file
  // from asking for gigabytes).
  static constexpr std::size_t MAX_FILE_BYTES = 64u << 20;

  AudioClip() = default;
  // A clip of interleaved samples (frames x channels). Channels 1 or 2, frequency above 0.
  AudioClip(int channels, int frequency, std::vector<std::int16_t> samples);

  // Reads a RIFF WAV (PCM, 8 or 16 bits, mono or stereo, any rate). Null with a reason in error
  // when the bytes are not such a file; never reads past the end.
  static std::unique_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string& error);
  // Reads a WAV file from disk; the reason names the file.
  static std::unique_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);

  // Length in seconds.
  float Length() const { return length_; }
  // Sample frames per second.
  int Frequency() const { return frequency_; }
  // 1 (mono) or 2 (stereo).
  int Channels() const { return channels_; }
  // Number of sample frames (one sample per channel each).
  std::size_t SampleCount() const { return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }
  // The interleaved samples, for the device backend.
  const std::vector<std::int16_t>& Samples() const { return samples_; }

 private:
  int channels_ = 1;
  int frequency_ = 44100;
  float length_ = 0;
  std::vector<std::int16_t> samples_;
};

}  // namespace platform
