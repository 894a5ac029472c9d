/*
 * Owns the frame of a generator coroutine: begin runs it to its first point, and destruction or
 * move assignment frees it.
 */
#include "game/collection/PointSequence.h"

namespace game {

PointSequence& PointSequence::operator=(PointSequence&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    // Emptying the source leaves the frame one owner, so it is destroyed once.
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

PointSequence::~PointSequence() {
  if (handle_) handle_.destroy();
}

PointSequence::iterator PointSequence::begin() {
  if (handle_ && !handle_.done()) handle_.resume();
  return iterator(handle_);
}

}  // namespace game
