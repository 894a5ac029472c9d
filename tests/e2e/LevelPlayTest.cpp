// The real levels played through: the autopilot finishes level 1 and the next level takes over
// with the progress saved; a run quit halfway resumes where it stopped; a recorded run replays
// to the same state.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/lib/AllTypes.h"
#include "app/lib/Autopilot.h"
#include "game/core/GameManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/InputDevices.h"
#include "platform/save/MemorySaveStore.h"
#include "support/Process.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

testing_support::CommandResult RunBinary(const std::string& args) {
  return testing_support::RunCommand(std::string(DIG_BINARY) + " " + args);
}

std::string Slurp(const fs::path& p) { return testing_support::ReadFile(p.string()); }

// Each test gets a fresh directory of its own, so saves, dumps and recordings from one test cannot
// reach another.
struct LevelPlayTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // mkdtemp writes the final name over the X's in place, so the template has to be a writable
    // array rather than a pointer to a literal.
    char tmpl[] = "/tmp/digbridge-levels-XXXXXX";
    dir = mkdtemp(tmpl);
    app::RegisterAllTypes();
    AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(LevelPlayTest, TheAutopilotCompletesLevelOneAndTheNextLevelStartsAtItsFirstLayer) {
  testing_support::TestWorld tw(1.0f / 60.0f);
  AssetDatabase::Get().RegisterScenes(tw.World());
  ASSERT_TRUE(tw.World().LoadSceneNow("level_01"));
  app::Autopilot pilot;
  pilot.Start(tw.World().GetSystem<InputDevices>());
  // The cap is 72000 frames, which at 1/60 s each is 1200 s of game time. A pilot that gets stuck
  // therefore ends in the failure message below instead of an endless loop.
  const int maxFrames = 60 * 1200;
  int frame = 0;
  while (frame < maxFrames && tw.World().ActiveSceneName() == "level_01") {
    tw.StepFrames(1);
    ++frame;
  }
  // Stopped ahead of the first check, because a failing ASSERT returns from the test at once.
  pilot.Stop();
  ASSERT_EQ(tw.World().ActiveSceneName(), "level_02") << "level 1 not completed in " << frame / 60 << " s";
  // The unload of the finished level saved the next level's name and its first layer.
  EXPECT_EQ(tw.Store().GetString("Scene"), "level_02");
  // The default of -1 tells a missing key from a saved first layer, which is 0.
  EXPECT_EQ(tw.Store().GetInt("Progress", -1), 0);
  EXPECT_GT(tw.Store().GetInt("money"), 0);
  ASSERT_NE(game::GameManager::Instance(), nullptr);
  EXPECT_EQ(game::GameManager::Instance()->CurrentIndex(), 0);
}

// The two runs are separate processes that share only the save file, so whatever matches in the
// dumps went through it. The second run has no autopilot and lasts just 5 frames, which leaves it
// little chance to move on from the resumed state.
TEST_F(LevelPlayTest, ARunQuitHalfwayResumesAtTheSameLayerWithTheSameMoneyAndUpgrades) {
  const std::string save = (dir / "save.db").string();
  const fs::path first = dir / "first.json", second = dir / "second.json";
  testing_support::CommandResult r =
      RunBinary("--headless --autoplay --seconds 30 --save " + save + " --dump " + first.string());
  ASSERT_EQ(r.code, 0) << r.out;
  r = RunBinary("--headless --frames 5 --save " + save + " --dump " + second.string());
  ASSERT_EQ(r.code, 0) << r.out;
  const auto a = nlohmann::json::parse(Slurp(first)), b = nlohmann::json::parse(Slurp(second));
  EXPECT_EQ(a["scene"], "level_01") << "the first run stops in the middle of level 1";
  EXPECT_EQ(b["scene"], a["scene"]);
  EXPECT_EQ(b["layers"]["currentIndex"], a["layers"]["currentIndex"]);
  EXPECT_EQ(b["inventory"]["Money"], a["inventory"]["Money"]);
  EXPECT_EQ(b["upgrades"], a["upgrades"]);
  EXPECT_EQ(b["inventory"]["Collected"], 0) << "the load is not kept between runs";
  // Without this, two runs that both stood at layer 0 with no money would satisfy the comparisons
  // above even if nothing had been saved. Progress in either value is enough.
  EXPECT_GT(a["layers"]["currentIndex"].get<int>() + a["inventory"]["Money"].get<int>(), 0)
      << "the first run should have got somewhere";
}

// Both runs share the seed and the length but use different save files, so the replay starts
// without the progress of the recorded run. Only the source of input differs: the autopilot first,
// then the recording.
TEST_F(LevelPlayTest, ARecordedRunReplaysToAnIdenticalDump) {
  const fs::path rec = dir / "run.txt", d1 = dir / "d1.json", d2 = dir / "d2.json";
  testing_support::CommandResult r =
      RunBinary("--headless --autoplay --seconds 40 --seed 7 --save " + (dir / "s1.db").string() + " --record " +
                rec.string() + " --dump " + d1.string());
  ASSERT_EQ(r.code, 0) << r.out;
  r = RunBinary("--headless --seconds 40 --seed 7 --save " + (dir / "s2.db").string() + " --replay " + rec.string() +
                " --dump " + d2.string());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_FALSE(Slurp(rec).empty());
  // The dumps are compared as raw text, so even a difference in the last printed digit of a number
  // fails.
  EXPECT_EQ(Slurp(d1), Slurp(d2));
}

}  // namespace
