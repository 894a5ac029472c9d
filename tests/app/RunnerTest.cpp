#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/save/SqliteSaveStore.h"
#include "support/Process.h"

namespace {

namespace fs = std::filesystem;

testing_support::CommandResult RunGame(const std::string& args) {
  return testing_support::RunCommand(std::string(DIG_BINARY) + " " + args);
}

std::string Slurp(const fs::path& p) { return testing_support::ReadFile(p.string()); }

struct RunnerTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    char tmpl[] = "/tmp/digbridge-runner-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(RunnerTest, BootsIntoTheFirstLevelSavesOnQuitAndResumesFromTheStore) {
  const fs::path save = dir / "save.db", dump = dir / "dump.json";
  testing_support::CommandResult r =
      RunGame("--headless --frames 5 --save " + save.string() + " --dump " + dump.string());
  ASSERT_EQ(r.code, 0) << r.out;
  auto d = nlohmann::json::parse(Slurp(dump));
  EXPECT_EQ(d["scene"], "level_01");
  for (const char* key : {"Speed", "Capacity", "Power", "money", "Progress", "Scene"}) {
    EXPECT_TRUE(d["store"].contains(key)) << key;
  }
  EXPECT_EQ(d["store"]["Scene"], "level_01");
  EXPECT_EQ(d["inventory"]["Capacity"], 20);
  EXPECT_EQ(d["upgrades"]["Speed"], 0);

  // The second run reads the stored scene (and the stored values) back.
  r = RunGame("--headless --frames 2 --save " + save.string() + " --dump " + dump.string());
  ASSERT_EQ(r.code, 0) << r.out;
  d = nlohmann::json::parse(Slurp(dump));
  EXPECT_EQ(d["scene"], "level_01");
  EXPECT_EQ(d["store"]["Scene"], "level_01");
}

TEST_F(RunnerTest, ALevelThatCompletesOnItsFirstFrameIsCounted) {
  // Every layer of the first level was cleared before the last quit: its bridge is complete at once.
  const fs::path save = dir / "save.db", dump = dir / "dump.json";
  {
    platform::SqliteSaveStore store(save.string());
    store.SetString("Scene", "level_01");
    store.SetInt("Progress", 3);
  }
  const testing_support::CommandResult r =
      RunGame("--headless --scene level_01 --frames 3 --save " + save.string() + " --dump " + dump.string());
  ASSERT_EQ(r.code, 0) << r.out;
  const auto d = nlohmann::json::parse(Slurp(dump));
  EXPECT_TRUE(d["bridge"]["complete"]) << d.dump();
  EXPECT_EQ(d["levelsCompleted"], 1) << d.dump();
}

TEST_F(RunnerTest, AHeadlessAutopilotRunEndsWithOneLineSayingHowFarItGot) {
  const fs::path dump = dir / "dump.json";
  testing_support::CommandResult r =
      RunGame("--headless --autoplay --seconds 30 --save " + (dir / "s.db").string() + " --dump " + dump.string());
  ASSERT_EQ(r.code, 0) << r.out;
  const auto d = nlohmann::json::parse(Slurp(dump));
  std::string out = r.out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  const std::string last = out.substr(out.rfind('\n') + 1);
  const std::string want = "digbridge: 30 s played, now in " + d["scene"].get<std::string>() + ": " +
                           std::to_string(d["levelsCompleted"].get<int>()) + " levels completed, money " +
                           std::to_string(d["inventory"]["Money"].get<int>()) + ", upgrades speed " +
                           std::to_string(d["upgrades"]["Speed"].get<int>()) + ", capacity " +
                           std::to_string(d["upgrades"]["Capacity"].get<int>()) + ", power " +
                           std::to_string(d["upgrades"]["Power"].get<int>());
  EXPECT_EQ(last, want);

  r = RunGame("--headless --frames 3 --save " + (dir / "s.db").string());
  EXPECT_EQ(r.out.find("levels completed"), std::string::npos) << "only the autopilot's runs sum up";
}

TEST_F(RunnerTest, ValidateReportsEveryFaultWithFileObjectComponentAndField) {
  fs::create_directories(dir / "scenes");
  const fs::path bad = dir / "scenes" / "bad_scene.json";
  std::ofstream(bad) << R"({"objects": [
    {"name": "Manager", "components": [{"type": "GameManager", "fields": {
      "colour": 1,
      "collectableLayers": [{"ref": "Layers/Missing"}],
      "upgrades": "UpgradeHandler"}}]}]})";
  const testing_support::CommandResult r = RunGame("validate " + bad.string());
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.out.find("Manager › GameManager: unknown field \"colour\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Manager › GameManager: field \"collectableLayers\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Manager › GameManager: field \"upgrades\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(bad.filename().string()), std::string::npos);
}

TEST_F(RunnerTest, ShippedFilesValidateAndBadOptionsAreRefused) {
  EXPECT_EQ(RunGame("validate").code, 0);
  const testing_support::CommandResult r = RunGame("--frames x");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("--frames"), std::string::npos);
  EXPECT_NE(RunGame("--headless --frames 1 --scene ../../etc/passwd --save " + (dir / "s.db").string()).code, 0);
}

}  // namespace
