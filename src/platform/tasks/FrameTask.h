#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

class Component;

// How a suspended frame task waits.
enum class TaskWait : std::uint8_t { None, NextFrame, Timed, EndOfFrame };

// A routine that runs in steps across frames: a C++ coroutine returning FrameTask. Start it with
// Component::StartTask, which runs it to its first wait; it ends with its component.
class FrameTask {
 public:
  struct promise_type {
    FrameTask get_return_object() { return FrameTask(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    // Task frames come from a pool, so starting tasks allocates nothing after warm-up.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    Component* owner = nullptr;
    TaskWait wait = TaskWait::None;
    double resumeAt = 0;  // scaled time, for timed waits
    std::int64_t suspendedFrame = 0;
    bool stopped = false;
    bool running = false;
    bool laterFrameOnly = false;  // an end-of-frame wait that skips the frame it was asked in
  };
  using Handle = std::coroutine_handle<promise_type>;

  FrameTask() = default;
  FrameTask(FrameTask&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  FrameTask& operator=(FrameTask&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  FrameTask(const FrameTask&) = delete;
  ~FrameTask() {
    if (handle_) handle_.destroy();
  }

  // Engine side: hands the coroutine to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit FrameTask(Handle h) : handle_(h) {}
  Handle handle_;
};

// Waits until the next frame's task step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits until the end of a frame after the one it is asked in: one step per frame, wherever in the
// frame the step was made (a step made before this frame's end must not get a second one in it).
struct EndOfLaterFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits until the end of the current frame (after tweens and drawing). Make one per component and
// reuse it.
class EndOfFrame {
 public:
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle h) const noexcept;
  void await_resume() const noexcept {}
  // The same wait, skipping the frame it is asked in.
  EndOfLaterFrame AfterThisFrame() const noexcept { return {}; }
};

// Waits a number of seconds of scaled time (at least until the next frame). Shareable: one object
// serves every task that waits the same duration.
class TimedWait {
 public:
  explicit TimedWait(float seconds) : seconds_(seconds) {}
  float Seconds() const { return seconds_; }
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle h) const noexcept;
  void await_resume() const noexcept {}

 private:
  float seconds_;
};

}  // namespace platform
