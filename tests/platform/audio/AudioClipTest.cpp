/*
 * Checks the reading of WAV data into AudioClip. A WavShape describes a file, MakeWav turns it
 * into bytes, and FromWav returns either a clip or null with a reason. Tables of good and broken
 * shapes cover the single rules, while cut and random input checks that the reader copes with
 * anything. The last tests cover loading from a path and building a clip directly from samples.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "WavBytes.h"
#include "platform/audio/AudioClip.h"

namespace audio_test {
namespace {

using platform::AudioClip;

// A frame is one sample for each channel, so the sample list holds frames times channels values.
struct GoodCase {
  const char* name;
  WavShape shape;
  int channels;
  int frequency;
  std::size_t frames;
  std::vector<std::int16_t> samples;  // expected, interleaved
};

// Each case sets only what differs from the WavShape defaults, which the first case shows to be
// mono, 16-bit and 44100 Hz.
std::vector<GoodCase> GoodCases() {
  std::vector<GoodCase> cases;
  {
    WavShape s;
    s.data = Pcm16({0, 32767, -32768, 1000});
    cases.push_back({"mono 16-bit 44.1 kHz", s, 1, 44100, 4, {0, 32767, -32768, 1000}});
  }
  {
    WavShape s;
    s.channels = 2;
    s.rate = 22050;
    s.data = Pcm16({1, -1, 2, -2, 3, -3});
    cases.push_back({"stereo 16-bit 22.05 kHz", s, 2, 22050, 3, {1, -1, 2, -2, 3, -3}});
  }
  {
    // 8-bit samples are unsigned around 128.
    WavShape s;
    s.bits = 8;
    s.rate = 8000;
    s.data = {0, 128, 255};
    // The expected value is (byte - 128) * 256: 0 gives -32768, 128 gives 0 and 255 gives 127 *
    // 256 = 32512, so 8-bit sound does not quite reach the positive limit.
    cases.push_back({"mono 8-bit 8 kHz", s, 1, 8000, 3, {-32768, 0, 32512}});
  }
  {
    WavShape s;
    s.bits = 8;
    s.channels = 2;
    s.rate = 11025;
    s.data = {128, 0, 255, 128};
    cases.push_back({"stereo 8-bit 11.025 kHz", s, 2, 11025, 2, {0, -32768, 32512, 0}});
  }
  {
    WavShape s;
    // The extensible format tag, where the actual sample format stands in an extension of the
    // format chunk.
    s.format = 0xFFFE;
    s.rate = 48000;
    s.data = Pcm16({5, 6});
    cases.push_back({"extensible PCM", s, 1, 48000, 2, {5, 6}});
  }
  {
    WavShape s;
    // RIFF pads a chunk of odd size with one byte that its size field does not count. A reader
    // that forgets it looks for the next chunk one byte too early.
    s.extraChunkFirst = true;
    s.data = Pcm16({7});
    cases.push_back({"odd-sized chunk before the format (padding)", s, 1, 44100, 1, {7}});
  }
  return cases;
}

TEST(AudioClipWav, ReadsPcmOfEveryTakenShape) {
  for (const GoodCase& c : GoodCases()) {
    SCOPED_TRACE(c.name);
    std::string error;
    const std::vector<std::uint8_t> bytes = MakeWav(c.shape);
    std::unique_ptr<AudioClip> clip = AudioClip::FromWav(bytes, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->Frequency(), c.frequency);
    EXPECT_EQ(clip->SampleCount(), c.frames);
    EXPECT_EQ(clip->Samples(), c.samples);
    // The division is done in double and rounded once to float, as the clip's length must be; the
    // comparison leaves no room for a different rounding.
    EXPECT_DOUBLE_EQ(clip->Length(), static_cast<float>(static_cast<double>(c.frames) / c.frequency));
  }
}

TEST(AudioClipWav, LengthIsFramesOverRateForAnyRate) {
  WavShape s;
  s.rate = 1000;
  s.channels = 2;
  // 3000 samples in two channels are 1500 frames, and at 1000 Hz that is 1.5 seconds. Counting
  // samples instead of frames would give 3.
  s.data = Pcm16(std::vector<std::int16_t>(2 * 1500));  // 1500 stereo frames
  std::string error;
  auto clip = AudioClip::FromWav(MakeWav(s), error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_FLOAT_EQ(clip->Length(), 1.5f);
}

TEST(AudioClipWav, ChunksAfterTheSampleDataAndAWrongRiffSizeAreIgnored) {
  WavShape s;
  s.data = Pcm16({1, 2});
  std::vector<std::uint8_t> bytes = MakeWav(s);
  // Bytes 4 to 7 hold the RIFF size, just after the tag.
  bytes[4] = bytes[5] = bytes[6] = bytes[7] = 0xFF;  // writers that stream leave this wrong
  PutTag(bytes, "junk");
  // The chunk claims 1000 bytes and has none, so a reader that went on past the sample data would
  // run into the end of the file.
  Put32(bytes, 1000);  // even a broken chunk after the samples does not matter
  std::string error;
  auto clip = AudioClip::FromWav(bytes, error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->SampleCount(), 2u);
}

struct BadCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* message;  // part of the reason
};

std::vector<BadCase> BadCases() {
  std::vector<BadCase> cases;
  // Starts from a good file with four samples and applies one change, so a refusal can be traced
  // to that change.
  auto with = [](auto change) {
    WavShape s;
    s.data = Pcm16({1, 2, 3, 4});
    change(s);
    return MakeWav(s);
  };
  cases.push_back({"empty file", {}, "not a WAV file"});
  cases.push_back({"text file", std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'},
                   "not a WAV file"});
  {
    auto b = with([](WavShape&) {});
    // Byte 8 is the first letter of "WAVE", after the 4-byte tag and the 4-byte size.
    b[8] = 'A';  // "AAVE"
    cases.push_back({"RIFF of another kind", b, "not a WAV file"});
  }
  {
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 4);
    PutTag(b, "WAVE");
    cases.push_back({"header only", b, "no format chunk"});
  }
  cases.push_back({"float samples", with([](WavShape& s) { s.format = 3; }), "not PCM"});
  cases.push_back({"compressed", with([](WavShape& s) { s.format = 2; }), "not PCM"});
  cases.push_back({"three channels", with([](WavShape& s) {
                     s.channels = 3;
                     // Three 16-bit channels take 6 bytes a frame. With the block size matching,
                     // the channel count is the fault that remains.
                     s.blockAlign = 6;
                   }),
                   "3 channels"});
  cases.push_back({"no channels", with([](WavShape& s) { s.channels = 0; }), "0 channels"});
  cases.push_back({"24-bit", with([](WavShape& s) { s.bits = 24; }), "24-bit"});
  cases.push_back({"rate 0", with([](WavShape& s) { s.rate = 0; }), "sample rate 0"});
  cases.push_back({"absurd rate", with([](WavShape& s) { s.rate = 0x7FFFFFFF; }), "sample rate"});
  // A mono 16-bit frame takes 2 bytes, so a block size of 3 contradicts the other fields.
  cases.push_back({"block size lies", with([](WavShape& s) { s.blockAlign = 3; }), "block size 3"});
  cases.push_back({"no samples", with([](WavShape& s) { s.data.clear(); }), "empty"});
  // Four 16-bit samples are 8 bytes; the ninth byte starts a frame that never ends.
  cases.push_back({"half a frame", with([](WavShape& s) { s.data.push_back(9); }), "whole number"});
  cases.push_back({"data size past the end", with([](WavShape& s) { s.dataSizeField = 1 << 30; }), "truncated"});
  {
    auto b = with([](WavShape&) {});
    // The data chunk still claims 8 bytes, but only 5 are left.
    b.resize(b.size() - 3);  // cut inside the samples
    cases.push_back({"cut inside the samples", b, "truncated"});
  }
  {
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);
    PutTag(b, "WAVE");
    PutTag(b, "data");
    Put32(b, 2);
    // The sample itself is complete, but without a format ahead of it nothing says how to read it.
    Put16(b, 0);
    cases.push_back({"samples before the format", b, "before the format"});
  }
  {
    auto b = with([](WavShape&) {});
    // 12 bytes of RIFF header, 8 of chunk header and 16 of format fields.
    b.resize(12 + 8 + 16);  // header and format, no data chunk
    cases.push_back({"no data chunk", b, "no sample data"});
  }
  {
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    // A PCM format chunk has 16 bytes of fields; with 8 the block size and bit depth are missing.
    Put32(b, 8);
    for (int i = 0; i < 8; ++i) b.push_back(1);
    cases.push_back({"short format chunk", b, "too short"});
  }
  return cases;
}

TEST(AudioClipWav, RefusesBrokenFilesWithAReason) {
  for (const BadCase& c : BadCases()) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(AudioClip::FromWav(c.bytes, error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << "reason: " << error;
  }
}

TEST(AudioClipWav, EveryCutOfAGoodFileIsRefusedCleanly) {
  WavShape s;
  s.channels = 2;
  s.extraChunkFirst = true;
  s.data = Pcm16({1, 2, 3, 4, 5, 6});
  const std::vector<std::uint8_t> whole = MakeWav(s);
  // The cuts run from an empty file to one byte short. Some leave whole frames: of the 12 sample
  // bytes, 8 make two stereo frames, yet the file is refused because the chunk claims 12.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    std::string error;
    EXPECT_EQ(AudioClip::FromWav(cut, error), nullptr) << "cut at " << n;
    EXPECT_FALSE(error.empty()) << "cut at " << n;
  }
}

TEST(AudioClipWav, GarbageAfterAGoodHeaderNeverCrashes) {
  // The fixed seed gives the same 500 inputs on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 500; ++round) {
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, rng());
    PutTag(b, "WAVE");
    const std::size_t n = rng() % 96;
    for (std::size_t i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(rng()));
    // Purely random bytes would hardly ever form a known tag, so even rounds plant one right after
    // the 12-byte header to get the reader into the format fields. Shorter inputs have no room for
    // it.
    if (round % 2 == 0 && b.size() >= 16) {
      b[12] = 'f', b[13] = 'm', b[14] = 't', b[15] = ' ';  // a format chunk of random content
    }
    std::string error;
    std::unique_ptr<AudioClip> clip = AudioClip::FromWav(b, error);
    // Random bytes may happen to form a valid file, so both outcomes are allowed, but a clip must
    // have samples and a refusal must have a reason.
    if (clip) {
      EXPECT_GT(clip->SampleCount(), 0u);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

// FromWav sees only bytes, so LoadWav has to put the path into the message.
TEST(AudioClipWav, AMissingFileIsNamedInTheReason) {
  std::string error;
  EXPECT_EQ(AudioClip::LoadWav("/nonexistent/dir/dig.wav", error), nullptr);
  EXPECT_NE(error.find("/nonexistent/dir/dig.wav"), std::string::npos) << error;
}

TEST(AudioClipMade, KeepsWholeFramesOnly) {
  // The constructor drops the incomplete frame, 201 / 2 = 100 with one left over, whereas FromWav
  // refuses a file that ends in half a frame.
  AudioClip clip(2, 100, std::vector<std::int16_t>(201));  // 100 frames and a stray sample
  EXPECT_EQ(clip.SampleCount(), 100u);
  EXPECT_EQ(clip.Samples().size(), 200u);
  EXPECT_FLOAT_EQ(clip.Length(), 1.0f);
}

}  // namespace
}  // namespace audio_test
