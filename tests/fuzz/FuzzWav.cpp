// Fuzzes the WAV reader: any bytes as a sound file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto clip = platform::AudioClip::FromWav(std::span<const std::uint8_t>(data, size), error);
  return 0;
}
