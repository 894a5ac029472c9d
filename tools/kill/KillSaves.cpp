// Kills the game thousands of times with a save (tests/kill/KillRounds.h) and counts what the save
// held afterwards: `kill_saves [--rounds N] [--chains K] [--seconds S]`. Exits 1 on any lost, torn,
// corrupt or unresumed save, listing each.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "KillRounds.h"

int main(int argc, char** argv) {
  int rounds = 1000, chains = 8;
  double seconds = 100;
  // Arguments are read as flag and value pairs. atoi and atof give 0 for text that is not a
  // number, which the range check below rejects.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--rounds") rounds = std::atoi(argv[i + 1]);
    if (flag == "--chains") chains = std::atoi(argv[i + 1]);
    if (flag == "--seconds") seconds = std::atof(argv[i + 1]);
  }
  // Written as a negation so that NaN is refused as well.
  if (rounds < 1 || chains < 1 || !(seconds > 0)) {
    std::fprintf(stderr, "usage: kill_saves [--rounds N] [--chains K] [--seconds S]\n");
    return 2;
  }
  char pattern[] = "/tmp/digbridge-kill-XXXXXX";
  // mkdtemp fills in the X characters in place, so the pattern must be a writable array.
  if (!mkdtemp(pattern)) return 2;
  // Sized before any thread starts and never resized, so each thread can write its own slot
  // without a lock.
  std::vector<kill_rounds::Counts> counts(static_cast<std::size_t>(chains));
  std::vector<std::thread> threads;
  for (int c = 0; c < chains; ++c) {
    kill_rounds::Options o;
    o.game = DIG_BINARY;
    o.folder = std::string(pattern) + "/chain-" + std::to_string(c);
    std::filesystem::create_directories(o.folder);
    o.levels = kill_rounds::LevelsOf(DIG_ASSETS_DIR);
    o.seed = static_cast<std::uint64_t>(c + 1);
    // The first chains take the remainder: 10 rounds over 8 chains give two chains 2 rounds and
    // six chains 1.
    o.rounds = rounds / chains + (c < rounds % chains ? 1 : 0);
    o.seconds = seconds;
    // The options are copied because o ends with this loop pass while the thread runs on.
    threads.emplace_back([o, &counts, c] { counts[static_cast<std::size_t>(c)] = kill_rounds::RunChain(o); });
  }
  for (std::thread& t : threads) t.join();
  kill_rounds::Counts all;
  for (const kill_rounds::Counts& c : counts) all.Add(c);
  std::printf("%s\n", all.Summary().c_str());
  for (const std::string& f : all.faults) std::printf("fault: %s\n", f.c_str());
  if (all.faults.empty())
    std::filesystem::remove_all(pattern);
  else
    std::printf("saves left in %s\n", pattern);
  return all.faults.empty() ? 0 : 1;
}
