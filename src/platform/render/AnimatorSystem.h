#pragma once
#include <vector>

#include "platform/scene/FrameSystem.h"

namespace platform {

class Animator;

// Steps the animators whose motions are still blending, with the tweens (frame step 8), in game
// time. Animators join when a parameter changes and leave once settled.
class AnimatorSystem : public FrameSystem {
 public:
  int StepOrder() const override { return 10; }
  // The running world's animator system (made on first use), or null when no world runs.
  static AnimatorSystem* Current();

  // Adds an animator to the blending list (once).
  void Wake(Animator& a);
  // Takes it out.
  void Sleep(Animator& a);
  // Number of animators being stepped.
  std::size_t ActiveCount() const { return active_.size(); }

  // Steps the blending animators by the frame's game time.
  void OnTweens() override;

 private:
  std::vector<Animator*> active_;
};

}  // namespace platform
