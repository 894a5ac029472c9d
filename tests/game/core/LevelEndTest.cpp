#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "game/collection/Collectable.h"
#include "game/collection/CollectableLayer.h"
#include "game/collection/CollectionTypes.h"
#include "game/collection/Pickable.h"
#include "game/core/GameManager.h"
#include "game/core/GameScene.h"
#include "game/core/Inventory.h"
#include "game/core/LevelEnd.h"
#include "game/core/MovementSettings.h"
#include "game/core/SceneLoader.h"
#include "game/core/UpgradeHandler.h"
#include "platform/assets/ValidationReport.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputTypes.h"
#include "platform/input/PlayerInput.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/VirtualCamera.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using game::GameManager;
using game::LevelEnd;
using platform::Ref;
using platform::SceneObject;
using testing_support::TestWorld;

namespace {

using Objects = std::vector<Ref<SceneObject>>;

struct Assets {
  game::Inventory inventory;
  game::MovementSettings movement;
  game::UpgradeHandler upgrades;
  Assets() {
    game::RegisterCoreTypes();
    core_test::SetField(inventory, "BaseCapacity", 20);
    core_test::SetField(upgrades, "inventory", &inventory);
    core_test::SetField(upgrades, "moveSettings", &movement);
    core_test::SetField(upgrades, "speedUpgradeValuePerLevel", 1.1f);
    core_test::SetField(upgrades, "stearingUpgradeValuePerLevel", 1.08f);
    core_test::SetField(upgrades, "capacityUpgradeValuePerLevel", 1.25f);
  }
};

// Completes the level from its own first frame, as the bridge does when every layer was dug
// before the level was left. Unregistered, so it runs at the default execution order.
class FirstFrameCompleter : public platform::Component {
 public:
  void OnFirstFrame() override { GameManager::Instance()->LevelComplete.Raise(); }
};

// What a level needs around its end: a manager with two one-piece layers, the player's input, the
// end camera, two props the end can switch, and the level end itself.
struct Level {
  GameManager* manager = nullptr;
  std::vector<game::CollectableLayer*> layers;
  SceneObject* input = nullptr;
  SceneObject* camera = nullptr;
  SceneObject* shownAtEnd = nullptr;   // starts off
  SceneObject* hiddenAtEnd = nullptr;  // starts on
  LevelEnd* end = nullptr;
};

struct Options {
  float duration = 10;
  bool setCamera = true;
  bool setInput = true;
  // Fills the end's arrays; the default switches the two props.
  std::function<void(Level&, Objects& toDisable, Objects& toEnable)> arrays = [](Level& l, Objects& off, Objects& on) {
    off = {Ref<SceneObject>(l.hiddenAtEnd)};
    on = {Ref<SceneObject>(l.shownAtEnd)};
  };
  // Something made before the level end in hierarchy order (a completing bridge stand-in).
  std::function<void(platform::Scene&)> before;
};

Level BuildLevel(platform::Scene& s, Assets& assets, const Options& o) {
  Level l;
  if (o.before) o.before(s);
  l.manager = s.CreateObject("GameManager")->AddComponent<GameManager>();
  std::vector<Ref<game::LevelLayer>> refs;
  for (int i = 0; i < 2; ++i) {
    SceneObject* layerObject = s.CreateObject("Layer" + std::to_string(i));
    auto* layer = layerObject->AddComponent<game::CollectableLayer>();
    SceneObject* piece = s.CreateObject("Piece", &layerObject->GetTransform());
    piece->AddComponent<game::Collectable>();
    s.CreateObject("Chunk", &piece->GetTransform())->AddComponent<game::Pickable>();
    l.layers.push_back(layer);
    refs.emplace_back(layer);
  }
  core_test::SetField(*l.manager, "collectableLayers", refs);
  core_test::SetField(*l.manager, "layersColors", std::vector<platform::Color>{{1, 0, 0, 1}, {0, 1, 0, 1}});
  core_test::SetField(*l.manager, "inventory", &assets.inventory);
  core_test::SetField(*l.manager, "upgrades", &assets.upgrades);
  core_test::SetField(*l.manager, "NextLevel", game::GameScene("level_02"));

  l.input = s.CreateObject("PlayerInput");
  auto* playerInput = l.input->AddComponent<platform::PlayerInput>();
  playerInput->SetBindings(platform::InputBindings());
  l.camera = s.CreateObject("EndCamera");
  auto* virtualCamera = l.camera->AddComponent<platform::VirtualCamera>();
  l.shownAtEnd = s.CreateObject("Fireworks");
  l.shownAtEnd->SetActive(false);
  l.hiddenAtEnd = s.CreateObject("Hud");

  l.end = s.CreateObject("LevelEnd")->AddComponent<LevelEnd>();
  if (o.setCamera) core_test::SetField(*l.end, "endGameCamera", Ref<platform::VirtualCamera>(virtualCamera));
  if (o.setInput) core_test::SetField(*l.end, "input", Ref<platform::PlayerInput>(playerInput));
  core_test::SetField(*l.end, "duration", o.duration);
  Objects off, on;
  o.arrays(l, off, on);
  core_test::SetField(*l.end, "additionalObjectsToDisable", off);
  core_test::SetField(*l.end, "additionalObjectsToEnable", on);
  return l;
}

struct LevelEndTest : ::testing::Test {
  void SetUp() override {
    game::RegisterCoreTypes();
    game::RegisterCollectionTypes();
    platform::RegisterRenderTypes();
    platform::RegisterInputTypes();
    game::SceneLoader::ResetCurrentScene();
    world.AddScene("level_02", [](platform::Scene& s) { s.CreateObject("NextLevel"); });
  }
  void TearDown() override { platform::Time::SetTimeScale(1); }

