#include "platform/tasks/FrameTask.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "platform/time/Time.h"

namespace platform {
namespace {

// Free lists per 64-byte size class; coroutine frames are few and small. A class grows a block
// of frames at a time, and its free list has room for every frame it ever made, so a busy moment
// (a whole layer's chunks flying at once) allocates only when it passes the class's block.
struct FramePool {
  static constexpr std::size_t kClass = 64;
  static constexpr std::size_t kClasses = 32;
  static constexpr std::size_t kBlockFrames = 256;
  std::vector<void*> free[kClasses];
  std::size_t made[kClasses] = {};

  static std::size_t ClassOf(std::size_t size) { return (size + kClass - 1) / kClass; }
  void Grow(std::size_t c) {
    auto* block = static_cast<char*>(std::malloc(kBlockFrames * c * kClass));  // never freed: frames live for the run
    if (!block) throw std::bad_alloc();
    made[c] += kBlockFrames;
    free[c].reserve(made[c]);
    for (std::size_t i = kBlockFrames; i-- > 0;) free[c].push_back(block + i * c * kClass);
  }
  void* Get(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
      void* p = std::malloc(size);
      if (!p) throw std::bad_alloc();
      return p;
    }
    if (free[c].empty()) Grow(c);
    void* p = free[c].back();
    free[c].pop_back();
    return p;
  }
  void Put(void* p, std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c < kClasses) {
      free[c].push_back(p);
    } else {
      std::free(p);
    }
  }
};

FramePool& Pool() {
  static FramePool* pool = new FramePool;  // never freed: tasks may end during static teardown
  return *pool;
}

}  // namespace

void* FrameTask::promise_type::operator new(std::size_t size) { return Pool().Get(size); }
void FrameTask::promise_type::operator delete(void* p, std::size_t size) { Pool().Put(p, size); }

void NextFrame::await_suspend(FrameTask::Handle h) const noexcept {
  h.promise().wait = TaskWait::NextFrame;
  h.promise().suspendedFrame = Time::FrameCount();
}

void EndOfFrame::await_suspend(FrameTask::Handle h) const noexcept {
  h.promise().wait = TaskWait::EndOfFrame;
  h.promise().laterFrameOnly = false;
  h.promise().suspendedFrame = Time::FrameCount();
}

void EndOfLaterFrame::await_suspend(FrameTask::Handle h) const noexcept {
  h.promise().wait = TaskWait::EndOfFrame;
  h.promise().laterFrameOnly = true;
  h.promise().suspendedFrame = Time::FrameCount();
}

void TimedWait::await_suspend(FrameTask::Handle h) const noexcept {
  h.promise().wait = TaskWait::Timed;
  h.promise().resumeAt = Time::CurrentTime() + seconds_;
  h.promise().suspendedFrame = Time::FrameCount();
}

}  // namespace platform
