/*
 * The engine sound is tested by writing stick input, stepping frames and looking at the
 * AudioSource and the headless backend. In each frame DrivingAudio turns the input into idling or
 * driving, and a change between the two cross-fades the source to the other looping clip. During a
 * fade both clips have a voice, so the tests tell a fade, a cut, a resumed loop and a restart
 * apart by voice counts and playback time. The last test needs no world: it mixes the shipped
 * loops sample by sample with the same fade and measures the jumps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/effects/AudioTypes.h"
#include "game/player/DrivingAudio.h"
#include "game/player/InputHandler.h"
#include "game/player/PlayerTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/audio/VoiceFade.h"
#include "platform/math/Math.h"
#include "platform/scene/TypeBuilder.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

namespace effects_test {
namespace {

using game::DrivingAudio;
using platform::AudioClip;
using platform::AudioSource;
using platform::Vec3;

using testing_support::SetField;

std::unique_ptr<AudioClip> Loop(const char* name) {
  auto c = std::make_unique<AudioClip>(1, 1000, std::vector<std::int16_t>(1000));  // 1 s
  c->SetResourceName(name);
  return c;
}

// The vehicle: a looping source and the engine sound, in a world at 50 frames a second.
class AudioDrivingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterAudioTypes();
    game::RegisterPlayerTypes();
    vehicle = world.Create("Loader");
    source = vehicle->AddComponent<AudioSource>();
    // Looping is switched on here, and the source is added before the engine, so the engine finds
    // a source and has no need to make its own.
    source->SetLoop(true);
    engine = Engine(vehicle);
  }
  // Engines made here share the fixture's input and clips, so the backend's counts per clip cover
  // all of them together.
  DrivingAudio* Engine(platform::SceneObject* on) {
    auto* e = on->AddComponent<DrivingAudio>();
    SetField(*e, "input", &input);
    SetField(*e, "idleClip", idle.get());
    SetField(*e, "drivingClip", drive.get());
    return e;
  }
  platform::HeadlessAudioBackend& Backend() { return *world.World().GetSystem<platform::AudioService>().Headless(); }

  testing_support::TestWorld world{0.02f};
  game::InputHandler input;
  std::unique_ptr<AudioClip> idle = Loop("idle");
  std::unique_ptr<AudioClip> drive = Loop("drive");
  platform::SceneObject* vehicle = nullptr;
  AudioSource* source = nullptr;
  DrivingAudio* engine = nullptr;
};

TEST_F(AudioDrivingTest, TheEngineIdlesFromTheFirstFrame) {
  world.StepFrames(1);
  EXPECT_FALSE(engine->Driving());
  EXPECT_EQ(source->Clip(), idle.get());
  EXPECT_TRUE(source->IsPlaying());
  // Two and a half seconds carry the 1 s clip past its end twice. The start count of 1 shows that
  // it wrapped and was not started again.
  world.Simulate(2.5f);
  EXPECT_TRUE(source->IsPlaying()) << "the source's looping keeps it going";
  EXPECT_EQ(Backend().StartedCount(), 1u);
}

TEST_F(AudioDrivingTest, EachChangeOfInputCrossFadesToTheMatchingClipAndSteadyInputNeverDoes) {
  world.StepFrames(10);
  input.RawInput = Vec3(0.5f, 0, 0.5f);
  world.StepFrames(1);
  EXPECT_TRUE(engine->Driving());
  EXPECT_EQ(source->Clip(), drive.get());
  EXPECT_EQ(Backend().PlayingCount(*drive), 1);
  EXPECT_EQ(Backend().PlayingCount(*idle), 1) << "the idle loop fades out, it is not cut";
  EXPECT_LT(source->PlaybackTime(), 0.021f) << "from its beginning";

  // The stick moves about but never lets go: the driving clip just goes on.
  const Vec3 steady[] = {{1, 0, 0}, {0, 0, -0.2f}, {-0.7f, 0, 0.7f}, {0.01f, 0, 0}};
  // Four inputs of 20 frames each make 1.6 s, so playback wraps once at 1 s and stands near 0.6 s.
  // The margin of 0.021 takes in the one frame already played before the loop.
  for (const Vec3& v : steady) {
    input.RawInput = v;
    world.StepFrames(20);
  }
  EXPECT_EQ(Backend().StartedCount(), 2u);
  EXPECT_EQ(Backend().PlayingCount(*idle), 0) << "faded out and ended";
  EXPECT_NEAR(source->PlaybackTime(), 0.6f, 0.021f) << "80 frames in, wrapped once";

  input.RawInput = Vec3(0);
  // Twenty frames are 0.4 s: long enough for the driving loop to fade out, yet short enough for
  // the new idle loop to stay under the 0.5 s checked below.
  world.StepFrames(20);
  EXPECT_FALSE(engine->Driving());
  EXPECT_EQ(source->Clip(), idle.get());
  EXPECT_LT(source->PlaybackTime(), 0.5f) << "a new idle from its beginning";
  EXPECT_EQ(Backend().PlayingVoiceCount(), 1);
  EXPECT_EQ(Backend().StartedCount(), 3u);
}

TEST_F(AudioDrivingTest, AQuickTapBringsTheFadingLoopBackFromWhereItIs) {
  world.StepFrames(10);
  input.RawInput = Vec3(0, 0, 1);
  // Two frames are well inside the default fade of about seven, so the idle voice is still
  // sounding when the stick is let go.
  world.StepFrames(2);
  input.RawInput = Vec3(0);
  world.StepFrames(2);
  EXPECT_EQ(source->Clip(), idle.get());
  EXPECT_EQ(Backend().StartedCount(), 2u) << "the idle loop came back, nothing restarted";
  // The idle loop has run for about 14 frames, or 0.28 s; one restarted on release would stand at
  // 0.04 s at most.
  EXPECT_GT(source->PlaybackTime(), 0.2f) << "resumed where it was";
  world.StepFrames(10);
  EXPECT_EQ(Backend().PlayingCount(*drive), 0);
  EXPECT_EQ(Backend().PlayingCount(*idle), 1);
}

TEST_F(AudioDrivingTest, TheCrossFadeTakesItsDesignerSetTimeAndANegativeOneIsACut) {
  struct Case {
    const char* name;
    float seconds;
    int framesBothSound;
  };
  const Case cases[] = {{"default", DrivingAudio::DEFAULT_CROSS_FADE, 7}, {"long", 0.5f, 24}, {"cut", -1, 0}};
  // The fixture's engine plays the same two clips from the same input, and its voices would be
  // added to the counts below.
  platform::Destroy(vehicle);  // one engine at a time
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SceneObject* o = world.Create(c.name);
    auto* s = o->AddComponent<AudioSource>();
    s->SetLoop(true);
    DrivingAudio* e = Engine(o);
    SetField(*e, "crossFade", c.seconds);
    input.RawInput = Vec3(0);
    // At 0.6 s this outlasts even the long fade of 0.5 s, so each measurement starts from one
    // steady idle voice.
    world.StepFrames(30);  // the idle loop has faded in
    input.RawInput = Vec3(1, 0, 0);
    int both = 0;
    for (int f = 0; f < 40; ++f) {
      world.StepFrames(1);
      // The comparison applies to the sum, so a frame counts when two voices sound. Forty frames
      // are 0.8 s, enough to see the 25 frames of the long fade through to the end.
      both += Backend().PlayingCount(*idle) + Backend().PlayingCount(*drive) == 2 ? 1 : 0;
    }
    EXPECT_NEAR(both, c.framesBothSound, 1);
    // Removing the object and letting 30 frames pass clears its voices before the next engine uses
    // the same clips.
    platform::Destroy(o);
    input.RawInput = Vec3(0);
    world.StepFrames(30);
  }
}

TEST_F(AudioDrivingTest, MovingMeansASquaredLengthOfAtLeastTheZeroTest) {
  struct Case {
    const char* name;
    Vec3 input;
    bool moving;
  };
  // The squares behind the names: 9e-6 gives 8.1e-11, the split case 2 x 4.9e-11 = 9.8e-11, and
  // 1.1e-5 gives 1.21e-10, so the limit lies between the last two.
  const Case cases[] = {
      {"zero", {0, 0, 0}, false},
      {"just below the test", {9e-6f, 0, 0}, false},
      {"split below the test", {7e-6f, 0, -7e-6f}, false},
      {"just above the test", {1.1e-5f, 0, 0}, true},
      {"full stick", {0, 0, -1}, true},
      {"the middle component counts too", {0, 1e-4f, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Checks the table itself first, so a changed limit in IsZero shows up as a wrong case and not
    // as a fault of the engine.
    ASSERT_EQ(platform::math::IsZero(c.input), !c.moving) << "the case is on the wrong side of the test";
    input.RawInput = c.input;
    world.StepFrames(1);
    EXPECT_EQ(engine->Driving(), c.moving);
    EXPECT_EQ(source->Clip(), c.moving ? drive.get() : idle.get());
    // Back to rest, so that each moving case has to cause a change of its own and does not inherit
    // the state of the one before.
    input.RawInput = Vec3(0);
    world.StepFrames(1);
  }
}

TEST_F(AudioDrivingTest, InputAlreadyHeldOnTheFirstFrameDrivesAtOnce) {
  input.RawInput = Vec3(1, 0, 0);
  world.StepFrames(1);
  EXPECT_TRUE(engine->Driving());
  EXPECT_EQ(Backend().PlayingCount(*drive), 1);
  // A single voice: the idle loop was not started first, so there is nothing to fade out.
  EXPECT_EQ(Backend().PlayingVoiceCount(), 1);
}

TEST_F(AudioDrivingTest, AVehicleWithoutASourceGetsALoopingOne) {
  platform::SceneObject* bare = world.Create("Bare");
  DrivingAudio* e = Engine(bare);
  std::vector<AudioSource*> sources;
  bare->GetComponents(sources);
  // Checked before a frame is stepped, so the source must be there as soon as the component has
  // been added.
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_TRUE(sources[0]->Loop());
  world.Simulate(3.0f);
  EXPECT_TRUE(sources[0]->IsPlaying());
  EXPECT_FALSE(e->Driving());
  // A vehicle that has one keeps it and its settings.
  std::vector<AudioSource*> own;
  vehicle->GetComponents(own);
  EXPECT_EQ(own.size(), 1u);
}

TEST_F(AudioDrivingTest, MissingPiecesLeaveTheEngineQuietOrIdleButNeverBreak) {
  platform::SceneObject* o = world.Create("NoInput");
  auto* noInput = o->AddComponent<DrivingAudio>();
  SetField(*noInput, "idleClip", idle.get());
  input.RawInput = Vec3(1, 0, 0);
  world.StepFrames(2);
  EXPECT_FALSE(noInput->Driving()) << "without an input handler the engine idles";

  platform::Destroy(source);  // the vehicle's source is gone
  // One frame at rest takes the engine out of driving, so the final check sees a change that
  // happened with the source already gone.
  input.RawInput = Vec3(0);
  world.StepFrames(1);
  input.RawInput = Vec3(1, 0, 0);
  world.StepFrames(1);
  EXPECT_TRUE(engine->Driving());
}

// The shipped engine loops, changed as the speakers change them (every voice fades with VoiceFade,
// one step per sample): at any moment of the outgoing loop, in either direction, no step between
// two samples is larger than the largest step of steady play.
TEST(AudioDrivingLoops, TheChangeBetweenTheShippedEngineLoopsNeverStepsBeyondSteadyPlay) {
  std::unique_ptr<AudioClip> loops[2];
  int steady = 0;
  for (int i = 0; i < 2; ++i) {
    std::string error;
    const std::string name = i == 0 ? "engine_idle" : "engine_drive";
    loops[i] = AudioClip::LoadWav(std::string(DIG_ASSETS_DIR) + "/audio/" + name + ".wav", error);
    ASSERT_NE(loops[i], nullptr) << error;
    const auto& x = loops[i]->Samples();
    // The remainder pairs the last sample with the first, so the seam of the loop counts as steady
    // play too. Samples widen to int before the subtraction, which keeps a full-range jump from
    // overflowing.
    for (std::size_t k = 0; k < x.size(); ++k) steady = std::max(steady, std::abs(x[(k + 1) % x.size()] - x[k]));
  }
  const int rate = loops[0]->Frequency();
  // The fade's length in samples, cut to a whole number; the two extra samples carry the check
  // past the moment the fade ends.
  const auto fadeFrames = static_cast<std::size_t>(DrivingAudio::DEFAULT_CROSS_FADE * static_cast<float>(rate)) + 2;
  for (int from = 0; from < 2; ++from) {
    const auto& out = loops[from]->Samples();
    const auto& in = loops[1 - from]->Samples();
    double largest = 0;
    // The change is tried from positions 441 samples apart throughout the outgoing loop, while the
    // incoming loop starts at its first sample each time.
    for (std::size_t at = 0; at < out.size(); at += 441) {
      // The incoming fade is zeroed so that it starts silent, while the outgoing one keeps its
      // default start. Gains move after a sample has been mixed, so the first sample still has the
      // starting gains.
      platform::VoiceFade leaving, coming{0, 0, 0};
      leaving.To(0, DrivingAudio::DEFAULT_CROSS_FADE);
      coming.To(1, DrivingAudio::DEFAULT_CROSS_FADE);
      // Adding the size before taking 1 away keeps the unsigned index from wrapping when at is 0;
      // it then picks the last sample of the loop.
      double previous = out[(at + out.size() - 1) % out.size()];  // the last sample before the change
      for (std::size_t k = 0; k < fadeFrames; ++k) {
        const double now = out[(at + k) % out.size()] * leaving.gain + in[k % in.size()] * coming.gain;
        largest = std::max(largest, std::abs(now - previous));
        previous = now;
        leaving.Advance(1.0 / rate);
        coming.Advance(1.0 / rate);
      }
    }
    SCOPED_TRACE(from == 0 ? "idle to driving" : "driving to idle");
    // The limit is the larger of the two loops' own steps, so both directions are held to the same
    // number.
    EXPECT_LE(largest, steady);
  }
}

}  // namespace
}  // namespace effects_test
