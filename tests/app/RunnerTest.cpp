#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <stb_image.h>

#include "platform/save/SqliteSaveStore.h"
#include "support/Process.h"

namespace {

namespace fs = std::filesystem;

testing_support::CommandResult RunGame(const std::string& args) {
  return testing_support::RunCommand(std::string(DIG_BINARY) + " " + args);
}

std::string Slurp(const fs::path& p) { return testing_support::ReadFile(p.string()); }

// The game as a child process whose output goes to a file, to be signalled while it runs.
struct Child {
  pid_t pid = -1;
  int pidfd = -1;

  Child(const std::vector<std::string>& args, const fs::path& output) {
    pid = fork();
    if (pid == 0) {
      FILE* out = std::freopen(output.c_str(), "w", stdout);
      if (!out || dup2(fileno(stdout), STDERR_FILENO) < 0) _exit(126);
      std::vector<char*> argv{const_cast<char*>(DIG_BINARY)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(DIG_BINARY, argv.data());
      _exit(127);
    }
    pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  }
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (pidfd >= 0) close(pidfd);
  }
  // What the kernel says the child waits in ("0" while it runs).
  std::string WaitChannel() const { return testing_support::ReadFile("/proc/" + std::to_string(pid) + "/wchan"); }
  // Polls `ready` for up to `seconds` (the child's own progress, not a fixed wait).
  static bool Until(const std::function<bool()>& ready, double seconds) {
    for (int ms = 0; ms < seconds * 1000; ms += 5) {
      if (ready()) return true;
      poll(nullptr, 0, 5);
    }
    return ready();
  }
  // Waits up to `seconds` for the child to end; its exit code, or -1 if it did not end normally in time.
  int Wait(double seconds) {
    pollfd p{pidfd, POLLIN, 0};
    if (pidfd < 0 || poll(&p, 1, static_cast<int>(seconds * 1000)) != 1) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

struct RunnerTest : ::testing::Test {
  fs::path dir;
  // A copy of the designer files to change, for DIGBRIDGE_ASSETS.
  fs::path CopyAssets() const {
    fs::copy(DIG_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
    return dir / "assets";
  }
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
  EXPECT_NE(r.out.find("Manager › GameManager: field \"collectableLayers[0]\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Manager › GameManager: field \"upgrades\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(bad.filename().string()), std::string::npos);
}

// The driver switch hears of the seated worker through its object's trigger, after the seat has
// taken it: a scene that puts it anywhere else is told so.
TEST_F(RunnerTest, ValidateSaysWhereTheDriverSwitchMustSit) {
  const char* const vehicle = R"({"name": "Vehicle", "components": [{"type": "MovementController"}], "children": [
      {"name": "Seat"}, {"name": "Out"}, {"name": "Other", "components": [{"type": "VehicleController",
        "fields": {"sittingPlace": {"ref": "Vehicle/Seat"}, "exitPosition": {"ref": "Vehicle/Out"}}}]}]})";
  const std::string seatComponent = R"({"type": "VehicleController", "fields": {"sittingPlace": {"ref": "Vehicle/Seat"},
      "exitPosition": {"ref": "Vehicle/Out"}}})";
  auto switchTo = [](const char* seat) {
    return std::string(R"({"type": "DriverSwitch", "fields": {"seat": {"ref": ")") + seat +
           R"("}, "vehicle": {"ref": "Vehicle"}}})";
  };
  struct Case {
    const char* name;
    std::string components;
    const char* says;  // null: nothing about the switch's place
  };
  const Case cases[] = {
      {"after the seat", seatComponent + ", " + switchTo("Boarding"), nullptr},
      {"before the seat", switchTo("Boarding") + ", " + seatComponent, "must come before this DriverSwitch"},
      {"the seat elsewhere", switchTo("Vehicle/Other"), "must be a VehicleController on this same object"},
  };
  fs::create_directories(dir / "scenes");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path scene = dir / "scenes" / "boarding.json";
    std::ofstream(scene) << R"({"objects": [)" << vehicle << R"(, {"name": "Boarding", "components": [)" << c.components
                         << "]}]}";
    const testing_support::CommandResult r = RunGame("validate " + scene.string());
    const std::size_t at = r.out.find("Boarding › DriverSwitch: field \"seat\": ");
    if (c.says) {
      EXPECT_NE(r.code, 0);
      ASSERT_NE(at, std::string::npos) << r.out;
      EXPECT_NE(r.out.find(c.says, at), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(at, std::string::npos) << r.out;
    }
  }
}

