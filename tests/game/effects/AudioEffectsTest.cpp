/*
 * Sound effects are triggered through players and checked by what reaches the audio backend. A
 * player passes its clip and overlap flag to an AudioHandler, which makes one AudioSource from a
 * template when first needed and starts voices on it; a counting backend records the starts.
 * Players that share a handler therefore share a source, and that shared source decides whether an
 * effect that may not overlap is dropped. The fixture owns the handler and the clips and gives the
 * players plain pointers to them. The last test does without the fixture and loads the handler and
 * a clip from the real assets.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/effects/AudioHandler.h"
#include "game/effects/AudioPlayer.h"
#include "game/effects/AudioPlayerRandom.h"
#include "game/effects/AudioTypes.h"
#include "game/effects/IAudio.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ResourceLoaders.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeBuilder.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

namespace effects_test {
namespace {

using game::AudioHandler;
using game::AudioPlayer;
using game::AudioPlayerRandom;
using platform::AudioClip;
using platform::AudioSource;
using platform::HeadlessAudioBackend;

using testing_support::SetField;

// One channel at 1000 samples a second, all of them zero. The added half rounds to the nearest
// sample, as the cast alone would cut off: 0.5 s gives 500.5 and so 500 samples.
std::unique_ptr<AudioClip> Clip(float seconds, const char* name) {
  auto c =
      std::make_unique<AudioClip>(1, 1000, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000 + 0.5f)));
  c->SetResourceName(name);
  return c;
}

// Counts the clips each voice was started with, on top of the headless bookkeeping.
class CountingBackend : public HeadlessAudioBackend {
 public:
  std::map<const AudioClip*, int> starts;
  // Counted before the base class is called, and not taken back when the voice ends, so starts is
  // a running total per clip address.
  platform::VoiceId StartVoice(const AudioClip& clip, const platform::VoiceSettings& s) override {
    ++starts[&clip];
    return HeadlessAudioBackend::StartVoice(clip, s);
  }
};

// A world at 50 frames a second, a handler whose template is a source at volume 0.5, and the
// effects' clips: "ding" sounds 0.5 s, "thud" 1 s.
class AudioEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Types are registered before components are added, because SetField finds the fields by name.
    game::RegisterAudioTypes();
    auto b = std::make_unique<CountingBackend>();
    // Kept before the move, since the audio service owns the backend from the next line on; this
    // pointer is valid as long as the service holds it.
    backend = b.get();
    world.World().GetSystem<platform::AudioService>().SetBackend(std::move(b));
    // The prototype lives in the template store and not in the scene, so SourcesInScene does not
    // count it.
    platform::SceneObject* proto = world.World().TemplateStore().CreateObject("EffectsSource");
    proto->AddComponent<AudioSource>()->SetVolume(0.5f);
    SetField(handler, "sourcePrefab", platform::TemplateRef{proto, "EffectsSource"});
  }
  // Without h the player uses the fixture's handler and so shares its source with the other
  // players; a test that needs a separate source passes its own handler.
  AudioPlayer* Player(AudioClip* clip, bool canOverlap, AudioHandler* h = nullptr) {
    auto* p = world.Create("Effect")->AddComponent<AudioPlayer>();
    SetField(*p, "audioHandler", h ? h : &handler);
    SetField(*p, "clip", clip);
    SetField(*p, "canOverlap", canOverlap);
    return p;
  }
  AudioPlayerRandom* RandomPlayer(std::vector<AudioClip*> clips, bool canOverlap) {
    auto* p = world.Create("RandomEffect")->AddComponent<AudioPlayerRandom>();
    SetField(*p, "audioHandler", &handler);
    SetField(*p, "clips", platform::PooledVector<AudioClip*>(clips.begin(), clips.end()));
    SetField(*p, "canOverlap", canOverlap);
    return p;
  }
  int Sounding(const AudioClip& c) const { return backend->PlayingCount(c); }
  // Includes voices that have already ended, unlike Sounding. It uses find because indexing a map
  // would insert an entry, which a const method cannot do; a clip that was not started gives 0.
  int Started(const AudioClip& c) const {
    auto it = backend->starts.find(&c);
    return it == backend->starts.end() ? 0 : it->second;
  }
  std::size_t SourcesInScene() {
    std::vector<AudioSource*> all;
    // One list serves every root, so the total relies on each call adding to what is already
    // there.
    for (platform::SceneObject* r : world.Scene().Roots()) r->GetComponentsInChildren(all, true);
    return all.size();
  }

  testing_support::TestWorld world{0.02f};
  CountingBackend* backend = nullptr;
  AudioHandler handler;
  std::unique_ptr<AudioClip> ding = Clip(0.5f, "ding");
  std::unique_ptr<AudioClip> thud = Clip(1.0f, "thud");
};

TEST_F(AudioEffectsTest, AnEffectThatMayNotOverlapIsDroppedNotQueuedWhileTheSourceSounds) {
  AudioPlayer* first = Player(ding.get(), false);
  AudioPlayer* second = Player(thud.get(), false);
  first->Play();
  // "ding" lasts 0.5 s, so 0.3 s of it is left here. The later 0.4 s brings the time to 0.6 s,
  // past its end, and a queued effect would have started by then.
  world.Simulate(0.2f);
  second->Play();  // the handler's source still sounds "ding"
  EXPECT_EQ(Started(*thud), 0);
  world.Simulate(0.4f);  // "ding" has ended; the dropped effect does not come back
  EXPECT_EQ(Started(*thud), 0);
  EXPECT_FALSE(handler.Source()->IsPlaying());
  second->Play();  // now the source is quiet
  EXPECT_EQ(Sounding(*thud), 1);
}

TEST_F(AudioEffectsTest, AnOverlappingEffectLayersOverANonOverlappingOne) {
  Player(ding.get(), false)->Play();
  world.Simulate(0.2f);
  Player(thud.get(), true)->Play();
  EXPECT_EQ(Sounding(*ding), 1);
  EXPECT_EQ(Sounding(*thud), 1);
  // And a non-overlapping effect is dropped while the overlapping one still sounds.
  world.Simulate(0.4f);
  EXPECT_EQ(Sounding(*ding), 0);
  // At 0.6 s "ding" has been over for 0.1 s, but "thud", started at 0.2 s, sounds until 1.2 s and
  // keeps the shared source busy.
  Player(ding.get(), false)->Play();
  EXPECT_EQ(Started(*ding), 1);
}

TEST_F(AudioEffectsTest, OverlappingEffectsAlwaysStart) {
  AudioPlayer* p = Player(ding.get(), true);
  p->Play();
  p->Play();
  p->Play();
  // Three voices of one clip sound together, so a new start neither cuts nor replaces an earlier
  // one.
  EXPECT_EQ(Sounding(*ding), 3);
}

TEST_F(AudioEffectsTest, EffectsSharingAHandlerShareOneSourceMadeFromTheTemplate) {
  EXPECT_EQ(handler.Source(), nullptr) << "no source before the first effect";
  Player(ding.get(), true)->Play();
  AudioSource* source = handler.Source();
  ASSERT_NE(source, nullptr);
  EXPECT_FLOAT_EQ(source->Volume(), 0.5f) << "the template's settings";
  Player(thud.get(), true)->Play();
  // The random player goes through the same handler, so its voice is the third on the one source.
  RandomPlayer({ding.get()}, true)->Play();
  EXPECT_EQ(handler.Source(), source);
  EXPECT_EQ(SourcesInScene(), 1u);
  EXPECT_EQ(backend->PlayingVoiceCount(), 3);
}

TEST_F(AudioEffectsTest, AfterASceneChangeTheFirstEffectMakesANewSourceAndIsHeard) {
  // May not overlap and lasts 1 s, so it is still sounding when the scene changes. A handler that
  // went on asking the old source would drop the next effect.
  Player(thud.get(), false)->Play();
  EXPECT_NE(handler.Source(), nullptr);
  world.LoadScene("next", [](platform::Scene&) {});
  EXPECT_EQ(handler.Source(), nullptr) << "the old source went with its scene";
  EXPECT_EQ(backend->PlayingVoiceCount(), 0);
  // The new scene's effect must not be dropped for a sound of the old scene.
  Player(ding.get(), false)->Play();
  ASSERT_NE(handler.Source(), nullptr);
  EXPECT_EQ(Sounding(*ding), 1);
  EXPECT_EQ(SourcesInScene(), 1u);
}

TEST_F(AudioEffectsTest, ADestroyedSourceIsRemadeOnTheNextEffect) {
  Player(ding.get(), true)->Play();
  platform::Destroy(&handler.Source()->GetObject());
  // No frame is stepped in between: Source has to answer null as soon as the object is destroyed.
  EXPECT_EQ(handler.Source(), nullptr);
  // May not overlap, so it is heard only if the destroyed source no longer counts as playing. The
  // single sounding "ding" also shows that the first voice stopped with its source.
  Player(ding.get(), false)->Play();
  EXPECT_NE(handler.Source(), nullptr);
  EXPECT_EQ(Sounding(*ding), 1);
}

TEST_F(AudioEffectsTest, ARandomEffectWithOneClipAlwaysPlaysThatClip) {
  AudioPlayerRandom* p = RandomPlayer({thud.get()}, true);
  for (int i = 0; i < 20; ++i) {
    p->Play();
    world.StepFrames(1);
  }
  EXPECT_EQ(Started(*thud), 20);
  // The backend's total matches the count for "thud", so no other clip was started in its place.
  EXPECT_EQ(backend->StartedCount(), 20u);
}

TEST_F(AudioEffectsTest, ARandomEffectPicksEveryClipAboutEquallyOften) {
  auto a = Clip(0.01f, "a"), b = Clip(0.01f, "b"), c = Clip(0.01f, "c");
  AudioPlayerRandom* p = RandomPlayer({a.get(), b.get(), c.get()}, true);
  // No time passes between the calls, so this depends on overlapping being allowed; otherwise
  // everything after the first play would be dropped.
  for (int i = 0; i < 3000; ++i) p->Play();
  for (const AudioClip* clip : {a.get(), b.get(), c.get()}) {
    SCOPED_TRACE(clip->ResourceName());
    // With 3000 even draws over three clips the usual deviation is about 26, so a margin of 120
    // tolerates chance but not a clip that is favoured or left out.
    EXPECT_NEAR(Started(*clip), 1000, 120);
  }
}

TEST_F(AudioEffectsTest, ARandomEffectThatMayNotOverlapWaitsForTheSourceLikeAnyOther) {
  AudioPlayerRandom* p = RandomPlayer({ding.get(), thud.get()}, false);
  p->Play();
  p->Play();
  // The total is checked because either clip may have been drawn; whichever it was, it still
  // sounds when the second call comes.
  EXPECT_EQ(backend->StartedCount(), 1u);
}

// Set-up faults: the effect stays silent and nothing breaks.
TEST_F(AudioEffectsTest, EffectsWithoutAHandlerOrClipsPlayNothing) {
  // Holds the interface, so both kinds of player go through the same loop.
  struct Case {
    const char* name;
    game::IAudio* effect;
  };
  auto* noHandler = world.Create("NoHandler")->AddComponent<AudioPlayer>();
  SetField(*noHandler, "clip", ding.get());
  auto* noClip = Player(nullptr, true);
  auto* randomNoHandler = world.Create("RandomNoHandler")->AddComponent<AudioPlayerRandom>();
  SetField(*randomNoHandler, "clips", platform::PooledVector<AudioClip*>{ding.get()});
  auto* randomEmpty = RandomPlayer({}, true);
  // Unlike the empty list, this one has an entry to draw, but the drawn entry is null.
  auto* randomUnset = RandomPlayer({nullptr}, true);
  const Case cases[] = {
      {"player without a handler", noHandler},
      {"player without a clip", noClip},
      {"random player without a handler", randomNoHandler},
      {"random player with no clips", randomEmpty},
      {"random player with an unset clip", randomUnset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.effect->Play();
    // A second call checks that the first left nothing behind that breaks or sounds later. The
    // count is a running total, so it also covers the cases before this one.
    c.effect->Play();
    EXPECT_EQ(backend->StartedCount(), 0u);
  }
}

TEST_F(AudioEffectsTest, GameplayFindsEitherEffectByItsInterface) {
  AudioPlayer* fixed = Player(ding.get(), true);
  AudioPlayerRandom* random = RandomPlayer({thud.get()}, true);
  game::IAudio* a = fixed->GetObject().GetComponent<game::IAudio>();
  game::IAudio* b = random->GetObject().GetComponent<game::IAudio>();
  // The cast matters: the interface part of the object may lie at another address than the
  // component itself.
  ASSERT_EQ(a, static_cast<game::IAudio*>(fixed));
  ASSERT_EQ(b, static_cast<game::IAudio*>(random));
  a->Play();
  b->Play();
  EXPECT_EQ(Sounding(*ding), 1);
  EXPECT_EQ(Sounding(*thud), 1);
  EXPECT_EQ(world.Create("Plain")->GetComponent<game::IAudio>(), nullptr) << "no sound component: silence";
}

// A handler whose template is missing or has no source still sounds, on a plain source it keeps.
TEST_F(AudioEffectsTest, AHandlerWithoutAUsableTemplateStillSoundsOnAPlainSource) {
  platform::SceneObject* bare = world.World().TemplateStore().CreateObject("Bare");
  struct Case {
    const char* name;
    platform::TemplateRef prefab;
  };
  const Case cases[] = {{"no template", {}}, {"template without a source", {bare, "Bare"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh handler for each case, so it starts with no source and has to make one from the
    // faulty template.
    AudioHandler h;
    SetField(h, "sourcePrefab", c.prefab);
    AudioPlayer* p = Player(ding.get(), true, &h);
    p->Play();
    AudioSource* made = h.Source();
    ASSERT_NE(made, nullptr);
    p->Play();
    EXPECT_EQ(h.Source(), made) << "the plain source is kept, not made again";
    EXPECT_EQ(Sounding(*ding), 2);
    // The two voices of this case have to be gone before the next one counts its own, or "ding"
    // would show 4 instead of 2.
    platform::Destroy(&made->GetObject());
    world.StepFrames(1);
  }
}

TEST_F(AudioEffectsTest, DesignerFilesReportEffectsThatWouldPlayNothing) {
  const char* file = R"({"objects": [
      {"name": "A", "components": [{"type": "AudioPlayer", "fields": {"canOverlap": true}}]},
      {"name": "B", "components": [{"type": "AudioPlayerRandom", "fields": {"clips": []}}]},
      {"name": "C", "components": [{"type": "AudioPlayerRandom", "fields": {"clips": [null]}}]}]})";
  // The log is shared by the whole process, so earlier messages would upset the exact counts
  // below.
  platform::Log::Clear();
  platform::Scene scene("test");
  std::string error;
  ASSERT_TRUE(platform::AssetDatabase::Get().BuildScene(scene, file, "scenes/test.json", error)) << error;
  using platform::LogLevel;
  // The object and type names belong to the searched text because B and C have no audioHandler
  // either, and their warnings must not be counted here.
  EXPECT_EQ(platform::Log::Count(LogLevel::Warning, "A › AudioPlayer: field \"audioHandler\""), 1u);
  EXPECT_EQ(platform::Log::Count(LogLevel::Warning, "A › AudioPlayer: field \"clip\""), 1u);
  EXPECT_EQ(platform::Log::Count(LogLevel::Warning, "B › AudioPlayerRandom: field \"clips\": is empty"), 1u);
  EXPECT_EQ(platform::Log::Count(LogLevel::Warning, "entry 0 is not set"), 1u);
  // These faults are reported as warnings, and the scene still builds.
  EXPECT_EQ(platform::Log::Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace effects_test

namespace effects_test {
namespace {

TEST(AudioEffectsShipped, TheShippedHandlerLoadsAndItsEffectsSound) {
  game::RegisterAudioTypes();
  testing_support::TestWorld world;
  platform::AssetDatabase& db = platform::AssetDatabase::Get();
  // Reset comes before the root is set, so nothing that an earlier test loaded is handed back in
  // place of the real asset.
  db.Reset();
  db.SetRoot(DIG_ASSETS_DIR);
  auto* handler = db.LoadDataAsset<game::AudioHandler>("AudioHandler");
  ASSERT_NE(handler, nullptr);
  std::string error;
  // The cast gives null both for a failed load and for a resource of another type; in the second
  // case the error text may be empty.
  auto* clip = dynamic_cast<platform::AudioClip*>(platform::ResourceLoaders::Get().Load("AudioClip", "money", error));
  ASSERT_NE(clip, nullptr) << error;
  handler->Play(clip, true);
  ASSERT_NE(handler->Source(), nullptr);
  EXPECT_TRUE(handler->Source()->IsPlaying());
  handler->Play(clip, true);
  EXPECT_EQ(world.World().GetSystem<platform::AudioService>().Headless()->PlayingCount(*clip), 1);
  db.Reset();
  platform::ResourceLoaders::Get().ClearCache();
}

}  // namespace
}  // namespace effects_test
