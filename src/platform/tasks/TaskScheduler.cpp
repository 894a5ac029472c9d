#include "platform/tasks/TaskScheduler.h"

#include <algorithm>

#include "platform/time/Time.h"

namespace platform {

// Room for a busy level's tasks up front (every chunk of a layer flying at once), so play never grows the list.
TaskScheduler::TaskScheduler() { tasks_.reserve(1024); }

TaskScheduler::~TaskScheduler() { Clear(); }

void TaskScheduler::Start(Component* owner, FrameTask task) {
  FrameTask::Handle h = task.Release();
  if (!h) return;
  h.promise().owner = owner;
  tasks_.push_back(h);
  Resume(h);
  Sweep();
}

void TaskScheduler::Resume(FrameTask::Handle h) {
  auto& p = h.promise();
  p.wait = TaskWait::None;
  p.running = true;
  ++depth_;
  h.resume();
  --depth_;
  p.running = false;
  if (h.done()) p.stopped = true;
}

void TaskScheduler::StopAll(const Component* owner) {
  if (tasks_.empty()) return;  // a level's thousands of pieces switching off, with no task running
  for (FrameTask::Handle h : tasks_) {
    if (h.promise().owner == owner) h.promise().stopped = true;
  }
  Sweep();
}

void TaskScheduler::RunDue() {
  const std::int64_t frame = Time::FrameCount();
  const double now = Time::CurrentTime();
  // Tasks started during this pass wait for the next one: walk the list as it was.
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    FrameTask::Handle h = tasks_[i];
    auto& p = h.promise();
    if (p.stopped || p.running || p.suspendedFrame >= frame) continue;
    if (p.wait == TaskWait::NextFrame || (p.wait == TaskWait::Timed && now >= p.resumeAt)) Resume(h);
  }
  Sweep();
}

void TaskScheduler::RunEndOfFrame() {
  const std::int64_t frame = Time::FrameCount();
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    FrameTask::Handle h = tasks_[i];
    auto& p = h.promise();
    if (p.stopped || p.running || p.wait != TaskWait::EndOfFrame) continue;
    if (p.laterFrameOnly && p.suspendedFrame >= frame) continue;
    Resume(h);
  }
  Sweep();
}

void TaskScheduler::Sweep() {
  if (depth_ > 0) return;  // never destroy a coroutine while tasks are being resumed
  auto keep = std::remove_if(tasks_.begin(), tasks_.end(), [](FrameTask::Handle h) {
    if (!h.promise().stopped) return false;
    h.destroy();
    return true;
  });
  tasks_.erase(keep, tasks_.end());
}

std::size_t TaskScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](FrameTask::Handle h) { return !h.promise().stopped; }));
}

std::size_t TaskScheduler::CountOf(const Component* owner) const {
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [owner](FrameTask::Handle h) {
    return !h.promise().stopped && h.promise().owner == owner;
  }));
}

void TaskScheduler::Clear() {
  for (FrameTask::Handle h : tasks_) h.promise().stopped = true;
  const int d = depth_;
  depth_ = 0;
  Sweep();
  depth_ = d;
}

}  // namespace platform
