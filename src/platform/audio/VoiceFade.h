#pragma once
#include <algorithm>

namespace platform {

// How far a voice is on its way in or out: a gain 0..1 on top of its volume that moves in a
// straight line to its target, so a loop that starts, stops or gives way to another never clicks.
// Every backend fades with it, in its own time (game time headless, device frames on speakers).
struct VoiceFade {
  float gain = 1;
  float target = 1;
  float perSecond = 0;  // how fast gain moves; 0 once it has arrived

  // Starts moving to `to` (clamped to 0..1) at the whole range per `seconds`; at once for 0 seconds.
  void To(float to, float seconds) {
    target = std::clamp(to, 0.0f, 1.0f);
    if (seconds > 0) {
      perSecond = 1.0f / seconds;
    } else {
      gain = target;
      perSecond = 0;
    }
  }
  // Moves on by `seconds` of play.
  void Advance(double seconds) {
    if (perSecond == 0) return;
    const auto step = static_cast<float>(seconds * perSecond);
    gain = gain < target ? std::min(gain + step, target) : std::max(gain - step, target);
    if (gain == target) perSecond = 0;
  }
  // True once a fade to silence has arrived: its voice has ended.
  bool Silenced() const { return target == 0 && gain == 0; }
};

}  // namespace platform
