#include "platform/physics/TriggerTracker.h"

#include <algorithm>
#include <iterator>

#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace platform {

TriggerTracker::Pair TriggerTracker::MakePair(Collider& x, Collider& y) {
  const std::uint64_t sx = x.Life_().serial, sy = y.Life_().serial;
  return sx < sy ? Pair{sx, sy, &x, &y} : Pair{sy, sx, &y, &x};
}

void TriggerTracker::Commit() {
  const auto sorted = found_.begin() + static_cast<std::ptrdiff_t>(std::min(sortedFound_, found_.size()));
  sortedFound_ = 0;
  std::sort(sorted, found_.end());
  if (sorted != found_.begin() && sorted != found_.end()) {
    merged_.clear();
    std::merge(found_.begin(), sorted, sorted, found_.end(), std::back_inserter(merged_));
    found_.swap(merged_);
  }
  // Broadphase pairs are unique, but a collider pair must never be reported twice.
  found_.erase(std::unique(found_.begin(), found_.end(),
                           [](const Pair& x, const Pair& y) { return x.first == y.first && x.second == y.second; }),
               found_.end());
  reports_.clear();
  auto report = [this](const Pair& p, bool enter) {
    reports_.push_back(Report{Ref<Collider>(p.a), Ref<Collider>(p.b), p.a->Activation_(), p.b->Activation_(), enter});
  };
  // Enters first, then exits, each in creation order of the colliders: one walk along both sorted
  // lists for each.
  auto missing = [&](const std::vector<Pair>& from, const std::vector<Pair>& in, bool enter) {
    auto at = in.begin();
    for (const Pair& p : from) {
      while (at != in.end() && *at < p) ++at;
      if (at == in.end() || p < *at) report(p, enter);
    }
  };
  missing(found_, current_, true);
  missing(current_, found_, false);
  current_.swap(found_);
  found_.clear();
  continues_ = true;

  // Handlers may disable, deactivate or destroy anything, including the colliders of reports still
  // to come: each report is checked again before every call. By index and by copy, since a
  // handler may even end the scene (which clears the list).
  for (std::size_t k = 0; k < reports_.size(); ++k) {
    const Report r = reports_[k];
    if (!StillValid(r)) continue;
    Send(r, r.a->GetObject(), *r.b);
    if (!StillValid(r)) continue;
    Send(r, r.b->GetObject(), *r.a);
  }
  reports_.clear();
}

bool TriggerTracker::StillValid(const Report& r) {
  const Collider* a = r.a.Get();
  const Collider* b = r.b.Get();
  return a && b && a->IsRegistered() && b->IsRegistered() && a->Activation_() == r.activationA &&
         b->Activation_() == r.activationB;
}

void TriggerTracker::Send(const Report& r, SceneObject& to, Collider& other) {
  // By index: a handler may add components (they have not had their first frame and are skipped).
  const auto& components = to.Components();
  for (std::size_t k = 0; k < components.size(); ++k) {
    if (!StillValid(r)) return;
    Component* c = components[k].get();
    if (!c->IsAlive() || !c->IsActiveAndEnabled() || !c->Life_().firstFrameDone) continue;
    if (r.enter) {
      c->OnTriggerEnter(other);
    } else {
      c->OnTriggerExit(other);
    }
  }
}

void TriggerTracker::Forget(const Collider& c) {
  current_.erase(
      std::remove_if(current_.begin(), current_.end(), [&](const Pair& p) { return p.a == &c || p.b == &c; }),
      current_.end());
}

void TriggerTracker::Clear() {
  continues_ = false;
  current_.clear();
  found_.clear();
  sortedFound_ = 0;
  reports_.clear();
}

}  // namespace platform
