#include <gtest/gtest.h>

#include "support/alloc/CountingAllocator.h"

using testing_support::AllocationScope;
#include "ProductionTestKit.h"

using namespace production_test;
using testing_support::TestWorld;

namespace {

// One visit of each station with a load, the yard emptied as the vehicle's pickup and the bridge
// would (collected, then switched off), and the pile emptied by the worker. Returns the number of
// goods made: 6 + 12 bricks and 125 bundles.
int Round(TestWorld& w, Level& level) {
  level.inventory.SetCollected(60);
  level.vehicle.MoveTo(kBrickStation);
  w.StepFrames(8);
  level.vehicle.MoveTo(kSimpleStation);
  level.inventory.SetCollected(12);
  w.StepFrames(14);
  level.vehicle.MoveTo(kMoneyStation);
  level.inventory.SetCollected(250);
  w.StepFrames(130);
  level.vehicle.MoveTo(kParked);
  w.Simulate(1.2f);

  for (Yard* yard : {&level.yard, &level.simpleYard}) {
    for (const game::ProductPlace& place : yard->production->ProductPlaces) {
      if (game::Product* brick = place.Populated.Get()) {
        brick->Collect();
        brick->GetObject().SetActive(false);
      }
    }
  }
  for (const game::MoneyPlace& place : level.pile.production->MoneyPlaces()) {
    game::Money* bundle = place.Populated.Get();
    if (!bundle) continue;
    level.worker->GetTransform().SetPosition(bundle->GetTransform().Position());
    w.StepFrames(1);
  }
  level.worker->GetTransform().SetPosition(kWorkerParked);
  w.StepFrames(2);
  return 6 + 12 + 125;
}

TEST(FramePathAllocation, StationsYardsAndPilesAllocateNothingOnceTheirPoolsAreWarm) {
  Level level;
  TestWorld w;
  LevelSetup setup;
  setup.pile.offset = {1, 1, 2};  // the worker touches one bundle at a time
  LoadLevel(w, level, setup);
  Round(w, level);  // warm-up: the pools, places, tween records and overlap lists grow here
  const std::size_t bricks = level.yard.production->ProductPool.size();
  const std::size_t bundles = level.pile.production->MoneyPool().size();
  ASSERT_EQ(level.inventory.Money(), 25000);

  AllocationScope scope;
  const int reused = Round(w, level) + Round(w, level);
  // Switching a pooled good back on costs the world's activation one sort buffer (its
  // execution-order sort of the good's components); beyond that nothing may allocate. Tighten to 0
  // once activation sorts in place.
  EXPECT_LE(scope.Count(), static_cast<std::size_t>(reused));
  EXPECT_EQ(level.inventory.Money(), 75000);
  EXPECT_EQ(level.yard.production->ProductPool.size(), bricks);
  EXPECT_EQ(level.pile.production->MoneyPool().size(), bundles);
}

TEST(FramePathAllocation, TheCounterSeesAllocations) {
  AllocationScope scope;
  void* p = ::operator new(16);  // a plain call: the compiler may not drop it like a new-expression
  ::operator delete(p);
  EXPECT_EQ(scope.Count(), 1u);
}

}  // namespace
