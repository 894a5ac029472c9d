#include <gtest/gtest.h>

#include "support/alloc/CountingAllocator.h"

using testing_support::AllocationScope;
#include "ProductionTestKit.h"

using namespace production_test;
using testing_support::TestWorld;

namespace {

// One visit of each station with a load, the yard emptied as the vehicle's pickup and the bridge
// would (collected, then switched off), and the pile emptied by the worker: 6 + 12 bricks and 125
// bundles.
void Round(TestWorld& w, Level& level) {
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
  Round(w, level);
  Round(w, level);
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(level.inventory.Money(), 75000);
  EXPECT_EQ(level.yard.production->ProductPool.size(), bricks);
  EXPECT_EQ(level.pile.production->MoneyPool().size(), bundles);
}

// Sells `load` at the money station, then the worker picks up every bundle; returns the bundles.
int SellAndCollect(TestWorld& w, Level& level, int load) {
  level.inventory.SetCollected(load);
  level.vehicle.MoveTo(kMoneyStation);
  w.StepFrames(load + 5);  // one bundle a frame at most
  level.vehicle.MoveTo(kParked);
  w.Simulate(1.2f);
  int bundles = 0;
  for (const game::MoneyPlace& place : level.pile.production->MoneyPlaces()) {
    game::Money* bundle = place.Populated.Get();
    if (!bundle) continue;
    level.worker->GetTransform().SetPosition(bundle->GetTransform().Position());
    w.StepFrames(1);
    ++bundles;
  }
  level.worker->GetTransform().SetPosition(kWorkerParked);
  w.StepFrames(2);
  return bundles;
}

TEST(FramePathAllocation, APileMadeAheadSellsMoreBundlesThanEverBeforeWithoutAllocating) {
  Level level;
  TestWorld w;
  LevelSetup setup;
  setup.pile.offset = {1, 1, 2};  // the worker touches one bundle at a time
  setup.pile.prewarm = 150;
  LoadLevel(w, level, setup);
  const auto& pool = level.pile.production->MoneyPool();
  ASSERT_EQ(pool.size(), 150u);
  for (const auto& bundle : pool) EXPECT_FALSE(bundle->GetObject().ActiveSelf());
  EXPECT_TRUE(level.pile.production->MoneyPlaces().empty());  // places still come one at a time
  // A first sale of 60: the station's task, the tweens and the overlaps of a stream of bundles
  // come to be here.
  ASSERT_EQ(SellAndCollect(w, level, 60), 60);

  AllocationScope scope;
  EXPECT_EQ(SellAndCollect(w, level, 250), 125);  // 125 bundles out at once: more than ever before
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(pool.size(), 150u);
  EXPECT_EQ(level.inventory.Money(), 6000 + 25000);
}

TEST(FramePathAllocation, TheCounterSeesAllocations) {
  AllocationScope scope;
  void* p = ::operator new(16);  // a plain call: the compiler may not drop it like a new-expression
  ::operator delete(p);
  EXPECT_EQ(scope.Count(), 1u);
}

}  // namespace
