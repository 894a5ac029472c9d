#pragma once
// Kills the game at random moments while it plays with a save, then checks what the save holds
// and that the next start resumes from it. Shared by the kill test and the kill tool.
#include <cstdint>
#include <string>
#include <vector>

namespace kill_rounds {

// When a round's SIGKILL comes.
enum class Moment {
  Play,         // anywhere in the run
  LevelChange,  // between a level's completion and the next level's start
  QuitSave,     // while the run quits, which saves
};

struct Options {
  std::string game;                 // the digbridge binary
  std::string folder;               // a folder of the chain's own; the save lives in it
  std::vector<std::string> levels;  // the scenes a saved "Scene" may name
  std::uint64_t seed = 1;
  int rounds = 10;
  double seconds = 100;  // game time of a run aimed at play (three times that at a level change)
};

struct Counts {
  int rounds = 0;
  int killed[3] = {0, 0, 0};        // by Moment
  int endedFirst = 0;               // the run ended before its kill came
  int nothingSavedYet = 0;          // killed before the first save of a new store: nothing to check
  int resumed = 0;                  // the next start continued from the save
  std::vector<std::string> faults;  // every lost, torn, corrupt or unresumed save, described

  void Add(const Counts& other);
  // One line: rounds, kills by moment, resumes and faults.
  std::string Summary() const;
};

// Runs the rounds of one chain: each round plays from the save the one before left.
Counts RunChain(const Options& options);

// The level scenes of the assets' scene index (every scene but the boot scene).
std::vector<std::string> LevelsOf(const std::string& assetsFolder);

}  // namespace kill_rounds
