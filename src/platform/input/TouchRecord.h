#pragma once
#include <cstdint>
#include <string_view>

#include "platform/math/Math.h"

namespace platform {

// Where a touch is in its life. A touch begins, then each frame it either moved or was held still,
// until it ends (the finger lifted) or is canceled (taken away from the game, or from an action).
enum class TouchPhase : std::uint8_t { None, Began, Moved, Ended, Canceled, Stationary };

// The phase's name as input scripts and logs write it ("Began").
std::string_view TouchPhaseName(TouchPhase phase);

// Yes/no facts about a touch, as bits of TouchRecord::flags.
enum TouchFlags : std::uint8_t {
  kTouchNoFlags = 0,
  kTouchPrimary = 1 << 0,     // began while no other touch (nor the mouse) was down
  kTouchTap = 1 << 1,         // an Ended record of a short touch that stayed near where it began
  kTouchInProgress = 1 << 2,  // Began, Moved or Stationary
  kTouchFromMouse = 1 << 3,   // the mouse standing in for a finger
};

// One finger (or the mouse) at one moment, as the input actions deliver it. Screen positions are
// pixels with the origin at the bottom left. All zero until a touch is delivered.
struct TouchRecord {
  TouchPhase phase = TouchPhase::None;
  Vec2 position{0, 0};       // where the finger is now
  Vec2 startPosition{0, 0};  // where it went down
  int touchId = 0;           // unique for each touch of a run (from 1); 0 for no touch
  Vec2 delta{0, 0};          // position minus the position of the touch's previous record
  float pressure = 0;        // 0..1; devices without pressure report 1 while down
  Vec2 radius{0, 0};         // contact size in pixels (0 where the device does not say)
  int tapCount = 0;          // on a tap's Ended record: taps in a row at about one place
  int displayIndex = 0;      // the display the touch is on
  std::uint8_t flags = kTouchNoFlags;
  double startTime = 0;  // unscaled seconds of the run when the touch began
  double time = 0;       // unscaled seconds of the run at this record

  // True when the flag is set.
  bool Has(TouchFlags f) const { return (flags & f) != 0; }
  // Began while no other touch was down.
  bool IsPrimary() const { return Has(kTouchPrimary); }
  // A short touch that stayed in place (set on its Ended record).
  bool IsTap() const { return Has(kTouchTap); }
  // The finger is still down.
  bool IsInProgress() const { return Has(kTouchInProgress); }
};

}  // namespace platform
