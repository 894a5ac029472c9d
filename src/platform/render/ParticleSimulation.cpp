/*
 * Keeps the list of particle systems that need stepping and steps them at the late frame. A listed
 * system stores its own slot, so Remove needs no search: the last entry fills the gap and learns
 * its new index. Systems without life are dropped right after their step.
 */
#include "platform/render/ParticleSimulation.h"

#include <algorithm>

#include "platform/render/ParticleSystem.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace platform {

ParticleSimulation* ParticleSimulation::Current() {
  World* w = World::CurrentOrNull();
  return w ? &w->GetSystem<ParticleSimulation>() : nullptr;
}

void ParticleSimulation::Expect() {
  ++systems_;
  if (active_.capacity() < systems_) active_.reserve(std::max(systems_, 2 * active_.capacity()));
}

void ParticleSimulation::Forget() {
  if (systems_ > 0) --systems_;
}

void ParticleSimulation::Add(ParticleSystem& p) {
  if (p.ActiveIndex_() >= 0) return;
  p.SetActiveIndex_(static_cast<int>(active_.size()));
  active_.push_back(&p);
}

void ParticleSimulation::Remove(ParticleSystem& p) {
  const int i = p.ActiveIndex_();
  if (i < 0 || static_cast<std::size_t>(i) >= active_.size() || active_[static_cast<std::size_t>(i)] != &p) return;
  ParticleSystem* last = active_.back();
  active_[static_cast<std::size_t>(i)] = last;
  last->SetActiveIndex_(i);
  active_.pop_back();
  p.SetActiveIndex_(-1);
}

void ParticleSimulation::OnLateFrame() {
  const float dt = Time::DeltaTime();
  // Runs backwards because Remove moves the last entry into slot i; that entry has already been
  // stepped, so none is skipped or stepped twice.
  for (std::size_t i = active_.size(); i-- > 0;) {
    ParticleSystem* p = active_[i];
    p->Simulate(dt);
    if (!p->HasLife()) Remove(*p);
  }
}

}  // namespace platform
