#pragma once

namespace app {

// SIGINT and SIGTERM end the game cleanly wherever it is. The handler only raises a flag that the
// frame loop reads (it then quits through the quit hooks, so the game saves), and it is installed
// without SA_RESTART, so a call blocked in the kernel (opening a pipe, waiting for events) returns
// instead of waiting on. A watchdog thread, woken by the handler through a pipe, gives the game
// kGraceSeconds to finish; a game that does not (stuck where the flag is never read) is ended there,
// and a second signal ends it at once.
class StopSignals {
 public:
  static constexpr double kGraceSeconds = 5.0;

  // Installs the handlers and starts the watchdog (once per process; later calls only clear the flag).
  static void Install();
  // True once a signal asked the game to stop.
  static bool Requested();
  // The run has finished its quit: the watchdog stands down.
  static void Finished();
};

}  // namespace app
