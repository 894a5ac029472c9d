#pragma once
#include <string>

namespace platform {
class World;
class SaveStore;
}  // namespace platform

namespace app {

class LevelStats;

// The state of a run as JSON, for --dump: the scene part is taken while the scene lives, the store
// part after the final save.
class StateDump {
 public:
  // Reads the running game (scene, frame, time, inventory, upgrades, layers ...).
  void CaptureGame(platform::World& world);
  // Reads every key of the save store.
  void CaptureStore(platform::SaveStore& store);
  // Writes the JSON to a file; false with a message on failure.
  bool Write(const std::string& path, std::string& error) const;
  // The JSON text.
  std::string Text() const;
  // The run in one line for the terminal: time played, scene, levels completed, money and the
  // upgrade levels (of the captured game).
  std::string Summary() const;

  // One entry per level completed in the run, in order (`levelStats`).
  void CaptureLevelStats(const LevelStats& stats);

  // Levels completed during this run (counted by the runner).
  void SetLevelsCompleted(int n) { levelsCompleted_ = n; }

 private:
  int levelsCompleted_ = 0;
  std::string game_;        // JSON object members, without braces
  std::string store_;       // JSON object
  std::string levelStats_;  // JSON array
};

}  // namespace app
