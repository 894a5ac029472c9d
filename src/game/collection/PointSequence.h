#pragma once
#include <coroutine>
#include <exception>
#include <iterator>
#include <utility>

#include "platform/math/Math.h"

namespace game {

// A lazily produced sequence of points: a generator function that yields one point per step, walked once
// with a range-for. Each point is made only when the loop asks for it.
class PointSequence {
 public:
  struct promise_type {
    platform::Vec3 current{0, 0, 0};

    PointSequence get_return_object() { return PointSequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(const platform::Vec3& point) noexcept {
      current = point;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  class iterator {
   public:
    using value_type = platform::Vec3;
    using difference_type = std::ptrdiff_t;

    iterator() = default;
    explicit iterator(Handle h) : handle_(h) {}
    const platform::Vec3& operator*() const { return handle_.promise().current; }
    iterator& operator++() {
      handle_.resume();
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return !handle_ || handle_.done(); }

   private:
    Handle handle_;
  };

  PointSequence(PointSequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  PointSequence& operator=(PointSequence&& o) noexcept;
  PointSequence(const PointSequence&) = delete;
  PointSequence& operator=(const PointSequence&) = delete;
  ~PointSequence();

  // Runs to the first point (the sequence can be walked once).
  iterator begin();
  std::default_sentinel_t end() const { return {}; }

 private:
  explicit PointSequence(Handle h) : handle_(h) {}
  Handle handle_;
};

}  // namespace game
