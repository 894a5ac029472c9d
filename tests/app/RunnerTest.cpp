#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string out;
};

// Runs the game binary with arguments, capturing stdout and stderr together.
Result RunGame(const std::string& args) {
  Result r;
  const std::string cmd = std::string(DIG_BINARY) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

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
  Result r = RunGame("--headless --frames 5 --save " + save.string() + " --dump " + dump.string());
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

TEST_F(RunnerTest, ValidateReportsEveryFaultWithFileObjectComponentAndField) {
  fs::create_directories(dir / "scenes");
  const fs::path bad = dir / "scenes" / "bad_scene.json";
  std::ofstream(bad) << R"({"objects": [
    {"name": "Manager", "components": [{"type": "GameManager", "fields": {
      "colour": 1,
      "collectableLayers": [{"ref": "Layers/Missing"}],
      "upgrades": "UpgradeHandler"}}]}]})";
  const Result r = RunGame("validate " + bad.string());
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.out.find("Manager › GameManager: unknown field \"colour\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Manager › GameManager: field \"collectableLayers\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Manager › GameManager: field \"upgrades\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(bad.filename().string()), std::string::npos);
}

TEST_F(RunnerTest, ShippedFilesValidateAndBadOptionsAreRefused) {
  EXPECT_EQ(RunGame("validate").code, 0);
  const Result r = RunGame("--frames x");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("--frames"), std::string::npos);
  EXPECT_NE(RunGame("--headless --frames 1 --scene ../../etc/passwd --save " + (dir / "s.db").string()).code, 0);
}

}  // namespace
