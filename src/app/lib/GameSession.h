#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/lib/Autopilot.h"
#include "app/lib/CommandLine.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"

namespace platform {
class GameFrontend;
class InputScriptPlayer;
class SqliteSaveStore;
class World;
}  // namespace platform

namespace app {

class LevelWatch;

// Makes the window a session draws into (by default the build's own front end,
// platform::MakeFrontend). Returns null where there is no front end at all.
using FrontendFactory = std::unique_ptr<platform::GameFrontend> (*)();

// One run of the game, cut into its three parts so that either a blocking loop or a host that
// calls back once per display refresh (a browser's animation frame) can drive it:
//
//   GameSession session(options);
//   if (session.Start()) while (session.Frame()) {}
//   return session.Finish();
//
// Start opens the save store, reads the designer files and a replay, makes the world, loads the
// first scene and opens the window (running headless without a display). Frame runs one frame of
// the world between the window's events and its Present, and says whether the run goes on.
// Finish writes the recording, takes the dump, runs the quit hooks (everything that saves on
// quit saves) and closes the window; it returns the exit code.
class GameSession {
 public:
  explicit GameSession(const Options& options, FrontendFactory makeWindow = nullptr);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Sets the run up; false when it cannot start (Finish then gives the exit code).
  bool Start();
  // Runs one frame; false once the run is over (a set length reached, a quit, a signal, a fault).
  bool Frame();
  // True while the window is paused and the run follows the clock: a blocking loop may wait for
  // the window's events instead of running frames that change nothing.
  bool Resting() const;
  // The window, or null when running headless.
  platform::GameFrontend* Window() const { return window_.get(); }
  // The state as --dump writes it, taken now (while the run goes on).
  std::string DumpText() const;
  // Ends the run (once; later calls return the same code).
  int Finish();

 private:
  bool ReadReplay();
  void OpenWindow();
  bool Done() const;
  void EndFrame();
  void ShowBrokenLevel();

  Options options_;
  FrontendFactory makeWindow_;
  std::unique_ptr<platform::SqliteSaveStore> store_;
  std::optional<platform::InputScript> replay_;
  std::unique_ptr<platform::World> world_;
  LevelWatch* levels_ = nullptr;  // a service of world_
  platform::InputRecorder recorder_;
  std::unique_ptr<platform::InputScriptPlayer> player_;
  Autopilot pilot_;
  std::unique_ptr<platform::GameFrontend> window_;
  bool fixedStep_ = true;
  std::chrono::steady_clock::time_point last_;
  std::int64_t frame_ = 0;
  int code_ = 0;
  bool started_ = false;
  bool finished_ = false;
  bool brokenLevelShown_ = false;
  bool failed_ = false;  // a level could not be loaded: the run ends with an error
};

}  // namespace app
