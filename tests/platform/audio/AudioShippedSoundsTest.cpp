#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace audio_test {
namespace {

using platform::AudioClip;

std::unique_ptr<AudioClip> LoadShipped(const std::string& name) {
  std::string error;
  std::unique_ptr<AudioClip> clip = AudioClip::LoadWav(std::string(DIG_ASSETS_DIR) + "/audio/" + name + ".wav", error);
  EXPECT_NE(clip, nullptr) << error;
  return clip;
}

// The share of a sound's energy between lo and hi Hz (a power-of-two FFT of the zero-padded clip).
double BandShare(const AudioClip& clip, double lo, double hi) {
  std::size_t n = 1;
  while (n < clip.Samples().size()) n *= 2;
  std::vector<std::complex<double>> x(n);
  for (std::size_t i = 0; i < clip.Samples().size(); ++i) x[i] = clip.Samples()[i] / 32768.0;
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j |= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (std::size_t len = 2; len <= n; len *= 2) {
    const std::complex<double> w = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
    for (std::size_t start = 0; start < n; start += len) {
      std::complex<double> wk = 1;
      for (std::size_t k = start; k < start + len / 2; ++k, wk *= w) {
        const std::complex<double> t = wk * x[k + len / 2];
        x[k + len / 2] = x[k] - t;
        x[k] += t;
      }
    }
  }
  double inside = 0, total = 0;
  for (std::size_t k = 0; k <= n / 2; ++k) {
    const double hz = static_cast<double>(k) * clip.Frequency() / static_cast<double>(n);
    const double e = std::norm(x[k]);
    total += e;
    if (hz >= lo && hz <= hi) inside += e;
  }
  return total > 0 ? inside / total : 0;
}

// Loudness over the part that sounds: the RMS in dB of the 10 ms windows no more than 20 dB below
// the loudest one, so a soft tail does not make a short sound count as quiet.
double ActiveRmsDb(const AudioClip& clip) {
  const std::size_t window = static_cast<std::size_t>(clip.Frequency()) / 100;
  std::vector<double> energies;
  const auto& x = clip.Samples();
  for (std::size_t start = 0; start + window <= x.size(); start += window) {
    double e = 0;
    for (std::size_t i = start; i < start + window; ++i) e += (x[i] / 32768.0) * (x[i] / 32768.0);
    energies.push_back(e / static_cast<double>(window));
  }
  const double floor = *std::max_element(energies.begin(), energies.end()) * 0.01;
  double sum = 0;
  int loud = 0;
  for (double e : energies) {
    if (e >= floor) {
      sum += e;
      ++loud;
    }
  }
  return 10 * std::log10(sum / loud);
}

const char* const kAllSounds[] = {"dig",   "dig_2",  "dig_3",   "chunk", "brick_made",  "brick_land",
                                  "money", "bundle", "upgrade", "click", "engine_idle", "engine_drive"};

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
      {"bundle", false, 0.1f, 0.6f},      {"dig_2", false, 0.05f, 0.5f},     {"dig_3", false, 0.05f, 0.5f},
  };
  for (const Shipped& s : sounds) {
    SCOPED_TRACE(s.name);
    std::unique_ptr<AudioClip> clip = LoadShipped(s.name);
    ASSERT_NE(clip, nullptr);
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

// A phone's small speaker plays roughly 300 Hz to 4 kHz: every sound is heard on it.
TEST(AudioShippedSounds, EverySoundKeepsMostOfItsEnergyWhereAPhoneSpeakerPlays) {
  for (const char* name : kAllSounds) {
    SCOPED_TRACE(name);
    std::unique_ptr<AudioClip> clip = LoadShipped(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(BandShare(*clip, 300, 4000), 0.5);
  }
}

// No effect drowns another or gets lost beside it (the scene turns the engine down on its source).
TEST(AudioShippedSounds, EverySoundIsAsLoudAsTheOthersWithinSixDecibels) {
  double loudest = -1e9, quietest = 1e9;
  for (const char* name : kAllSounds) {
    SCOPED_TRACE(name);
    std::unique_ptr<AudioClip> clip = LoadShipped(name);
    ASSERT_NE(clip, nullptr);
    const double db = ActiveRmsDb(*clip);
    loudest = std::max(loudest, db);
    quietest = std::min(quietest, db);
  }
  EXPECT_LE(loudest - quietest, 6.0) << "from " << quietest << " to " << loudest << " dB";
}

}  // namespace
}  // namespace audio_test
