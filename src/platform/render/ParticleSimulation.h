#pragma once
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

  void Add(ParticleSystem& p);
  void Remove(ParticleSystem& p);
  // The systems being stepped, in no fixed order.
  const std::vector<ParticleSystem*>& Systems() const { return active_; }
  // Number of systems being stepped.
  std::size_t ActiveCount() const { return active_.size(); }

  void OnLateFrame() override;

 private:
  std::vector<ParticleSystem*> active_;
};

}  // namespace platform
