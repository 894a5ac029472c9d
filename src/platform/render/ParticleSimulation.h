#pragma once
#include <cstddef>
#include <vector>

#include "platform/scene/FrameSystem.h"

namespace platform {

class ParticleSystem;

// Steps every particle system that is playing or still has particles, once per frame at the
// late step (after tweens moved the emitters and planes), in game time. Idle systems are not in
// its list and cost nothing.
class ParticleSimulation : public FrameSystem {
 public:
  // The running world's simulation (made on first use), or null when no world runs.
  static ParticleSimulation* Current();

  // Counts a system as it is made (Forget when it is destroyed) and keeps room for all of them in
  // the list, so that one starting to play allocates nothing.
  void Expect();
  void Forget();
  void Add(ParticleSystem& p);
  void Remove(ParticleSystem& p);
  // The systems being stepped, in no fixed order.
  const std::vector<ParticleSystem*>& Systems() const { return active_; }
  // Number of systems being stepped.
  std::size_t ActiveCount() const { return active_.size(); }

  void OnLateFrame() override;

 private:
  std::vector<ParticleSystem*> active_;
  std::size_t systems_ = 0;  // made and not destroyed
};

}  // namespace platform
