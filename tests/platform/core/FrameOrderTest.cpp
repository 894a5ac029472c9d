#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FrameSystem.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/tasks/FrameTask.h"
#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

std::vector<std::string> gLog;

// A service at a given place within each step, logging every hook as "<name>.<hook>".
template <int Order>
class LogService : public FrameSystem {
 public:
  int StepOrder() const override { return Order; }
  void OnInput() override { Log("input"); }
  void OnPhysicsStep(float) override { Log("physics"); }
  void OnTweens() override { Log("tweens"); }
  void OnLateFrame() override { Log("late"); }
  void OnDraw() override { Log("draw"); }

 private:
  static void Log(const char* hook) { gLog.push_back("s" + std::to_string(Order) + "." + hook); }
};

FrameTask NextFrameThenEnd(EndOfFrame& end) {
  co_await NextFrame{};
  gLog.push_back("task.due");
  co_await end;
  gLog.push_back("task.endOfFrame");
}

class FrameLogComponent : public Component {
 public:
  static void Describe(TypeBuilder<FrameLogComponent>& t) { (void)t; }
  void OnFirstFrame() override {
    gLog.push_back("c.first");
    StartTask(NextFrameThenEnd(end_));
  }
  void OnPhysicsStep() override { gLog.push_back("c.physics"); }
  void OnFrame() override { gLog.push_back("c.frame"); }

 private:
  EndOfFrame end_;
};

// The frame's numbered steps with the services in their step order, whatever order they were
// made in: one fixed step per frame (frame time = physics step).
TEST(FrameOrderTest, ServicesRunInStepOrderAtTheirPlacesInTheFrame) {
  Register<FrameLogComponent>();
  TestWorld tw(0.02f);
  tw.World().GetSystem<LogService<100>>();
  tw.World().GetSystem<LogService<-100>>();
  tw.World().GetSystem<LogService<0>>();
  tw.Create("O")->AddComponent<FrameLogComponent>();
  gLog.clear();
  tw.StepFrames(2);
  const std::vector<std::string> expected = {
      // first frame
      "s-100.input", "s0.input", "s100.input", "c.first", "c.physics", "s-100.physics", "s0.physics", "s100.physics",
      "c.frame", "s-100.tweens", "s0.tweens", "s100.tweens", "s-100.late", "s0.late", "s100.late", "s-100.draw",
      "s0.draw", "s100.draw",
      // second frame: the task's step after the frames, its end-of-frame wait after drawing
      "s-100.input", "s0.input", "s100.input", "c.physics", "s-100.physics", "s0.physics", "s100.physics", "c.frame",
      "task.due", "s-100.tweens", "s0.tweens", "s100.tweens", "s-100.late", "s0.late", "s100.late", "s-100.draw",
      "s0.draw", "s100.draw", "task.endOfFrame"};
  EXPECT_EQ(gLog, expected);
}

}  // namespace
