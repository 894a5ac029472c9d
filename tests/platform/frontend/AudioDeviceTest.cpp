// The sound device backend on SDL's "dummy" driver (plays in real time into nothing) and its
// "disk" driver (writes the mix to a file, so what was mixed can be checked).
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/frontend/Frontend.h"
#include "platform/frontend/MixerAudioBackend.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

// A mono square wave of `seconds` at `amplitude`.
AudioClip Square(float seconds, std::int16_t amplitude, int frequency = 22050) {
  // A fractional sample is cut off: 0.25 s at 22050 Hz is 5512.5 and gives 5512 samples.
  const auto n = static_cast<std::size_t>(seconds * static_cast<float>(frequency));
  std::vector<std::int16_t> s(n);
  // The sign flips every 25 samples, so a period is 50 samples, or 441 Hz at the default
  // frequency.
  for (std::size_t i = 0; i < n; ++i) s[i] = (i / 25) % 2 ? amplitude : static_cast<std::int16_t>(-amplitude);
  return AudioClip(1, frequency, std::move(s));
}

// Waits (in real time, the device's) until `done` holds or `seconds` pass; true if it held.
bool WaitFor(const std::function<bool()>& done, double seconds = 5.0) {
  // The deadline uses wall-clock milliseconds because the device plays in its own time, whatever
  // the test world's clock says.
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
  // The condition is asked again after each sleep before the deadline is looked at, so one that
  // comes true during the last sleep still counts.
  while (!done()) {
    if (SDL_GetTicks64() > end) return false;
    SDL_Delay(5);
  }
  return true;
}