TEST_F(RunnerTest, ShippedFilesValidateAndBadOptionsAreRefused) {
  EXPECT_EQ(RunGame("validate").code, 0);
  const testing_support::CommandResult r = RunGame("--frames x");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("--frames"), std::string::npos);
  EXPECT_NE(RunGame("--headless --frames 1 --scene ../../etc/passwd --save " + (dir / "s.db").string()).code, 0);
}

// A stop signal ends the game cleanly (the quit saves) wherever it is: in the middle of play, and
// blocked in the kernel before play (opening a save path that is a pipe nobody writes to).
TEST_F(RunnerTest, ASignalEndsTheGameCleanlyWhereverItIs) {
  struct Case {
    const char* name;
    int signal;
    bool pipeSave;  // the save path is a named pipe
  };
  const Case cases[] = {
      {"terminated while playing", SIGTERM, false},
      {"interrupted while playing", SIGINT, false},
      {"terminated while opening the save", SIGTERM, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path save = dir / (std::string(c.name) + ".db"), output = dir / (std::string(c.name) + ".txt");
    if (c.pipeSave) ASSERT_EQ(mkfifo(save.c_str(), 0600), 0);
    Child game({"--headless", "--autoplay", "--save", save.string()}, output);
    ASSERT_GT(game.pid, 0);
    // Ready when the autopilot has announced its first goal, or when the game is blocked opening the pipe.
    const bool ready = Child::Until(
        [&] {
          return testing_support::ReadFile(output.string()).find("autopilot") != std::string::npos ||
                 game.WaitChannel().find("wait_for_partner") != std::string::npos;
        },
        30);
    ASSERT_TRUE(ready) << testing_support::ReadFile(output.string());
    ASSERT_EQ(kill(game.pid, c.signal), 0);
    EXPECT_EQ(game.Wait(10), 0) << testing_support::ReadFile(output.string());
    if (!c.pipeSave) {
      platform::SqliteSaveStore store(save.string());
      EXPECT_EQ(store.GetString("Scene"), "level_01");
    }
  }
}

// The autopilot keeps making progress: from a save whose vehicle parks on the next layer's pieces
// as they open, and over six hours of play from an empty store, a level every ten minutes at most.
TEST_F(RunnerTest, TheAutopilotKeepsCompletingLevels) {
  const fs::path save = dir / "save.db", dump = dir / "dump.json";
  {
    platform::SqliteSaveStore store(save.string());
    for (const auto& [key, value] : {std::pair{"Speed", 2}, {"Capacity", 1}, {"Power", 1}, {"money", 1458}}) {
      store.SetInt(key, value);
    }
    store.SetString("Scene", "level_01");
  }
  testing_support::CommandResult r =
      RunGame("--headless --autoplay --seconds 200 --save " + save.string() + " --dump " + dump.string());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_GE(nlohmann::json::parse(Slurp(dump))["levelsCompleted"], 1) << r.out.substr(r.out.size() - 2000);

  fs::remove(save);
  constexpr double kPlayed = 6 * 3600, kMostBetweenLevels = 600;
  r = RunGame("--headless --autoplay --seconds 21600 --save " + save.string() + " --dump " + dump.string());
  ASSERT_EQ(r.code, 0);
  // Each level's start is a progress line "autopilot <seconds>s  scene <name>".
  std::vector<double> starts;
  for (std::size_t at = r.out.find("s  scene "); at != std::string::npos; at = r.out.find("s  scene ", at + 1)) {
    const std::size_t begin = r.out.rfind("autopilot", at);
    starts.push_back(std::stod(r.out.substr(begin + 9, at - begin - 9)));
  }
  starts.push_back(kPlayed);
  ASSERT_GE(starts.size(), 2u);
  for (std::size_t i = 1; i < starts.size(); ++i) {
    EXPECT_LE(starts[i] - starts[i - 1], kMostBetweenLevels) << "no level completed after " << starts[i - 1] << " s";
  }
  EXPECT_GE(nlohmann::json::parse(Slurp(dump))["levelsCompleted"], kPlayed / kMostBetweenLevels);
}

// A level that cannot be loaded (here a designer file cut short) is said, not shown as a blank
// screen: headless the run ends with the error; in a window the message is drawn on the screen.
TEST_F(RunnerTest, ALevelThatCannotLoadIsReportedOnTheScreenAndInTheExitCode) {
  const fs::path assets = CopyAssets();
  std::ofstream(assets / "scenes" / "level_01.json") << "{\"objects\": [";
  const std::string run =
      "DIGBRIDGE_ASSETS=" + assets.string() + " " + DIG_BINARY + " --save " + (dir / "s.db").string();
  testing_support::CommandResult r = testing_support::RunCommand(run + " --headless --frames 30");
  EXPECT_NE(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("The level \"level_01\" could not be loaded"), std::string::npos) << r.out;

  const fs::path shot = dir / "shot.png";
  r = testing_support::RunCommand("SDL_VIDEODRIVER=offscreen " + run + " --frames 30 --size 270x480 --screenshot " +
                                  shot.string());
  if (r.out.find("No display") != std::string::npos) GTEST_SKIP() << "no offscreen window here: " << r.out;
  EXPECT_NE(r.code, 0) << r.out;
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_NE(pixels, nullptr) << r.out;
  // The message's dark background with light text, not the boot scene's plain colour.
  int dark = 0, light = 0;
  for (int i = 0; i < w * h; ++i) {
    const unsigned char* p = pixels + 3 * i;
    dark += p[0] < 60 && p[1] < 60 && p[2] < 60;
    light += p[0] > 180 && p[1] > 150;
  }
  stbi_image_free(pixels);
  EXPECT_GT(dark, w * h / 2);
  EXPECT_GT(light, 100);
}

// A level that starts on foot: the autopilot walks the worker (tagged "Player", with a movement
// controller of its own) into the vehicle's boarding volume before anything else.
TEST_F(RunnerTest, TheAutopilotWalksTheWorkerIntoTheVehicleFirst) {
  const fs::path assets = CopyAssets(), level = assets / "scenes" / "level_01.json";
  nlohmann::json scene = nlohmann::json::parse(Slurp(level));
  nlohmann::json worker = {
      {"name", "Worker"}, {"tag", "Player"}, {"position", {-5, 0, -9}}, {"components", nlohmann::json::array()}};
  for (nlohmann::json& o : scene["objects"]) {
    if (o["name"] != "Vehicle") continue;
    for (nlohmann::json& c : o["components"]) {
      if (c["type"] == "CharacterBody") {
        worker["components"].push_back(c);
        worker["components"].back()["fields"]["radius"] = 0.3;
      }
      if (c["type"] == "MovementController") {
        worker["components"].push_back(c);
        c["enabled"] = false;  // the vehicle waits for its driver
      }
    }
  }
  ASSERT_EQ(worker["components"].size(), 2u);
  scene["objects"].push_back(worker);
  std::ofstream(level) << scene.dump();
  const testing_support::CommandResult r = testing_support::RunCommand(
      "DIGBRIDGE_ASSETS=" + assets.string() + " " + DIG_BINARY +
      " --headless --autoplay --seconds 6 --scene level_01 --save " + (dir / "s.db").string());
  ASSERT_EQ(r.code, 0) << r.out;
  const std::size_t board = r.out.find("board the vehicle");
  ASSERT_NE(board, std::string::npos) << r.out;
  // Seated, it goes on to the level's work.
  EXPECT_NE(r.out.find("dig ", board), std::string::npos) << r.out;
}

}  // namespace
