// The game killed at random moments with a save, and started again from what it left; and the
// game playing on where its save cannot be written.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "KillRounds.h"
#include "support/Process.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  std::string path;
  Folder() {
    char pattern[] = "/tmp/digbridge-kill-XXXXXX";
    path = mkdtemp(pattern) ? pattern : "";
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

TEST(KillTest, NoKillLosesOrTearsASaveAndTheNextStartResumesIt) {
  constexpr int kChains = 3, kRoundsEach = 10;
  std::vector<Folder> folders(kChains);
  std::vector<kill_rounds::Counts> counts(kChains);
  std::vector<std::thread> chains;
  for (int i = 0; i < kChains; ++i) {
    kill_rounds::Options o;
    o.game = DIG_BINARY;
    o.folder = folders[static_cast<std::size_t>(i)].path;
    o.levels = kill_rounds::LevelsOf(DIG_ASSETS_DIR);
    o.seed = static_cast<std::uint64_t>(i + 1);
    o.rounds = kRoundsEach;
    chains.emplace_back([o, &counts, i] { counts[static_cast<std::size_t>(i)] = kill_rounds::RunChain(o); });
  }
  for (std::thread& t : chains) t.join();
  kill_rounds::Counts all;
  for (const kill_rounds::Counts& c : counts) all.Add(c);
  std::printf("%s\n", all.Summary().c_str());
  for (const std::string& f : all.faults) ADD_FAILURE() << f;
  EXPECT_GT(all.killed[0], 0) << "no kill during play: " << all.Summary();
  EXPECT_GT(all.killed[1], 0) << "no kill at a level change: " << all.Summary();
  EXPECT_GT(all.killed[2], 0) << "no kill in a quit's save: " << all.Summary();
  EXPECT_GT(all.resumed, 0);
}

// Runs a shell script in a mount namespace of its own, where it may mount a small tmpfs; the
// script's exit status, or -1 when no such namespace can be made here.
int InOwnMounts(const std::string& script) {
  if (std::system("unshare -rm true >/dev/null 2>&1") != 0) return -1;
  const int status = std::system(("unshare -rm sh -ec '" + script + "'").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Plays a minute where the save cannot be written (prepare runs in the namespace first, with the
// save folder mounted at `dir`); the game must play on from the save and say once that it cannot
// save.
void PlaysOnAndSaysOnce(const std::string& prepare, const Folder& scratch) {
  const std::string dir = scratch.path + "/saves", dump = scratch.path + "/dump.json",
                    errors = scratch.path + "/errors.txt";
  fs::create_directories(dir);
  // A save to start from, made where saving works.
  const testing_support::CommandResult seed = testing_support::RunCommand(
      std::string(DIG_BINARY) + " --headless --autoplay --seconds 20 --save " + scratch.path + "/seed.db");
  ASSERT_EQ(seed.code, 0) << seed.out;
  const int code =
      InOwnMounts("mount -t tmpfs -o size=256k tmpfs " + dir + "; cp " + scratch.path + "/seed.db " + dir +
                  "/save.db; " + prepare + "; " + DIG_BINARY + " --headless --autoplay --seconds 60 --save " + dir +
                  "/save.db --dump " + dump + " >/dev/null 2>" + errors);
  if (code == -1) GTEST_SKIP() << "no mount namespace can be made here (unshare -rm), so no small disk to fill";
  EXPECT_EQ(code, 0) << testing_support::ReadFile(errors);
  const std::string said = testing_support::ReadFile(errors);
  std::size_t lines = 0;
  for (std::size_t at = said.find("save file"); at != std::string::npos; at = said.find("save file", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << said;
  EXPECT_NE(said.find("goes on from it"), std::string::npos) << "the save it could not write was still read: " << said;
  const nlohmann::json d = nlohmann::json::parse(testing_support::ReadFile(dump), nullptr, false);
  ASSERT_FALSE(d.is_discarded()) << "no dump";
  EXPECT_GE(d.value("time", 0.0), 59.9) << "the minute was played";
}

TEST(KillTest, InAReadOnlySaveFolderTheGamePlaysOnAndSaysOnceThatItCannotSave) {
  Folder scratch;
  PlaysOnAndSaysOnce("mount -o remount,ro " + scratch.path + "/saves", scratch);
}

TEST(KillTest, OnAFullDiskTheGamePlaysOnAndSaysOnceThatItCannotSave) {
  Folder scratch;
  PlaysOnAndSaysOnce("cat /dev/zero > " + scratch.path + "/saves/filler 2>/dev/null || true", scratch);
}

}  // namespace