class AudioDeviceTest : public ::testing::Test {
 protected:
  // Opens the backend on the named SDL driver. A failure is recorded here but does not stop the
  // test, so callers must assert on the returned pointer before using it.
  std::unique_ptr<MixerAudioBackend> OpenWith(const char* driver) {
    // SDL reads this variable when its audio starts, so it has to be set before Open; the 1
    // replaces a value already in the environment.
    setenv("SDL_AUDIODRIVER", driver, 1);
    std::string error;
    auto b = MixerAudioBackend::Open(error);
    EXPECT_NE(b, nullptr) << error;
    return b;
  }
  // The variable belongs to the whole process, and a later test would otherwise inherit this
  // driver.
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(AudioDeviceTest, PlaysAClipOnTheDummyDriverAndReportsPlayingUntilItEnds) {
  auto device = OpenWith("dummy");
  ASSERT_TRUE(device);
  EXPECT_EQ(device->DriverName(), "dummy");
  const AudioClip clip = Square(0.25f, 8000);
  const VoiceId v = device->StartVoice(clip, {});
  ASSERT_NE(v, NO_VOICE);
  EXPECT_TRUE(device->IsVoicePlaying(v));
  EXPECT_EQ(device->PlayingVoiceCount(), 1);
  ASSERT_TRUE(WaitFor([&] { return !device->IsVoicePlaying(v); })) << "the clip never ended";
  EXPECT_EQ(device->PlayingVoiceCount(), 0);
  // A handle whose voice has ended reports time 0 rather than the clip's length.
  EXPECT_EQ(device->VoiceTime(v), 0.0f);
  // The slot is used again by the next clip; the old handle stays dead.
  const VoiceId next = device->StartVoice(clip, {});
  EXPECT_NE(next, v);
  EXPECT_FALSE(device->IsVoicePlaying(v));
  // Stopping through the old handle must do nothing; if handles were bare slot numbers, this would
  // cut off the new clip.
  device->StopVoice(v);
  EXPECT_TRUE(device->IsVoicePlaying(next));
  device->StopVoice(next);
  EXPECT_FALSE(device->IsVoicePlaying(next));
}

TEST_F(AudioDeviceTest, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
  // An unknown driver name does not make Open fail; the caller still gets a working backend, one
  // that plays into nothing.
  auto device = OpenWith("no-such-driver");
  ASSERT_TRUE(device);
  EXPECT_EQ(device->DriverName(), "dummy");
}

TEST_F(AudioDeviceTest, LoopingVoiceSoundsUntilItsLoopIsTurnedOff) {
  auto device = OpenWith("dummy");
  ASSERT_TRUE(device);
  const AudioClip clip = Square(0.05f, 8000);
  VoiceSettings s;
  s.loop = true;
  const VoiceId v = device->StartVoice(clip, s);
  SDL_Delay(200);  // four times the clip's length
  EXPECT_TRUE(device->IsVoicePlaying(v));
  device->SetVoiceLoop(v, false);
  // StopVoice is not called here, so the voice has to run out by itself once it no longer loops.
  EXPECT_TRUE(WaitFor([&] { return !device->IsVoicePlaying(v); }));
}

TEST_F(AudioDeviceTest, PausedOrHeldVoicesStandStill) {
  auto device = OpenWith("dummy");
  ASSERT_TRUE(device);
  // Two seconds outlast both rounds below, which sleep 130 ms each, so the voice does not stand
  // still merely because it ended.
  const AudioClip clip = Square(2.0f, 8000);
  const VoiceId v = device->StartVoice(clip, {});
  // Wait until mixing has begun; a time still at 0 would seem to stand still without any pause.
  ASSERT_TRUE(WaitFor([&] { return device->VoiceTime(v) > 0; }));
  // The first round pauses and the second holds. Each releases its own switch before the next
  // begins, so the two are tested apart.
  for (int hold = 0; hold < 2; ++hold) {
    SCOPED_TRACE(hold ? "held" : "paused");
    hold ? device->SetHeld(true) : device->SetPaused(true);
    SDL_Delay(30);  // let a mix that was under way finish
    const float at = device->VoiceTime(v);
    SDL_Delay(100);
    // Exact equality is meant: a stopped voice must not move by even one sample.
    EXPECT_EQ(device->VoiceTime(v), at);
    hold ? device->SetHeld(false) : device->SetPaused(false);
    EXPECT_TRUE(WaitFor([&] { return device->VoiceTime(v) > at; }));
  }
}

TEST_F(AudioDeviceTest, MixesEachVoiceAtItsVolume) {
  // One file per process: suites running side by side (two checkouts, ctest -j) must not share it.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("digbridge_mix_" + std::to_string(getpid()) + ".raw")).string();
  struct Case {
    float volume;
  } cases[] = {{1.0f}, {0.5f}, {0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    // Drop the last case's file, so a louder peak from it cannot be measured again.
    std::filesystem::remove(path);
    // The disk driver takes its output path from this variable when the device opens, so it is set
    // first.
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    {
      // The device lives only in this inner block and is closed before the file is read back.
      auto device = OpenWith("disk");
      ASSERT_TRUE(device);
      ASSERT_EQ(device->DriverName(), "disk");
      const AudioClip clip = Square(0.1f, 20000);
      VoiceSettings s;
      s.volume = c.volume;
      const VoiceId v = device->StartVoice(clip, s);
      ASSERT_TRUE(WaitFor([&] { return !device->IsVoicePlaying(v); }));
      SDL_Delay(100);  // the device writes out what it mixed
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file with little or no sound fails here, instead of showing up below as a puzzling low
    // peak.
    ASSERT_GT(bytes.size(), 4000u);
    int peak = 0;
    // The file is headerless 16-bit samples with the channels interleaved. The peak is taken over
    // all of them, so the channel count does not matter.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      std::int16_t sample;
      std::memcpy(&sample, &bytes[i], 2);
      peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    // The tolerance is 2 percent of the full 20000, or 400, for each case: at volume 0.25 the peak
    // must lie between 4600 and 5400.
    EXPECT_NEAR(peak, 20000 * c.volume, 20000 * 0.02);
  }
  unsetenv("SDL_DISKAUDIOFILE");
  std::filesystem::remove(path);
}

// A loop faded in and out on the speakers ramps sample by sample (no step the size of a frame's
// change) and ends once faded out.
TEST_F(AudioDeviceTest, FadesRampSampleBySampleAndAFadedOutVoiceEnds) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("digbridge_fade_" + std::to_string(getpid()) + ".raw")).string();
  std::filesystem::remove(path);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  constexpr std::int16_t kLevel = 16000;
  constexpr float kFade = 0.05f;
  // These are kept outside the block because the file is decoded after the device is gone; the
  // device's real values replace them.
  int rate = 44100, channels = 2;
  {
    auto device = OpenWith("disk");
    ASSERT_TRUE(device);
    rate = device->DeviceFrequency();
    channels = device->DeviceChannels();
    // On a constant level the only differences between neighbouring samples come from the fades,
    // which is what the step check relies on.
    const AudioClip level(1, 44100, std::vector<std::int16_t>(44100, kLevel));  // a steady second
    VoiceSettings s;
    // A looping voice does not reach an end of its own, so when it stops below, the fade-out is
    // the cause.
    s.loop = true;
    s.fadeIn = kFade;
    const VoiceId v = device->StartVoice(level, s);
    // Past the fade-in in the device's own time (a busy machine may mix late).
    ASSERT_TRUE(WaitFor([&] { return device->VoiceTime(v) > 3 * kFade; }));
    device->FadeVoice(v, 0, kFade);
    ASSERT_TRUE(WaitFor([&] { return !device->IsVoicePlaying(v); }, 2.0)) << "a voice faded out ends";
    SDL_Delay(100);  // the device writes out what it mixed
  }
  unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels);
  // At least a tenth of a second must have been written, for example 17640 bytes at 44100 Hz in
  // stereo.
  ASSERT_GT(bytes.size(), frameBytes * static_cast<std::size_t>(rate) / 10);
  int peak = 0, step = 0, previous = 0;
  // Moving on by whole frames reads the first channel only, so each step compares neighbours in
  // time and not left with right.
  for (std::size_t i = 0; i + frameBytes <= bytes.size(); i += frameBytes) {
    std::int16_t sample;
    std::memcpy(&sample, &bytes[i], 2);
    peak = std::max(peak, static_cast<int>(sample));
    // The previous sample starts at 0, so a voice that began at full level would count as a jump
    // too.
    step = std::max(step, std::abs(sample - previous));
    previous = sample;
  }
  EXPECT_NEAR(peak, kLevel, 2) << "full level between the fades";
  // At 44100 Hz the fade spans 2205 samples, so one step is 16000 / 2205, about 7, plus 2 for
  // rounding. Changing the volume once per frame at 60 frames a second would jump by more than
  // 5000.
  EXPECT_LE(step, static_cast<int>(kLevel / (kFade * static_cast<float>(rate))) + 2) << "a jump in the fade";
  EXPECT_LE(std::abs(previous), 2) << "silent at the end";
}

