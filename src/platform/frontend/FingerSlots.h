#pragma once
#include <cstdint>

namespace platform {

// The small finger numbers a front end hands the game: each finger the device names keeps one
// slot from its touch's start to its end, the lowest free one when it goes down.
class FingerSlots {
 public:
  static constexpr int kCount = 10;

  // The finger's slot; with `claim` a new finger takes the lowest free one. -1 when all slots are
  // taken, or for a finger not seen going down.
  int Slot(std::int64_t id, bool claim) {
    for (int i = 0; i < kCount; ++i) {
      if (ids_[i] == id) return i;
    }
    if (!claim) return -1;
    for (int i = 0; i < kCount; ++i) {
      if (ids_[i] == kNone) {
        ids_[i] = id;
        return i;
      }
    }
    return -1;
  }
  // The finger of `slot` lifted: the slot is free again.
  void Release(int slot) {
    if (slot >= 0 && slot < kCount) ids_[slot] = kNone;
  }

 private:
  static constexpr std::int64_t kNone = -1;
  std::int64_t ids_[kCount] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
};

}  // namespace platform
