#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace audio_test {
namespace {

using platform::AudioClip;

struct Shipped {
  const char* name;
  bool loop;
  float minSeconds, maxSeconds;
};

// The game's sounds as the generator writes them: each loads, fits its use, never clips, and the
// engine loops wrap around without a jump.
TEST(AudioShippedSounds, EveryShippedSoundLoadsAndFitsItsUse) {
  const Shipped sounds[] = {
      {"dig", false, 0.05f, 0.5f},        {"chunk", false, 0.05f, 0.4f},     {"brick_made", false, 0.05f, 0.4f},
      {"brick_land", false, 0.05f, 0.5f}, {"money", false, 0.1f, 0.8f},      {"upgrade", false, 0.2f, 1.2f},
      {"click", false, 0.02f, 0.15f},     {"engine_idle", true, 0.5f, 4.0f}, {"engine_drive", true, 0.5f, 4.0f},
  };
  for (const Shipped& s : sounds) {
    SCOPED_TRACE(s.name);
    std::string error;
    std::unique_ptr<AudioClip> clip =
        AudioClip::LoadWav(std::string(DIG_ASSETS_DIR) + "/audio/" + s.name + ".wav", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 44100);
    EXPECT_GE(clip->Length(), s.minSeconds);
    EXPECT_LE(clip->Length(), s.maxSeconds);
    const auto& x = clip->Samples();
    int peak = 0, step = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      peak = std::max(peak, std::abs(static_cast<int>(x[i])));
      if (i > 0) step = std::max(step, std::abs(x[i] - x[i - 1]));
    }
    EXPECT_LT(peak, 32000) << "clips at full scale";
    EXPECT_GT(peak, 8000) << "too quiet to hear over the engine";
    if (s.loop) {
      EXPECT_LE(std::abs(x.front() - x.back()), step) << "the loop jumps where it wraps around";
    } else {
      EXPECT_LT(std::abs(x.front()), 100) << "starts with a click";
      EXPECT_LT(std::abs(x.back()), 100) << "ends with a click";
    }
  }
}

}  // namespace
}  // namespace audio_test
