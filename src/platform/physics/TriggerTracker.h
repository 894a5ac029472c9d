#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/scene/Ref.h"

namespace platform {

class Collider;
class SceneObject;

// Internal to the physics module: the trigger overlaps of the last physics step, and the delivery of their beginnings
// and ends to the components of both colliders' objects, in the order of the colliders' creation.
class TriggerTracker {
 public:
  // One overlap: `a` is the collider made first.
  struct Pair {
    std::uint64_t first = 0;   // a's creation serial
    std::uint64_t second = 0;  // b's creation serial
    Collider* a = nullptr;
    Collider* b = nullptr;
    friend bool operator<(const Pair& x, const Pair& y) {
      return x.first != y.first ? x.first < y.first : x.second < y.second;
    }
  };

  // Room for a busy level's overlaps up front, so play never grows the lists.
  TriggerTracker() {
    current_.reserve(kReserve);
    found_.reserve(kReserve);
    merged_.reserve(kReserve);
    reports_.reserve(kReserve);
  }

  // Makes the pair of two colliders in creation order.
  static Pair MakePair(Collider& x, Collider& y);

  // This step's overlaps, filled by the broadphase pass (emptied by Commit).
  std::vector<Pair>& Found() { return found_; }
  // The overlaps found so far are in creation order (those kept from the last step): Commit sorts
  // only what comes after them.
  void FoundSortedSoFar() { sortedFound_ = found_.size(); }
  // Takes this step's overlaps as the current ones and delivers the enters, then the exits.
  void Commit();
  // The collider left the world: its overlaps end without an exit report.
  void Forget(const Collider& c);
  // Forgets every overlap (scene unload).
  void Clear();
  // True when the pair overlapped at the last step (and no Clear came since).
  bool Overlapped(const Pair& p) const { return std::binary_search(current_.begin(), current_.end(), p); }
  // True while the current overlaps are those of the last step: false after a Clear, till the next
  // Commit.
  bool Continues() const { return continues_; }
  // The overlaps of the last step, in creation order.
  const std::vector<Pair>& Current() const { return current_; }
  // Number of current overlaps.
  std::size_t OverlapCount() const { return current_.size(); }

 private:
  // A money pile of a few hundred bundles, whose trigger boxes reach over their neighbours, and the
  // vehicle among them: some thousands of overlaps (3,352 at most in six hours of the autopilot).
  static constexpr std::size_t kReserve = 4096;
  struct Report {
    Ref<Collider> a;
    Ref<Collider> b;
    std::uint32_t activationA = 0;
    std::uint32_t activationB = 0;
    bool enter = false;
  };
  static bool StillValid(const Report& r);
  static void Send(const Report& r, SceneObject& to, Collider& other);

  std::vector<Pair> current_;
  std::vector<Pair> found_;
  std::size_t sortedFound_ = 0;  // leading pairs of found_ already in order
  std::vector<Pair> merged_;
  std::vector<Report> reports_;
  bool continues_ = false;
};

}  // namespace platform
