/*
 * Keeps an unordered list of the blending animators, each storing its own index in it, so joining
 * and leaving take constant time.
 */
#include "platform/render/AnimatorSystem.h"

#include "platform/render/Animator.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace platform {

AnimatorSystem* AnimatorSystem::Current() {
  World* w = World::CurrentOrNull();
  return w ? &w->GetSystem<AnimatorSystem>() : nullptr;
}

void AnimatorSystem::Wake(Animator& a) {
  if (a.ActiveIndex_() >= 0) return;
  a.SetActiveIndex_(static_cast<int>(active_.size()));
  active_.push_back(&a);
}

void AnimatorSystem::Sleep(Animator& a) {
  const int i = a.ActiveIndex_();
  // Leaves the list untouched unless that slot holds this very animator; index -1 means it is not
  // listed.
  if (i < 0 || static_cast<std::size_t>(i) >= active_.size() || active_[static_cast<std::size_t>(i)] != &a) return;
  Animator* last = active_.back();
  active_[static_cast<std::size_t>(i)] = last;
  last->SetActiveIndex_(i);
  active_.pop_back();
  // Must come last: when the animator is itself the last entry, the swap has just written i back
  // into it.
  a.SetActiveIndex_(-1);
}

void AnimatorSystem::OnTweens() {
  const float dt = Time::DeltaTime();
  // Backwards, so an animator that settles and leaves does not hide the one swapped into its place.
  for (std::size_t i = active_.size(); i-- > 0;) {
    Animator* a = active_[i];
    a->Step(dt);
    if (!a->IsBlending()) Sleep(*a);
  }
}

}  // namespace platform
