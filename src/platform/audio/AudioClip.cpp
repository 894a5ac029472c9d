/*
 * Turns the bytes of a WAV file into interleaved 16-bit samples. LoadWav reads the whole file into
 * memory and passes it to FromWav, which walks the chunks, has ReadFormat check the format chunk,
 * and converts the sample data once its size fits whole frames. The format chunk has to come
 * first, because the walk ends at the data chunk and the format decides how those bytes are read.
 * A failure returns null with the reason in error, which LoadWav prefixes with the path.
 */
#include "platform/audio/AudioClip.h"

#include <fstream>
#include <utility>

namespace platform {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxFrequency = 384000;

// Built byte by byte, so p needs no alignment and the host's byte order does not matter: 0x44 0xAC
// gives 0xAC44, or 44100. Callers check the length first.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  // Each byte is widened before its shift, so a top byte of 0x80 or more never lands in the sign
  // bit of an int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool Tag(const std::uint8_t* p, const char* tag) {
  return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

struct Format {
  bool found = false;
  int channels = 0;
  int frequency = 0;
  int bits = 0;
  int blockAlign = 0;
};

// Reads the "fmt " chunk; false with the reason when it is not a format we play.
bool ReadFormat(const std::uint8_t* p, std::uint32_t size, Format& f, std::string& error) {
  // The fields read below end at byte 16, so this one test covers them.
  if (size < 16) {
    error = "format chunk is too short";
    return false;
  }
  std::uint16_t tag = U16(p);
  if (tag == kFormatExtensible) {
    // WAVE_FORMAT_EXTENSIBLE keeps the real format in the first two bytes of its sub-format GUID.
    if (size < 40) {
      error = "extensible format chunk is too short";
      return false;
    }
    // The GUID fills bytes 24 to 39, hence the 40 bytes required above.
    tag = U16(p + 24);
  }
  if (tag != kFormatPcm) {
    error = "format " + std::to_string(tag) + " is not PCM (only uncompressed 8 or 16-bit PCM is played)";
    return false;
  }
  f.channels = U16(p + 2);
  const std::uint32_t rate = U32(p + 4);
  f.blockAlign = U16(p + 12);
  f.bits = U16(p + 14);
  if (f.channels != 1 && f.channels != 2) {
    error = std::to_string(f.channels) + " channels (only mono and stereo are played)";
    return false;
  }
  if (f.bits != 8 && f.bits != 16) {
    error = std::to_string(f.bits) + "-bit samples (only 8 and 16-bit are played)";
    return false;
  }
  // Compared while still unsigned, so a rate beyond the int range is refused here instead of
  // turning negative in the cast below.
  if (rate == 0 || rate > static_cast<std::uint32_t>(kMaxFrequency)) {
    error = "sample rate " + std::to_string(rate) + " is outside 1.." + std::to_string(kMaxFrequency);
    return false;
  }
  f.frequency = static_cast<int>(rate);
  // 16-bit stereo must give 2 * 16 / 8 = 4 bytes a frame. Passing this also means blockAlign is
  // not 0, which FromWav needs when it takes a remainder by it.
  if (f.blockAlign != f.channels * f.bits / 8) {
    error = "block size " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
            " channel(s) of " + std::to_string(f.bits) + " bits";
    return false;
  }
  f.found = true;
  return true;
}

}  // namespace

// Unusable arguments are replaced, not refused: a channel count other than 2 becomes 1 and a
// frequency of 0 or less becomes 44100, so the length below never divides by zero.
AudioClip::AudioClip(int channels, int frequency, std::vector<std::int16_t> samples)
    : channels_(channels == 2 ? 2 : 1), frequency_(frequency > 0 ? frequency : 44100), samples_(std::move(samples)) {
  // SampleCount rounds down, so 7 stereo samples make 3 frames and 6 samples are kept.
  samples_.resize(SampleCount() * static_cast<std::size_t>(channels_));  // whole frames only
  length_ = static_cast<float>(static_cast<double>(SampleCount()) / frequency_);
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string& error) {
  // The length test comes first, so the tags are only compared when all 12 header bytes exist.
  if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return nullptr;
  }
  // Walk the chunks inside the file's real size; the RIFF size field is often wrong and is not trusted.
  Format format;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t at = 12;
  // Eight bytes must remain for a chunk's tag and size. This also keeps body within the file, so
  // the subtraction below cannot wrap.
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* head = bytes.data() + at;
    const std::uint32_t size = U32(head + 4);
    const std::size_t body = at + 8;
    // Compares with what is left instead of adding size to body, a sum that could overflow where
    // size_t has 32 bits.
    if (size > bytes.size() - body) {
      error = "truncated: chunk \"" + std::string(reinterpret_cast<const char*>(head), 4) + "\" needs " +
              std::to_string(size) + " bytes, the file has " + std::to_string(bytes.size() - body) + " left";
      return nullptr;
    }
    if (Tag(head, "fmt ")) {
      if (format.found) {
        error = "two format chunks";
        return nullptr;
      }
      if (!ReadFormat(bytes.data() + body, size, format, error)) return nullptr;
    } else if (Tag(head, "data")) {
      if (!format.found) {
        error = "sample data comes before the format chunk";
        return nullptr;
      }
      data = bytes.data() + body;
      dataSize = size;
      break;
    }
    // A 5-byte chunk takes up 6. If the last pad byte is missing, at lands past the end and the
    // loop simply stops.
    at = body + size + (size & 1u);  // chunks are padded to an even size
  }
  if (!format.found) {
    error = "no format chunk";
    return nullptr;
  }
  if (!data) {
    error = "no sample data";
    return nullptr;
  }
  if (dataSize == 0) {
    error = "the sample data is empty";
    return nullptr;
  }
  if (dataSize % static_cast<std::size_t>(format.blockAlign) != 0) {
    error = "sample data of " + std::to_string(dataSize) + " bytes is not a whole number of " +
            std::to_string(format.blockAlign) + "-byte frames";
    return nullptr;
  }
  std::vector<std::int16_t> samples(dataSize / static_cast<std::size_t>(format.bits / 8));
  // 16-bit samples keep their bits, so 0xFFFF becomes -1. 8-bit ones are shifted and scaled to the
  // same range: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
  if (format.bits == 16) {
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(U16(data + 2 * i));
  } else {
    // 8-bit WAV samples are unsigned around 128.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>((data[i] - 128) * 256);
  }
  return std::make_unique<AudioClip>(format.channels, format.frequency, std::move(samples));
}

std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
  // Opened at the end so that tellg gives the size, which is checked before any buffer is
  // allocated.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = path + ": cannot be opened";
    return nullptr;
  }
  const std::streamoff end = in.tellg();
  if (end < 0 || static_cast<std::uint64_t>(end) > MAX_FILE_BYTES) {
    error = path + ": larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MiB";
    return nullptr;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(end));
  in.seekg(0);
  // An empty file skips the read and is refused by FromWav for its missing header.
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), end)) {
    error = path + ": cannot be read";
    return nullptr;
  }
  std::string reason;
  std::unique_ptr<AudioClip> clip = FromWav(bytes, reason);
  if (!clip) error = path + ": " + reason;
  return clip;
}

}  // namespace platform
