#pragma once

namespace game {

// The one way gameplay asks for a sound effect: a component on the same scene object offers it,
// and decides which clip sounds and whether it may sound over another effect.
class IAudio {
 public:
  virtual ~IAudio() = default;
  // Sounds the effect once (or, when the sound component says so, skips it).
  virtual void Play() = 0;
};

}  // namespace game