  Level Load(const Options& o = {}) {
    Level l;
    world.LoadScene("level_01", [&](platform::Scene& s) { l = BuildLevel(s, assets, o); });
    return l;
  }
  void Complete() { GameManager::Instance()->LevelComplete.Raise(); }
  bool NextLevelRequested() { return game::SceneLoader::CurrentScene() == "level_02"; }

  Assets assets;  // outlives the world: its teardown still saves through them
  TestWorld world{0.02f};
};

TEST_F(LevelEndTest, EndCameraIsOffUntilTheLevelEnds) {
  Level l = Load();
  world.StepFrames(3);
  EXPECT_FALSE(l.camera->ActiveSelf());
  EXPECT_TRUE(l.input->ActiveSelf());
  EXPECT_FALSE(l.end->Ended());
  EXPECT_EQ(GameManager::Instance()->LevelComplete.Count(), 2u) << "the manager's reset, then the end";
}

TEST_F(LevelEndTest, TheShowStopsInputTakesTheViewAndSwitchesTheDesignersObjects) {
  Level l = Load();
  world.StepFrames(1);
  Complete();

  EXPECT_TRUE(l.end->Ended());
  EXPECT_FALSE(l.input->ActiveSelf());
  EXPECT_TRUE(l.camera->ActiveSelf());
  EXPECT_FALSE(l.hiddenAtEnd->ActiveSelf());
  EXPECT_TRUE(l.shownAtEnd->ActiveSelf());
  world.StepFrames(1);
  EXPECT_EQ(platform::CameraBrain::Current()->LiveCamera(), l.camera->GetComponent<platform::VirtualCamera>());
}

TEST_F(LevelEndTest, RaisingTheCompletionTwiceRunsTheEndOnce) {
  Level l = Load();
  world.StepFrames(1);
  Complete();
  EXPECT_EQ(GameManager::Instance()->LevelComplete.Count(), 1u) << "the end took itself out of the list";

  // Put things back as they were: a second run of the end would switch them again.
  l.input->SetActive(true);
  l.shownAtEnd->SetActive(false);
  l.hiddenAtEnd->SetActive(true);
  world.StepFrames(10);
  Complete();

  EXPECT_TRUE(l.input->ActiveSelf());
  EXPECT_FALSE(l.shownAtEnd->ActiveSelf());
  EXPECT_TRUE(l.hiddenAtEnd->ActiveSelf());
  // One wait only: the next level comes `duration` after the first completion, not the second.
  world.Simulate(10.0f - 10 * 0.02f + 0.02f);
  EXPECT_TRUE(NextLevelRequested());
}

// The next level is asked for `duration` seconds of game time after the completion (not real time);
// until then the player's input stays off.
TEST_F(LevelEndTest, NextLevelLoadsDurationSecondsOfGameTimeAfterCompletion) {
  struct Case {
    float duration;
    float timeScale;
  };
  for (const Case c : {Case{10, 1}, Case{10, 0.5f}, Case{2, 2}, Case{0.5f, 1}}) {
    SCOPED_TRACE("duration " + std::to_string(c.duration) + ", time scale " + std::to_string(c.timeScale));
    game::SceneLoader::ResetCurrentScene();
    Options o;
    o.duration = c.duration;
    Level l = Load(o);
    platform::Time::SetTimeScale(c.timeScale);
    world.StepFrames(1);
    Complete();
    const double completedAt = platform::Time::CurrentTime();

    // Frames of 0.02 s real time, so 0.02 × scale of game time each.
    const float gameStep = 0.02f * c.timeScale;
    const int framesBefore = static_cast<int>(std::floor(c.duration / gameStep)) - 1;
    for (int i = 0; i < framesBefore; ++i) {
      world.StepFrames(1);
      ASSERT_FALSE(l.input->ActiveSelf()) << "input comes back during the show";
      ASSERT_FALSE(NextLevelRequested()) << "asked for at " << platform::Time::CurrentTime() - completedAt
                                         << " s of game time";
    }
    world.StepFrames(2);
    EXPECT_TRUE(NextLevelRequested());
    EXPECT_GE(platform::Time::CurrentTime() - completedAt, c.duration - 1e-4);
    world.StepFrames(1);
    EXPECT_EQ(world.World().ActiveSceneName(), "level_02");
    platform::Time::SetTimeScale(1);
  }
}

TEST_F(LevelEndTest, TheUnloadOfTheFinishedLevelSavesTheNextSceneAtItsFirstLayer) {
  Level l = Load();
  world.StepFrames(1);
  for (game::CollectableLayer* layer : l.layers) layer->Collected();
  ASSERT_EQ(l.manager->CurrentIndex(), 2);
  Complete();
  world.Simulate(10.1f);

  EXPECT_EQ(world.World().ActiveSceneName(), "level_02");
  EXPECT_EQ(world.Store().GetString("Scene"), "level_02");
  EXPECT_EQ(world.Store().GetInt("Progress", -1), 0);
}

TEST_F(LevelEndTest, DuringTheShowTheDiggingProgressIsAlreadyZero) {
  Level l = Load();
  world.StepFrames(1);
  for (game::CollectableLayer* layer : l.layers) layer->Collected();
  ASSERT_FLOAT_EQ(l.manager->PrecentageDone(), 1.0f);
  Complete();

  EXPECT_FLOAT_EQ(GameManager::Instance()->PrecentageDone(), 0.0f);
  EXPECT_EQ(GameManager::Instance()->CurrentIndex(), 0);
  world.Simulate(5);
  EXPECT_FLOAT_EQ(GameManager::Instance()->PrecentageDone(), 0.0f);
  EXPECT_TRUE(l.camera->ActiveSelf());
}

// An unset array and an empty one are alike, and an empty slot is passed over: the end runs, the
// props stay as they were, and the next level still loads.
TEST_F(LevelEndTest, UnsetEmptyAndHoleyArraysSwitchNothingAndTheEndStillRuns) {
  struct Case {
    const char* name;
    std::function<void(Level&, Objects&, Objects&)> arrays;
  };
  const std::vector<Case> cases = {
      {"unset", [](Level&, Objects&, Objects&) {}},
      {"empty", [](Level&, Objects& off, Objects& on) { off.clear(), on.clear(); }},
      {"empty slots", [](Level&, Objects& off, Objects& on) { off = {Ref<SceneObject>()}, on = {Ref<SceneObject>()}; }},
      {"destroyed objects",
       [](Level&, Objects& off, Objects& on) {
         SceneObject* gone = platform::World::Current().CreateObject("Gone");
         off = {Ref<SceneObject>(gone)};
         on = {Ref<SceneObject>(gone)};
         platform::Destroy(gone);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::SceneLoader::ResetCurrentScene();
    Options o;
    o.arrays = c.arrays;
    Level l = Load(o);
    world.StepFrames(1);
    Complete();
    EXPECT_TRUE(l.end->Ended());
    EXPECT_TRUE(l.camera->ActiveSelf());
    EXPECT_FALSE(l.shownAtEnd->ActiveSelf()) << "nothing is switched on";
    EXPECT_TRUE(l.hiddenAtEnd->ActiveSelf()) << "nothing is switched off";
    world.Simulate(10.1f);
    EXPECT_TRUE(NextLevelRequested());
  }
}

TEST_F(LevelEndTest, WithoutCameraOrInputTheLevelStillEndsAndMovesOn) {
  struct Case {
    const char* name;
    bool camera;
    bool input;
  };
  for (const Case c : {Case{"no camera", false, true}, Case{"no input", true, false}, Case{"neither", false, false}}) {
    SCOPED_TRACE(c.name);
    game::SceneLoader::ResetCurrentScene();
    Options o;
    o.setCamera = c.camera;
    o.setInput = c.input;
    Level l = Load(o);
    world.StepFrames(1);
    Complete();
    EXPECT_EQ(l.input->ActiveSelf(), !c.input);
    world.Simulate(10.1f);
    EXPECT_TRUE(NextLevelRequested());
  }
}

// A level restored with every layer dug completes in the bridge's first frame. The end must have
// subscribed by then, even when the completing component comes first in the scene.
TEST_F(LevelEndTest, CompletionInTheFirstFrameOfAComponentMadeEarlierStillRunsTheEnd) {
  world.Store().SetInt("Progress", 2);
  Options o;
  o.before = [](platform::Scene& s) { s.CreateObject("Bridge")->AddComponent<FirstFrameCompleter>(); };
  Level l = Load(o);
  world.StepFrames(1);

  EXPECT_TRUE(l.end->Ended());
  EXPECT_FALSE(l.input->ActiveSelf());
  EXPECT_TRUE(l.camera->ActiveSelf());
  world.Simulate(10.1f);
  EXPECT_TRUE(NextLevelRequested());
}

TEST_F(LevelEndTest, TheEndCameraCirclesAboutTheVerticalAtItsRateAndKeepsGoing) {
  Options o;
  o.duration = 100;  // the show goes on for the whole test
  Level l = Load(o);
  world.StepFrames(1);
  Complete();
  const platform::Transform& camera = l.camera->GetTransform();
  auto heading = [&] {
    const platform::Vec3 f = camera.Forward();
    EXPECT_NEAR(f.y, 0.0f, 1e-3f) << "no tilt from an upright start";
    return std::fmod(glm::degrees(std::atan2(f.x, f.z)) + 360.0f, 360.0f);
  };
  // 40 degrees per second in frames of 0.02 s: 0.8 degrees a frame, a turn in 450 frames, and the
  // loop restarts from the start rotation without a pause.
  struct Mark {
    int frames;  // since the completion
    float degrees;
  };
  int done = 0;
  for (const Mark m : {Mark{1, 0.8f}, Mark{225, 180}, Mark{300, 240}, Mark{450, 0}, Mark{562, 89.6f}}) {
    world.StepFrames(m.frames - done);
    done = m.frames;
    const float d = std::fmod(heading() - m.degrees + 540.0f, 360.0f) - 180.0f;
    EXPECT_NEAR(d, 0.0f, 1.0f) << "after " << m.frames << " frames";
  }
}

// Designer faults that would keep the next level from ever loading are refused with the file.
TEST(LevelEndValidationTest, SwitchingOffTheLevelEndItselfIsRefused) {
  struct Case {
    const char* name;
    // Returns the end; `input` and `off` are set by the case.
    std::function<void(TestWorld&, SceneObject* end, Ref<platform::PlayerInput>& input, Objects& off)> set;
    bool error;
  };
  auto inputOn = [](SceneObject* o) {
    auto* in = o->AddComponent<platform::PlayerInput>();
    in->SetBindings(platform::InputBindings());
    return Ref<platform::PlayerInput>(in);
  };
  const std::vector<Case> cases = {
      {"input on its own object", [&](TestWorld&, SceneObject* end, auto& input, auto&) { input = inputOn(end); },
       true},
      {"input on a parent",
       [&](TestWorld&, SceneObject* end, auto& input, auto&) {
         input = inputOn(end->GetTransform().Parent() ? &end->GetTransform().Parent()->GetObject() : end);
       },
       true},
      {"input elsewhere", [&](TestWorld& w, SceneObject*, auto& input, auto&) { input = inputOn(w.Create("Input")); },
       false},
      {"its own object switched off",
       [&](TestWorld&, SceneObject* end, auto&, auto& off) { off = {Ref<SceneObject>(end)}; }, true},
      {"a parent switched off",
       [&](TestWorld&, SceneObject* end, auto&, auto& off) {
         off = {Ref<SceneObject>(&end->GetTransform().Parent()->GetObject())};
       },
       true},
      {"a child switched off",
       [&](TestWorld& w, SceneObject* end, auto&, auto& off) {
         off = {Ref<SceneObject>(w.Create("Child", &end->GetTransform()))};
       },
       false},
  };
  game::RegisterCoreTypes();
  platform::RegisterInputTypes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    SceneObject* root = world.Create("Level");
    SceneObject* endObject = world.Create("LevelEnd", &root->GetTransform());
    auto* end = endObject->AddComponent<LevelEnd>();
    Ref<platform::PlayerInput> input;
    Objects off;
    c.set(world, endObject, input, off);
    core_test::SetField(*end, "input", input);
    core_test::SetField(*end, "additionalObjectsToDisable", off);
    platform::ValidationReport report;
    platform::TypeRegistry::Get().Of<LevelEnd>()->validate(*end, report);
    EXPECT_EQ(report.HasErrors(), c.error);
  }
}

}  // namespace
