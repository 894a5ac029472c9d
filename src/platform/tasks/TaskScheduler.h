#pragma once
#include <vector>

#include "platform/tasks/FrameTask.h"

namespace platform {

// Runs the frame tasks of a world: resumes them when their waits are over, in the order they started.
class TaskScheduler {
 public:
  TaskScheduler();
  ~TaskScheduler();
  // Takes a task for a component and runs it to its first wait.
  void Start(Component* owner, FrameTask task);
  // Ends every task of a component (at once if suspended; after its step if running).
  void StopAll(const Component* owner);
  // Resumes tasks whose next-frame or timed wait is over.
  void RunDue();
  // Resumes tasks waiting for the end of the frame.
  void RunEndOfFrame();
  // Number of live tasks.
  std::size_t Count() const;
  // Number of live tasks of a component.
  std::size_t CountOf(const Component* owner) const;
  // Ends every task.
  void Clear();

 private:
  void Resume(FrameTask::Handle h);
  void Sweep();
  std::vector<FrameTask::Handle> tasks_;
  int depth_ = 0;
};

}  // namespace platform
