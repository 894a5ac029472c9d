// Counts heap allocations through the global operator new of this test program, to show that a
// warmed-up tween system allocates nothing per frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenService.h"
#include "support/TestWorld.h"
#include "support/alloc/CountingAllocator.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Starts a short punch again each time the last one completes: records are recycled all the time.
class Relauncher : public Component {
 public:
  int launches = 0;
  void Launch() {
    ++launches;
    Tween::PunchScale(GetTransform(), {0.2f, 0.2f, 0.2f}, 0.1f).OnComplete(Delegate<>::Bind<&Relauncher::Launch>(this));
  }
};

// Like a text animator: a fresh sequence of per-character punches whenever the last one is done.
class Rippler : public Component {
 public:
  std::vector<Transform*> parts;
  int ripples = 0;
  void Run() {
    ++ripples;
    Sequence s = Sequence::Create();
    for (Transform* p : parts) s.Append(Tween::PunchPosition(*p, {0, 1, 0}, 0.05f, 10, 1));
    s.AppendCallback(Delegate<>::Bind<&Rippler::Count>(this)).OnComplete(Delegate<>::Bind<&Rippler::Run>(this));
  }
  void Count() { ++counted; }
  int counted = 0;
};

class Fill : public Component {
 public:
  float value = 0;
  void Set(float v) { value = v; }
};

TEST(TweenAllocationTest, TwoHundredRunningTweensAllocateNothingAfterWarmUp) {
  TestWorld tw(0.02f);
  Tween::SetCapacity(300, 20);
  std::vector<Transform*> objects;
  for (int i = 0; i < 200; ++i) objects.push_back(&tw.Create("O")->GetTransform());
  int n = 0;
  for (; n < 50; ++n) {
    Tween::Move(*objects[n], {1, 2, 3}, 0.3f + 0.01f * n).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  }
  for (; n < 70; ++n) Tween::RotateBy(*objects[n], {0, 360, 0}, 90).SetSpeedBased().SetLoops(-1);
  for (; n < 90; ++n) Tween::ShakeRotation(*objects[n], 0.4f, {0, 0, 30}).SetLoops(-1);
  for (; n < 110; ++n) Tween::Jump(*objects[n], {4, 0, 0}, 2, 2, 0.7f).SetLoops(-1, LoopType::Incremental);
  for (; n < 130; ++n) {
    Fill* f = objects[n]->GetObject().AddComponent<Fill>();
    Tween::To(Delegate<float>::Bind<&Fill::Set>(f), 0, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).SetUseUnscaledTime();
  }
  std::vector<Relauncher*> relaunchers;
  for (; n < 170; ++n) {
    relaunchers.push_back(objects[n]->GetObject().AddComponent<Relauncher>());
    relaunchers.back()->Launch();
  }
  std::vector<Rippler*> ripplers;
  for (int r = 0; r < 6; ++r, n += 5) {
    Rippler* rp = objects[n]->GetObject().AddComponent<Rippler>();
    for (int k = 0; k < 5; ++k) rp->parts.push_back(objects[n + k]);
    ripplers.push_back(rp);
    rp->Run();
  }
  ASSERT_EQ(n, 200);
  tw.StepFrames(60);  // warm-up

  testing_support::AllocationScope allocations;
  tw.StepFrames(600);
  const std::size_t allocated = allocations.Count();
  EXPECT_EQ(allocated, 0u);

  // The churn really happened.
  EXPECT_GT(relaunchers.front()->launches, 100);
  EXPECT_GT(ripplers.front()->ripples, 40);
  EXPECT_EQ(ripplers.front()->counted, ripplers.front()->ripples - 1);
  EXPECT_LE(tw.World().GetSystem<TweenService>().TweensInUse(), 300);
}

}  // namespace