TEST_F(AudioDeviceTest, AudioSourcesPlayThroughTheDeviceOnceItIsTheWorldsBackend) {
  testing_support::TestWorld world;
  auto device = OpenWith("dummy");
  ASSERT_TRUE(device);
  // The service takes ownership in the next line, so this plain pointer is kept for counting
  // voices and is valid only while the backend stays plugged in.
  MixerAudioBackend* raw = device.get();
  world.World().GetSystem<AudioService>().SetBackend(std::move(device));
  AudioClip clip = Square(0.5f, 8000);
  auto* source = world.Create("Speaker")->AddComponent<AudioSource>();
  source->SetClip(&clip);
  source->SetLoop(true);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(raw->PlayingVoiceCount(), 1);
  // A one-shot takes a voice of its own beside the looping clip and does not replace it.
  source->PlayOneShot(&clip, 0.5f);
  EXPECT_EQ(raw->PlayingVoiceCount(), 2);
  world.StepFrames(3);
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  // Stop ends the source's one-shot as well as its loop, so no voice is left.
  EXPECT_EQ(raw->PlayingVoiceCount(), 0);
}

TEST_F(AudioDeviceTest, TheWindowPlugsItsSoundDeviceIntoTheWorld) {
  // The offscreen driver needs no display, so the test can run on a machine without a screen.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The world has to exist before Open, which is where the sound device gets plugged in.
  testing_support::TestWorld world;
  Frontend frontend;
  FrontendOptions o;
  o.hidden = true;
  o.vsync = false;
  if (!frontend.Open(o)) {
    // Only a missing display skips the test; any other reason for Open failing is an error.
    if (frontend.DisplayUnavailable()) GTEST_SKIP() << "no offscreen GL window here: " << frontend.LastError();
    FAIL() << frontend.LastError();
  }
  ASSERT_NE(frontend.Audio(), nullptr);
  EXPECT_EQ(&world.World().GetSystem<AudioService>().Backend(), frontend.Audio());
  frontend.Close();
  // Closing puts the world back on a headless backend, so the service is not left holding the
  // closed device.
  EXPECT_NE(world.World().GetSystem<AudioService>().Headless(), nullptr);
}

}  // namespace
}  // namespace platform
