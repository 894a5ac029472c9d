#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace platform {

// Engine side: a pool of tween or sequence records in fixed blocks, so a record never moves while
// callbacks create more. It preallocates its capacity; when that runs out it doubles, with one
// warning for the pool's whole life.
template <class T>
class TweenPool {
 public:
  // Records per block.
  static constexpr std::uint32_t kBlock = 128;

  // `what` names the records in the warning ("tweens").
  explicit TweenPool(const char* what) : what_(what) {}

  // Grows to at least `capacity` records (never shrinks).
  void Reserve(std::uint32_t capacity) {
    if (capacity <= capacity_) return;
    while (static_cast<std::uint32_t>(blocks_.size()) * kBlock < capacity) {
      blocks_.emplace_back();
      blocks_.back().reset(new T[kBlock]);
    }
    free_.reserve(capacity);
    for (std::uint32_t i = capacity; i > capacity_; --i) free_.push_back(i - 1);  // lowest index on top
    capacity_ = capacity;
  }
  // Records held, in use or free.
  std::uint32_t Capacity() const { return capacity_; }
  // Records taken and not given back.
  std::uint32_t InUse() const { return capacity_ - static_cast<std::uint32_t>(free_.size()); }
  // True once the pool has had to grow past its capacity.
  bool HasOverflowed() const { return warned_; }

  // A free record's index, growing the pool when it is full.
  std::uint32_t Take() {
    if (free_.empty()) {
      const std::uint32_t grown = capacity_ < kBlock / 2 ? kBlock : capacity_ * 2;
      if (!warned_) {
        warned_ = true;
        Log::Warning(std::string("tween system: more than ") + std::to_string(capacity_) + " " + what_ +
                     " at once; growing to " + std::to_string(grown) + " (raise the capacity)");
      }
      Reserve(grown);
    }
    const std::uint32_t i = free_.back();
    free_.pop_back();
    return i;
  }
  // Returns a record to the pool (the caller has cleared it).
  void Give(std::uint32_t index) { free_.push_back(index); }

  // The record at index i (below the capacity).
  T& operator[](std::uint32_t i) { return blocks_[i / kBlock][i % kBlock]; }
  const T& operator[](std::uint32_t i) const { return blocks_[i / kBlock][i % kBlock]; }

 private:
  const char* what_;
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::vector<std::uint32_t> free_;
  std::uint32_t capacity_ = 0;
  bool warned_ = false;
};

}  // namespace platform
