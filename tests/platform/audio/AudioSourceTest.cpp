/*
 * Drives an audio source through a small test world and checks what reaches a backend that keeps
 * voices without a sound device. A source turns its calls into backend voices: Play and Stop steer
 * the voice of its current clip, while each PlayOneShot adds one more beside it. Voices age only
 * as frames pass, so most tests start sounds, run frames to just before and just after an expected
 * end, and count voices at both moments. Later tests swap in a backend that logs its calls, and
 * the last three drive a backend directly, with no world or source.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

namespace audio_test {
namespace {

using platform::AudioClip;
using platform::AudioService;
using platform::AudioSource;
using platform::HeadlessAudioBackend;
using platform::NO_VOICE;
using platform::VoiceId;
using platform::VoiceSettings;

// A silent clip of exactly `seconds` (1000 frames a second).
std::unique_ptr<AudioClip> Clip(float seconds) {
  // Adding 0.5 rounds to the nearest frame, since the cast alone would drop a whole frame from a
  // product just under an integer. With one channel, samples equal frames: 0.5 s gives 500.5, cut
  // to 500.
  return std::make_unique<AudioClip>(1, 1000,
                                     std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000 + 0.5f)));
}

// A world at 50 frames a second with one live audio source; frames are 0.02 s of game time.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterAudioTypes();
    source = world.Create("Speaker")->AddComponent<AudioSource>();
  }
  // Looks the backend up at each call and dereferences the result unchecked, so it may only be
  // used while the service holds a headless backend.
  HeadlessAudioBackend& Backend() { return *world.World().GetSystem<AudioService>().Headless(); }
  // Runs frames for `seconds` of game time at time scale 1.
  void Run(float seconds) { world.Simulate(seconds); }

  // The step of 0.02 s sets how close to a clip's end a check can stand: a 0.5 s clip is 25 frames
  // long.
  testing_support::TestWorld world{0.02f};
  AudioSource* source = nullptr;
  std::unique_ptr<AudioClip> half = Clip(0.5f);
  std::unique_ptr<AudioClip> second = Clip(1.0f);
};

// The checks keep at least a frame away from each expected end, so rounding in the summed frame
// times cannot decide them. The first clip spans 0 to 0.5 s and the second 0.2 to 1.2 s.
TEST_F(AudioSourceTest, OneShotsOverlapAndSoundForTheirLengthOfGameTime) {
  source->PlayOneShot(half.get());
  Run(0.2f);
  source->PlayOneShot(second.get());  // on top of the first, not instead of it
  EXPECT_EQ(Backend().PlayingVoiceCount(), 2);
  EXPECT_TRUE(source->IsPlaying());

  Run(0.26f);  // 0.46 s: the first is about to end
  EXPECT_EQ(Backend().PlayingCount(*half), 1);
  Run(0.06f);  // 0.52 s: it has ended, the second goes on
  EXPECT_EQ(Backend().PlayingCount(*half), 0);
  EXPECT_EQ(Backend().PlayingCount(*second), 1);
  EXPECT_TRUE(source->IsPlaying()) << "a one-shot still sounding counts as playing";

  Run(0.66f);  // 1.18 s: the second ended at 1.2 - 0.02 is still inside it
  EXPECT_TRUE(source->IsPlaying());
  Run(0.06f);  // 1.24 s
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Backend().PlayingVoiceCount(), 0);
}

// After the restart the clip must last another full second. Had the position of 0.4 s been kept,
// the 0.9 s run would reach 1.3 s and the clip would already be over.
TEST_F(AudioSourceTest, PlayStartsTheCurrentClipFromItsBeginningEachTime) {
  source->SetClip(second.get());
  source->Play();
  Run(0.4f);
  EXPECT_NEAR(source->PlaybackTime(), 0.4f, 1e-4);
  source->Play();
  EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.0f);
  EXPECT_EQ(Backend().PlayingVoiceCount(), 1) << "restarting does not layer a second copy";
  Run(0.9f);
  EXPECT_TRUE(source->IsPlaying()) << "the restart sounds its full length";
  Run(0.2f);
  EXPECT_FALSE(source->IsPlaying());
}

// The second Play replaces only the voice of the first Play, so the half-second clip counts once
// and the one-shot is left alone.
TEST_F(AudioSourceTest, PlayLeavesOneShotsSounding) {
  source->PlayOneShot(second.get());
  source->SetClip(half.get());
  source->Play();
  source->Play();
  EXPECT_EQ(Backend().PlayingCount(*second), 1);
  EXPECT_EQ(Backend().PlayingCount(*half), 1);
}

TEST_F(AudioSourceTest, ALoopingClipNeverEndsAndWrapsAround) {
  source->SetClip(half.get());
  source->SetLoop(true);
  source->Play();
  // 3.1 s is six rounds of 0.5 s plus 0.1 s, which is the position expected below. The tolerance
  // is wider than in the other tests because 155 frame times are summed.
  Run(3.1f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->PlaybackTime(), 0.1f, 1e-3);
  // Turning looping off lets the clip run out at its next end.
  source->SetLoop(false);
  // The voice goes on from 0.1 s, so this reaches 0.46 s, still inside the clip. The next run
  // reaches 0.52 s, past the end, and with looping off the voice stops there.
  Run(0.36f);
  EXPECT_TRUE(source->IsPlaying());
  Run(0.06f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopSilencesTheClipAndEveryOneShot) {
  source->SetClip(second.get());
  // Looping keeps the clip from ending by itself, so the silence checked below can only come from
  // Stop.
  source->SetLoop(true);
  source->Play();
  source->PlayOneShot(half.get());
  source->PlayOneShot(half.get());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Backend().PlayingVoiceCount(), 0);
  EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.0f);
  EXPECT_EQ(source->Clip(), second.get()) << "Stop keeps the clip for the next Play";
}

TEST_F(AudioSourceTest, TimeScaleZeroHoldsEverySoundWhereItIs) {
  source->SetClip(second.get());
  source->Play();
  source->PlayOneShot(half.get());
  Run(0.3f);
  platform::Time::SetTimeScale(0);
  // At scale 0 these 250 frames add no game time. Both clips are shorter than 5 s, so they would
  // be over if voices followed real time.
  Run(5.0f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(Backend().PlayingVoiceCount(), 2);
  EXPECT_NEAR(source->PlaybackTime(), 0.3f, 1e-4);
  EXPECT_TRUE(Backend().Paused()) << "a device backend is told to fall silent";

  platform::Time::SetTimeScale(1);
  // The one-shot resumes from 0.3 s and reaches 0.46 s here, then 0.52 s after the next run. That
  // is past its 0.5 s end, while the one-second clip is about half done.
  Run(0.16f);  // 0.46 s of game time
  EXPECT_EQ(Backend().PlayingCount(*half), 1);
  EXPECT_FALSE(Backend().Paused());
  Run(0.06f);
  EXPECT_EQ(Backend().PlayingCount(*half), 0);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, HalfTimeScaleStretchesSoundsInRealTime) {
  platform::Time::SetTimeScale(0.5f);
  source->PlayOneShot(half.get());
  Run(0.96f);  // 0.48 s of game time
  EXPECT_TRUE(source->IsPlaying());
  // Brings the total to 1.04 s of frames, which at half scale is 0.52 s of game time and past the
  // clip's end.
  Run(0.08f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PitchChangesHowLongAClipSounds) {
  // At pitch 2 the one-second clip lasts 0.5 s, so it still sounds at 0.46 s and is over at 0.52
  // s.
  source->SetPitch(2);
  source->PlayOneShot(second.get());
  Run(0.46f);
  EXPECT_TRUE(source->IsPlaying());
  Run(0.06f);
  EXPECT_FALSE(source->IsPlaying());
  // Values out of range are clamped rather than refused: 100 becomes the maximum and -1 the
  // minimum, so a pitch cannot be zero or negative unless MIN_PITCH is.
  source->SetPitch(100);
  EXPECT_FLOAT_EQ(source->Pitch(), AudioSource::MAX_PITCH);
  source->SetPitch(-1);
  EXPECT_FLOAT_EQ(source->Pitch(), AudioSource::MIN_PITCH);
}

TEST_F(AudioSourceTest, VolumeScalesOneShotsAndFollowsChanges) {
  source->SetVolume(0.5f);
  source->SetClip(second.get());
  source->Play();
  source->PlayOneShot(half.get(), 0.5f);
  // Changed after both voices have started, so it must reach running voices. The one-shot keeps
  // its own factor and becomes 0.5 x 0.8 = 0.4; with the volume from its start it would be 0.25.
  source->SetVolume(0.8f);
  // The backend's voices are the only two: find them by clip.
  std::vector<float> volumes;
  // Tries ids 1 to 4095 and keeps those for which the backend reports a clip.
  for (VoiceId id = 1; id < (1u << 12); ++id) {
    if (Backend().VoiceClip(id)) volumes.push_back(Backend().VoiceVolume(id));
  }
  // Asserted rather than expected, because the lines below index both elements.
  ASSERT_EQ(volumes.size(), 2u);
  // Ids need not follow the order of starting, so sorting puts the one-shot's lower volume first.
  std::sort(volumes.begin(), volumes.end());
  EXPECT_FLOAT_EQ(volumes[0], 0.4f);
  EXPECT_FLOAT_EQ(volumes[1], 0.8f);
  source->SetVolume(3);
  EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOneButNotOneShots) {
  source->SetClip(second.get());
  source->Play();
  source->PlayOneShot(half.get());
  // Replacing the clip stops the old voice but starts nothing, so the one half-second voice
  // counted below is the one-shot.
  source->SetClip(half.get());
  EXPECT_EQ(Backend().PlayingCount(*second), 0);
  EXPECT_EQ(Backend().PlayingCount(*half), 1);
  source->SetClip(half.get());  // the same clip again changes nothing
  source->Play();
  // Repeated while the clip is sounding: the voice must survive, giving two in all, the source's
  // own and the one-shot.
  source->SetClip(half.get());
  EXPECT_EQ(Backend().PlayingCount(*half), 2);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
  source->Play();
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->IsPlaying());
  // Counts starts rather than sounding voices, so a voice that began and ended at once would also
  // be noticed.
  EXPECT_EQ(Backend().StartedCount(), 0u);
}

TEST_F(AudioSourceTest, ManyOneShotsOnOneSourceCutTheOldestShort) {
  for (int i = 0; i < AudioSource::MAX_ONE_SHOTS; ++i) source->PlayOneShot(second.get());
  Run(0.1f);
  source->PlayOneShot(half.get());  // one more than the source holds
  // The total stays at the limit although a new clip was added, so one of the earlier one-shots
  // must have been cut to make room.
  EXPECT_EQ(Backend().PlayingVoiceCount(), AudioSource::MAX_ONE_SHOTS);
  EXPECT_EQ(Backend().PlayingCount(*half), 1);
  // Ended one-shots free their places again.
  Run(1.0f);
  EXPECT_FALSE(source->IsPlaying());
  // Every earlier voice is over by now, the one-second clips having run for 1.1 s. Filling the
  // source to its limit again shows that ended voices no longer take up places.
  for (int i = 0; i < AudioSource::MAX_ONE_SHOTS; ++i) source->PlayOneShot(half.get());
  EXPECT_EQ(Backend().PlayingVoiceCount(), AudioSource::MAX_ONE_SHOTS);
}

// Each way a source stops being live silences it, and a source that is not live never starts.
TEST_F(AudioSourceTest, OnlyALiveSourceSounds) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*silence)(AudioSource&);
  };
  const Case cases[] = {
      {"component disabled", [](AudioSource& s) { s.SetEnabled(false); }},
      {"object deactivated", [](AudioSource& s) { s.GetObject().SetActive(false); }},
      {"component destroyed", [](AudioSource& s) { platform::Destroy(&s); }},
      {"object destroyed", [](AudioSource& s) { platform::Destroy(&s.GetObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* s = world.Create(c.name)->AddComponent<AudioSource>();
    s->SetClip(second.get());
    // The loop cannot run out by itself, so only the case's own action can silence it.
    s->SetLoop(true);
    s->Play();
    s->PlayOneShot(half.get());
    c.silence(*s);
    EXPECT_EQ(Backend().PlayingVoiceCount(), 0);
    // Taken after silencing, so any increase would come from the calls made on the source that is
    // no longer live.
    const std::uint64_t started = Backend().StartedCount();
    // The two destroyed cases skip this block. Their component can still be asked whether it is
    // alive because no frame has run since the destruction.
    if (s->IsAlive()) {
      s->Play();
      s->PlayOneShot(half.get());
      EXPECT_FALSE(s->IsPlaying());
      EXPECT_EQ(Backend().StartedCount(), started);
    }
    // Lets the world finish off destroyed objects before the next case makes its own.
    world.StepFrames(1);
  }
}

TEST_F(AudioSourceTest, PlayOnEnableStartsTheClipEachTimeTheSourceIsEnabled) {
  auto* obj = world.Create("Jingle");
  // Switched off before the component is added, so that the first enable comes only after the clip
  // and the flag are set.
  obj->SetActive(false);
  auto* s = obj->AddComponent<AudioSource>();
  s->SetClip(half.get());
  s->SetPlayOnEnable(true);
  obj->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  s->SetEnabled(false);
  s->SetEnabled(true);
  // One voice, not two: disabling ended the first before enabling started another.
  EXPECT_EQ(Backend().PlayingCount(*half), 1);
}

TEST_F(AudioSourceTest, SceneChangeSilencesTheOldScenesSources) {
  source->SetClip(second.get());
  source->SetLoop(true);
  source->Play();
  // Only the backend is asked after this, because the source belonged to the scene that has been
  // torn down.
  world.LoadScene("next", [](platform::Scene&) {});
  EXPECT_EQ(Backend().PlayingVoiceCount(), 0);
}

TEST_F(AudioSourceTest, CopiesOfATemplateKeepTheSourceSettings) {
  platform::SceneObject* proto = world.World().TemplateStore().CreateObject("SpeakerTemplate");
  auto* p = proto->AddComponent<AudioSource>();
  p->SetClip(half.get());
  p->SetVolume(0.25f);
  p->SetLoop(true);
  p->SetPitch(1.5f);
  // This call must be ignored, as the zero start count shows. The same call on the live copy
  // further down does start a voice.
  p->Play();  // a template never sounds
  EXPECT_EQ(Backend().StartedCount(), 0u);
  platform::SceneObject* copy = world.World().Instantiate(*proto);
  auto* c = copy->GetComponent<AudioSource>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Clip(), half.get());
  EXPECT_FLOAT_EQ(c->Volume(), 0.25f);
  EXPECT_TRUE(c->Loop());
  EXPECT_FLOAT_EQ(c->Pitch(), 1.5f);
  c->Play();
  EXPECT_TRUE(c->IsPlaying());
}

// A backend of our own, as the front end's device backend will be: the source only talks to the interface.
class RecordingBackend : public HeadlessAudioBackend {
 public:
  // Borrowed from the test and used unchecked by every override, so it must be set before the
  // backend is handed over and must outlive the calls.
  std::vector<std::string>* log = nullptr;
  VoiceId StartVoice(const AudioClip& clip, const VoiceSettings& s) override {
    log->push_back("start " + clip.ResourceName() + (s.loop ? " loop" : ""));
    return HeadlessAudioBackend::StartVoice(clip, s);
  }
  void StopVoice(VoiceId v) override {
    // Asked before the base class stops the voice, since afterwards the answer would be no.
    // Stopping a voice that has already ended is not logged.
    if (IsVoicePlaying(v)) log->push_back("stop");
    HeadlessAudioBackend::StopVoice(v);
  }
  void SetPaused(bool p) override {
    // Logs each call even if the state stays the same, so repeated notifications would show up in
    // the list.
    log->push_back(p ? "pause" : "resume");
    HeadlessAudioBackend::SetPaused(p);
  }
};

TEST_F(AudioSourceTest, APluggedInBackendReceivesEverySourceCall) {
  std::vector<std::string> log;
  auto backend = std::make_unique<RecordingBackend>();
  // Must come before SetBackend: a "resume" is logged ahead of the first start.
  backend->log = &log;
  world.World().GetSystem<AudioService>().SetBackend(std::move(backend));
  half->SetResourceName("half");
  second->SetResourceName("engine");
  source->SetClip(second.get());
  source->SetLoop(true);
  source->Play();
  source->PlayOneShot(half.get());
  platform::Time::SetTimeScale(0);
  // Two frames at scale 0 yield a single "pause", so the backend is told about changes and not
  // about each frame.
  world.StepFrames(2);
  platform::Time::SetTimeScale(1);
  world.StepFrames(1);
  // Yields two stops, one for the loop and one for the one-shot, which has played far less than
  // its 0.5 s.
  source->Stop();
  const std::vector<std::string> expected = {"resume", "start engine loop", "start half", "pause", "resume", "stop",
                                             "stop"};
  EXPECT_EQ(log, expected);
}

TEST(HeadlessAudioBackend, AFullPoolGivesWayOldestOneOffFirstAndNeverCutsLoops) {
  HeadlessAudioBackend backend;
  AudioClip clip(1, 1000, std::vector<std::int16_t>(1000));
  VoiceSettings looping;
  looping.loop = true;
  const VoiceId loop = backend.StartVoice(clip, looping);
  const VoiceId oldest = backend.StartVoice(clip, {});
  // Starts at 2 because the loop and the oldest one-off already hold two voices; the pool is
  // exactly full afterwards.
  for (int i = 2; i < HeadlessAudioBackend::VOICE_COUNT; ++i) ASSERT_NE(backend.StartVoice(clip, {}), NO_VOICE);
  const VoiceId extra = backend.StartVoice(clip, {});
  ASSERT_NE(extra, NO_VOICE);
  EXPECT_FALSE(backend.IsVoicePlaying(oldest));
  // The loop was started even before the one-off that gave way, so age alone does not pick the
  // victim.
  EXPECT_TRUE(backend.IsVoicePlaying(loop));
  EXPECT_TRUE(backend.IsVoicePlaying(extra));
  EXPECT_EQ(backend.PlayingVoiceCount(), HeadlessAudioBackend::VOICE_COUNT);

  HeadlessAudioBackend loops;
  for (int i = 0; i < HeadlessAudioBackend::VOICE_COUNT; ++i) loops.StartVoice(clip, looping);
  // With loops in every place nothing may be cut, so the new sound is refused.
  EXPECT_EQ(loops.StartVoice(clip, {}), NO_VOICE);
}

TEST(HeadlessAudioBackend, AnEndedVoicesHandleStaysDeadWhenItsSlotIsReused) {
  HeadlessAudioBackend backend;
  AudioClip clip(1, 1000, std::vector<std::int16_t>(100));
  const VoiceId first = backend.StartVoice(clip, {});
  // 100 frames at 1000 a second last 0.1 s, so 0.2 s surely ends the voice and frees its slot.
  backend.Advance(0.2f);
  const VoiceId second = backend.StartVoice(clip, {});
  EXPECT_NE(first, second);
  EXPECT_FALSE(backend.IsVoicePlaying(first));
  backend.StopVoice(first);  // must not touch the new voice
  backend.SetVoiceVolume(first, 0);
  EXPECT_TRUE(backend.IsVoicePlaying(second));
  EXPECT_FLOAT_EQ(backend.VoiceVolume(second), 1.0f);
  EXPECT_FALSE(backend.IsVoicePlaying(NO_VOICE));
  // An id that was never handed out must simply read as not playing.
  EXPECT_FALSE(backend.IsVoicePlaying(0xFFFFFFFFu));
}

TEST(HeadlessAudioBackend, PausedVoicesHoldAndAnEmptyClipNeverSounds) {
  HeadlessAudioBackend backend;
  AudioClip clip(1, 1000, std::vector<std::int16_t>(100));
  const VoiceId v = backend.StartVoice(clip, {});
  backend.SetPaused(true);
  backend.Advance(10);
  EXPECT_TRUE(backend.IsVoicePlaying(v));
  backend.SetPaused(false);
  backend.Advance(0.05f);
  // Only the 0.05 s after resuming counts. The 10 s spent paused would have ended this 0.1 s clip
  // a hundred times over.
  EXPECT_NEAR(backend.VoiceTime(v), 0.05f, 1e-6);
  AudioClip empty(1, 1000, {});
  // A clip without samples has no length, so whatever id comes back must not name a playing voice.
  EXPECT_FALSE(backend.IsVoicePlaying(backend.StartVoice(empty, {})));
}

}  // namespace
}  // namespace audio_test
