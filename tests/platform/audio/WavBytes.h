#pragma once
// WAV files made byte by byte, so the clip reader's tests can build good files and break them
// one field at a time.
#include <cstdint>
#include <string>
#include <vector>

namespace audio_test {

struct WavShape {
  std::uint16_t format = 1;  // 1 = PCM, 0xFFFE = extensible
  std::uint16_t channels = 1;
  std::uint32_t rate = 44100;
  std::uint16_t bits = 16;
  int blockAlign = -1;  // -1: channels x bits / 8
  std::vector<std::uint8_t> data;
  int dataSizeField = -1;        // -1: the real size
  bool extraChunkFirst = false;  // an odd-sized "LIST" chunk before "fmt " (tests the padding)
};

inline void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

inline std::vector<std::uint8_t> MakeWav(const WavShape& s) {
  std::vector<std::uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // patched below
  PutTag(b, "WAVE");
  if (s.extraChunkFirst) {
    PutTag(b, "LIST");
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // 3 bytes and the pad byte
  }
  const std::uint16_t align = static_cast<std::uint16_t>(s.blockAlign >= 0 ? s.blockAlign : s.channels * s.bits / 8);
  PutTag(b, "fmt ");
  const bool ext = s.format == 0xFFFE;
  Put32(b, ext ? 40 : 16);
  Put16(b, s.format);
  Put16(b, s.channels);
  Put32(b, s.rate);
  Put32(b, s.rate * align);
  Put16(b, align);
  Put16(b, s.bits);
  if (ext) {
    Put16(b, 22);      // extension size
    Put16(b, s.bits);  // valid bits
    Put32(b, 0);       // channel mask
    Put16(b, 1);       // sub-format: PCM, then the rest of the GUID
    for (int i = 0; i < 14; ++i) b.push_back(0);
  }
  PutTag(b, "data");
  Put32(b,
        s.dataSizeField >= 0 ? static_cast<std::uint32_t>(s.dataSizeField) : static_cast<std::uint32_t>(s.data.size()));
  b.insert(b.end(), s.data.begin(), s.data.end());
  const std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
  b[4] = static_cast<std::uint8_t>(riff);
  b[5] = static_cast<std::uint8_t>(riff >> 8);
  b[6] = static_cast<std::uint8_t>(riff >> 16);
  b[7] = static_cast<std::uint8_t>(riff >> 24);
  return b;
}

// 16-bit samples as little-endian bytes.
inline std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> b;
  for (std::int16_t v : samples) Put16(b, static_cast<std::uint16_t>(v));
  return b;
}

}  // namespace audio_test
