// Frame tasks of a busy moment (a layer's chunks all flying at once) take their frames from the
// pool without a heap allocation, more of them at once than ever before included.
#include <gtest/gtest.h>

#include "platform/scene/Component.h"
#include "platform/tasks/FrameTask.h"
#include "support/TestWorld.h"
#include "support/alloc/CountingAllocator.h"

namespace {

class Owner : public platform::Component {};

platform::FrameTask TwoFrames() {
  co_await platform::NextFrame{};
  co_await platform::NextFrame{};
}

TEST(FrameTaskPoolTest, ABurstOfTasksAllocatesNothingAfterTheFirstTask) {
  testing_support::TestWorld world;
  auto* owner = world.Create("Owner")->AddComponent<Owner>();
  owner->StartTask(TwoFrames());
  world.StepFrames(3);
  ASSERT_EQ(world.World().Tasks().Count(), 0u);

  const testing_support::AllocationScope scope;
  for (int i = 0; i < 200; ++i) owner->StartTask(TwoFrames());
  EXPECT_EQ(world.World().Tasks().Count(), 200u);
  world.StepFrames(3);
  EXPECT_EQ(world.World().Tasks().Count(), 0u);
  EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
