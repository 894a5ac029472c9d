#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/RawInputEvent.h"
#include "platform/input/ScriptedInputEvent.h"

namespace platform {

// Input written as text, one event a line, for headless runs, tests and replays:
//
//   # a drag to the upper right
//   at frame 10 touch began 270 300
//   at 1.5s touch moved 300 350
//   at frame 40 touch ended 300 350
//   at frame 5 stick 0 1
//   at frame 9 key down L
//
// Each line is "at frame N" (N from 1) or "at Ts" (seconds of scaled time, T >= 0), then one event:
//   touch [FINGER] began|moved|ended|canceled X Y    a finger (FINGER defaults to 0)
//   mouse down|move|up X Y                           the mouse, which stands in for one finger
//   key down|up NAME                                 a key by name (W, Up, Space, L, F1 ...)
//   stick [left|right] X Y                           a game pad stick (default left)
// Positions are screen pixels from the bottom left. '#' starts a comment; blank lines are skipped.
// Events run in file order, each once it is due and the ones before it have run; frames, and
// times, must not go backwards from one line to the next.
//
// A script holds at most kMaxBytes and kMaxLines (a six-hour recording is well inside both), so
// that any text is read in bounded time and memory; faults beyond the first kMaxFaults are counted,
// not listed.
class InputScript {
 public:
  static constexpr std::size_t kMaxBytes = 64u << 20;
  static constexpr int kMaxLines = 2'000'000;
  static constexpr int kMaxFaults = 20;

  // Reads a script; display names it in messages. Null with every fault, one per line, as
  // "<display>:<line>: <what>", when any line is wrong.
  static std::optional<InputScript> Parse(std::string_view text, const std::string& display,
                                          std::vector<std::string>& errors);
  // Reads the whole text of a script file: as Parse, and its last line must end with a line end
  // (a file cut short while it was written is refused rather than replayed in part).
  static std::optional<InputScript> ParseFile(std::string_view text, const std::string& display,
                                              std::vector<std::string>& errors);
  // Reads a script file (a regular file of at most kMaxBytes); as ParseFile. A path that cannot be
  // read, or is not a regular file (a folder, a pipe, a device), is one fault.
  static std::optional<InputScript> Load(const std::string& path, std::vector<std::string>& errors);

  // The events in order.
  const std::vector<ScriptedInputEvent>& Events() const { return events_; }
  // Appends an event.
  void Add(const ScriptedInputEvent& e) { events_.push_back(e); }
  // True when there is no event.
  bool Empty() const { return events_.empty(); }

  // The script as text that reads back to the same events (every value exact).
  std::string ToText() const;
  // Writes ToText() to a file; false with the reason when it cannot.
  bool WriteFile(const std::string& path, std::string& error) const;
  // One event as a script writes it, without its time: "touch began 270 300".
  static std::string EventText(const RawInputEvent& e);

 private:
  std::vector<ScriptedInputEvent> events_;
};

}  // namespace platform
