/*
 * Checks how a level scene is chosen, loaded and remembered, from StartGame in the boot scene
 * through SceneLoader to the stored "Scene" key. The test world holds the active scene and the
 * save store, while SceneLoader keeps the current name in static state that the fixture resets. A
 * load is only a request until the start of the next frame, so the tests step frames before they
 * look at the active scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "game/core/GameManager.h"
#include "game/core/GameScene.h"
#include "game/core/PublisherServices.h"
#include "game/core/SceneLoader.h"
#include "game/core/StartGame.h"
#include "platform/log/Log.h"
#include "support/TestWorld.h"

using game::GameScene;
using game::SceneLoader;
using platform::Log;
using platform::LogLevel;

namespace {

struct SceneProgressionTest : ::testing::Test {
  void SetUp() override {
    game::RegisterCoreTypes();
    // The current scene is static and outlives the world of the test before. Without the reset, a
    // name left over from there could be taken for the scene being played.
    SceneLoader::ResetCurrentScene();
    for (const char* name : {"level_01", "level_02", "level_03"}) world.AddScene(name, BuildLevel);
  }
  // A level scene: what makes a scene a level is its game manager.
  static void BuildLevel(platform::Scene& s) { s.CreateObject("GameManager")->AddComponent<game::GameManager>(); }
  // The boot scene: one StartGame whose first level is `firstLevel`.
  void LoadBoot(const char* firstLevel) {
    world.LoadScene("boot", [&](platform::Scene& s) {
      auto* start = s.CreateObject("Start")->AddComponent<game::StartGame>();
      core_test::SetField(*start, "firstLevelScene", GameScene(firstLevel));
    });
  }
  testing_support::TestWorld world;
};

TEST_F(SceneProgressionTest, GameSceneGivesItsNameBothWays) {
  const GameScene scene("level_02");
  // Binding to a string reference uses the implicit conversion; SceneName() is the explicit way to
  // the same text.
  const std::string& asText = scene;
  EXPECT_EQ(asText, "level_02");
  EXPECT_EQ(scene.SceneName(), "level_02");
  EXPECT_EQ(GameScene().SceneName(), "");
}

TEST_F(SceneProgressionTest, InitPrefersAStoredSceneTheIndexKnows) {
  struct Case {
    const char* stored;  // null: no key
    const char* chosen;
    std::size_t warnings;
  };
  const std::vector<Case> cases = {
      {nullptr, "level_01", 0},
      {"level_03", "level_03", 0},  // the save wins over the designer's first level
      {"level_99", "level_01", 1},  // a level no longer in the build
      {"", "level_01", 1},
      {"boot", "level_01", 1},  // a scene that is no level: the game would stay in it for ever
      {"menu", "level_01", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(no key)");
    // The warning and write counts below are totals, not differences, so a case has to start with
    // an empty log and an unwritten store.
    testing_support::TestWorld caseWorld;
    for (const char* name : {"level_01", "level_03"}) caseWorld.AddScene(name, BuildLevel);
    caseWorld.AddScene("boot", [](platform::Scene& s) { s.CreateObject("Start")->AddComponent<game::StartGame>(); });
    caseWorld.AddScene("menu", [](platform::Scene& s) { s.CreateObject("Title"); });
    if (c.stored) caseWorld.Store().SetString("Scene", c.stored);
    EXPECT_EQ(SceneLoader::Init(GameScene("level_01")), c.chosen);
    EXPECT_EQ(Log::Count(LogLevel::Warning), c.warnings);
    // The one expected write is the SetString above. A second would mean that Init replaced the
    // stored name with its own choice.
    EXPECT_EQ(caseWorld.Store().WriteCount(), c.stored ? 1u : 0u) << "Init changes nothing";
  }
}

TEST_F(SceneProgressionTest, BootSetsUpThePublisherOnceAndLoadsTheFirstLevelOnAnEmptyStore) {
  // The count is static and may already include earlier tests, so only the difference to this
  // value says anything.
  const int setupsBefore = game::PublisherServices::SetupCount();
  LoadBoot("level_01");
  EXPECT_EQ(game::PublisherServices::SetupCount(), setupsBefore + 1) << "on creation";
  world.StepFrames(1);  // first frame: the load is requested
  EXPECT_EQ(SceneLoader::CurrentScene(), "level_01");
  world.StepFrames(1);  // and happens at the start of the next
  EXPECT_EQ(world.World().ActiveSceneName(), "level_01");
  EXPECT_EQ(game::PublisherServices::SetupCount(), setupsBefore + 1);
}

TEST_F(SceneProgressionTest, BootResumesTheStoredScene) {
  world.Store().SetString("Scene", "level_02");
  LoadBoot("level_01");
  // One frame for StartGame to request the load, one for the load to happen.
  world.StepFrames(2);
  EXPECT_EQ(world.World().ActiveSceneName(), "level_02");
  EXPECT_EQ(SceneLoader::CurrentScene(), "level_02");
}

TEST_F(SceneProgressionTest, BootWithAStoredSceneNotInTheBuildStartsTheFirstLevelWithOneWarning) {
  world.Store().SetString("Scene", "level_from_an_old_version");
  LoadBoot("level_01");
  world.StepFrames(2);
  EXPECT_EQ(world.World().ActiveSceneName(), "level_01");
  EXPECT_EQ(Log::Count(LogLevel::Warning, "level_from_an_old_version"), 1u);
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(SceneProgressionTest, LoadingByGameSceneOrByNameIsTheSame) {
  SceneLoader::LoadScene(GameScene("level_02"));
  // One frame is enough here, because the request was made before that frame began.
  world.StepFrames(1);
  EXPECT_EQ(world.World().ActiveSceneName(), "level_02");
  EXPECT_EQ(SceneLoader::CurrentScene(), "level_02");

  SceneLoader::LoadScene("level_03");
  world.StepFrames(1);
  EXPECT_EQ(world.World().ActiveSceneName(), "level_03");
  EXPECT_EQ(SceneLoader::CurrentScene(), "level_03");
}

TEST_F(SceneProgressionTest, ASceneTheIndexRefusesIsNotRemembered) {
  SceneLoader::LoadScene("level_02");
  world.StepFrames(1);
  SceneLoader::LoadScene("no_such_level");
  world.StepFrames(1);
  EXPECT_EQ(world.World().ActiveSceneName(), "level_02");
  EXPECT_EQ(SceneLoader::CurrentScene(), "level_02");
  // Saving writes the remembered name, so a refused name that had been kept would end up in the
  // store.
  SceneLoader::SaveProgress();
  EXPECT_EQ(world.Store().GetString("Scene"), "level_02");
}

TEST_F(SceneProgressionTest, SaveProgressBeforeAnyRequestStoresTheSceneBeingPlayed) {
  // This load goes round SceneLoader, which has no remembered name after the reset in SetUp.
  // SaveProgress() must therefore take the name of the active scene.
  world.LoadScene("level_03", [](platform::Scene&) {});  // started directly, without the boot scene
  SceneLoader::SaveProgress();
  EXPECT_EQ(world.Store().GetString("Scene"), "level_03");
  EXPECT_EQ(world.Store().WriteCount(), 1u);
}

}  // namespace
