/*
 * Drives a loaded vehicle into the unloading stations and follows, frame by frame, how the load
 * turns into bricks or money bundles. Entering a station's trigger starts a task that takes one
 * portion per frame and makes one item for it; leaving ends the draining and keeps the rest of the
 * load. The brick station takes a set amount per brick, while the other two work out their amount
 * from the load at entry. The load therefore has to be set before the vehicle moves in. The last
 * test covers the pouring effect by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProductionTestKit.h"

using namespace production_test;
using testing_support::TestWorld;

namespace {

// Drives the vehicle onto `at` and records the load after each of `frames` frames.
std::vector<int> DriveInAndRecord(TestWorld& w, Level& level, const Vec3& at, int frames) {
  // The result at index i is the load after i + 1 frames, so a station that drains from the first
  // frame already shows its first portion at index 0.
  std::vector<int> loads;
  level.vehicle.MoveTo(at);
  for (int i = 0; i < frames; ++i) {
    w.StepFrames(1);
    loads.push_back(level.inventory.Collected());
  }
  return loads;
}

// Pool size stands for the number of items made: nothing in these tests switches an item off, so
// none is reused and each new one adds to the pool.
int PoolSize(const Yard& y) { return static_cast<int>(y.production->ProductPool.size()); }
int PoolSize(const Pile& p) { return static_cast<int>(p.production->MoneyPool().size()); }

TEST(BrickStation, MakesOneBrickPerFrameFromTheLoadThenSwitchesItsEffectsOff) {
  struct Case {
    int dirtNeededForBrick, load;
    std::vector<int> loads;  // after each frame from the entry on
  };
  // A remainder still gives a whole brick, so the count is the load divided by the need, rounded
  // up: 25 at 10 each gives 3 bricks, and 25 at 50 gives 1.
  const Case cases[] = {
      {10, 25, {15, 5, 0, 0}},  // the last brick takes the 5 left
      {10, 30, {20, 10, 0, 0}}, {10, 10, {0, 0}}, {10, 7, {0, 0}}, {1, 3, {2, 1, 0, 0}}, {50, 25, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dirtNeededForBrick " << c.dirtNeededForBrick << ", load " << c.load);
    Level level;
    TestWorld w;
    LevelSetup setup;
    setup.dirtNeededForBrick = c.dirtNeededForBrick;
    LoadLevel(w, level, setup);
    level.inventory.SetCollected(c.load);

    level.vehicle.MoveTo(kBrickStation);
    // The last entry of each list is the frame that finds the load empty and makes nothing, so a
    // list of four means three bricks.
    const int bricks = static_cast<int>(c.loads.size()) - 1;
    for (std::size_t i = 0; i < c.loads.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << i);
      w.StepFrames(1);
      EXPECT_EQ(level.inventory.Collected(), c.loads[i]);
      const int made = std::min(static_cast<int>(i) + 1, bricks);
      EXPECT_EQ(level.yard.Held(), made);
      EXPECT_EQ(level.sound->plays, made);
      // On while bricks are made, off at the step that finds the load empty.
      const bool on = static_cast<int>(i) < bricks;
      EXPECT_EQ(level.sucking->IsPlaying(), on);
      EXPECT_EQ(level.Sucking(), on);
      EXPECT_EQ(level.vehicle.pour->IsPlaying(), on);
    }
    EXPECT_EQ(w.World().Tasks().CountOf(level.brickStation), 0u);  // the task has ended
    // The vehicle is still in the station, so more frames must not bring another brick out of an
    // empty load.
    w.StepFrames(10);
    EXPECT_EQ(level.yard.Held(), bricks);
  }
}

TEST(BrickStation, AnEmptyLoadAtEntryShowsNothing) {
  Level level;
  TestWorld w;
  LoadLevel(w, level);
  level.vehicle.MoveTo(kBrickStation);
  w.StepFrames(3);
  EXPECT_FALSE(level.sucking->IsPlaying());
  EXPECT_FALSE(level.Sucking());
  EXPECT_FALSE(level.vehicle.pour->IsPlaying());
  EXPECT_EQ(level.yard.Held(), 0);
  EXPECT_EQ(level.sound->plays, 0);
}

TEST(BrickStation, LeavingStopsEverythingAtOnceAndComingBackGoesOnFromWhatIsLeft) {
  Level level;
  TestWorld w;
  LoadLevel(w, level);
  level.inventory.SetCollected(100);
  // The extra parentheses keep the commas of the braced list from being read as separate macro
  // arguments.
  EXPECT_EQ(DriveInAndRecord(w, level, kBrickStation, 3), (std::vector<int>{90, 80, 70}));
  ASSERT_TRUE(level.sucking->IsPlaying());

  level.vehicle.MoveTo(kParked);
  w.StepFrames(1);
  EXPECT_FALSE(level.sucking->IsPlaying());
  EXPECT_FALSE(level.Sucking());
  EXPECT_FALSE(level.vehicle.pour->IsPlaying());
  EXPECT_EQ(level.inventory.Collected(), 70);
  // A task that outlived the exit would go on taking 10 per frame and show up within these frames.
  w.StepFrames(5);
  EXPECT_EQ(level.inventory.Collected(), 70);  // the rest stays in the vehicle
  EXPECT_EQ(level.yard.Held(), 3);

  // The second visit goes on from 70, and its two bricks join the three already standing, which
  // makes five.
  EXPECT_EQ(DriveInAndRecord(w, level, kBrickStation, 2), (std::vector<int>{60, 50}));
  EXPECT_TRUE(level.sucking->IsPlaying());
  EXPECT_EQ(level.yard.Held(), 5);
}

TEST(Stations, IgnoreOtherTagsAndVehiclesWithoutAnUnloader) {
  struct Case {
    const char* name;
    Vec3 station;
    bool unloader;  // the vehicle carries one
    bool drains;
  };
  const Case cases[] = {
      {"brick station, no unloader", kBrickStation, false, false},
      {"money station, no unloader", kMoneyStation, false, false},
      // The simpler station goes by the tag alone.
      {"simple station, no unloader", kSimpleStation, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level level;
    TestWorld w;
    LevelSetup setup;
    setup.vehicleHasUnloader = c.unloader;
    LoadLevel(w, level, setup);
    level.inventory.SetCollected(20);
    level.vehicle.MoveTo(c.station);
    w.StepFrames(3);
    // Asks only whether anything was taken; the amounts per step are covered by the
    // DrainingStations tests.
    EXPECT_EQ(level.inventory.Collected() < 20, c.drains);
  }

  // Another tag drives nothing, at any station.
  Level level;
  TestWorld w;
  LoadLevel(w, level);
  level.inventory.SetCollected(20);
  level.vehicle.loaderObject->SetTag("Untagged");
  // The load is not refilled between the stations, so the single check after the loop notices a
  // portion taken at any of the three.
  for (const Vec3& at : {kBrickStation, kSimpleStation, kMoneyStation}) {
    level.vehicle.MoveTo(at);
    w.StepFrames(3);
  }
  EXPECT_EQ(level.inventory.Collected(), 20);
  EXPECT_FALSE(level.sucking->IsPlaying());
}

// The amount is the load divided by the divider in whole numbers, but at least 1, and the steps
// are the load divided by that amount, rounded up. For 251 and 100 the amount is 2: 125 steps
// leave 1 unit, and step 126 takes it.
TEST(DrainingStations, TakeAFixedAmountPerStepWorkedOutWhenTheDrainingStarts) {
  struct Case {
    int load, divider;
    int steps, perStep;
  };
  const Case cases[] = {
      {250, 100, 125, 2},   {251, 100, 126, 2},  // the last step takes the single unit left
      {150, 100, 150, 1},                        // 1.5 truncates to 1
      {50, 100, 50, 1},                          // 0.5 truncates to 0, and 0 becomes 1
      {1000, 100, 100, 10}, {199, 100, 199, 1},  // just below twice the divider: the slowest a large load gets
      {7, 1, 1, 7},
  };
  for (const bool money : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (money ? "money" : "simple brick") << " station, load " << c.load
                                      << ", divider " << c.divider);
      Level level;
      TestWorld w;
      LevelSetup setup;
      setup.moneyDivider = c.divider;
      setup.bricksDivider = c.divider;
      LoadLevel(w, level, setup);
      level.inventory.SetCollected(c.load);

      // Three frames beyond the expected steps give a station that does not stop in time the
      // chance to show it.
      const std::vector<int> loads = DriveInAndRecord(w, level, money ? kMoneyStation : kSimpleStation, c.steps + 3);
      int previous = c.load;
      int steps = 0;
      for (std::size_t i = 0; i < loads.size(); ++i) {
        // Frames without a change are not counted as steps. A pause in the middle would then put
        // the frame number ahead of the step count and fail the next check.
        if (loads[i] == previous) continue;
        ++steps;
        EXPECT_EQ(static_cast<int>(i) + 1, steps) << "one step every frame from the entry on";
        EXPECT_EQ(loads[i], std::max(0, previous - c.perStep));
        previous = loads[i];
      }
      EXPECT_EQ(steps, c.steps);
      EXPECT_EQ(level.inventory.Collected(), 0);
      if (money) {
        EXPECT_EQ(PoolSize(level.pile), c.steps);
        // The last bundle carries the full amount as well. With 251 and 100 it is worth 2,
        // although only 1 unit was left to take.
        for (const auto& bundle : level.pile.production->MoneyPool()) EXPECT_EQ(bundle->ValueMultiplayer, c.perStep);
        EXPECT_FALSE(level.moneyStation->Unloading());
      } else {
        EXPECT_EQ(PoolSize(level.simpleYard), c.steps);
        EXPECT_FALSE(level.simpleStation->Unloading());
      }
    }
  }
}

TEST(DrainingStations, LeavingHalfWayKeepsTheRestAndALaterVisitWorksOutANewAmount) {
  for (const bool money : {false, true}) {
    SCOPED_TRACE(money ? "money station" : "simple brick station");
    Level level;
    TestWorld w;
    LoadLevel(w, level);
    const Vec3 station = money ? kMoneyStation : kSimpleStation;
    auto made = [&] { return money ? PoolSize(level.pile) : PoolSize(level.simpleYard); };
    level.inventory.SetCollected(300);  // 3 per step
    // Fifty frames at 3 per step take 150 of the 300 and make 50 items.
    DriveInAndRecord(w, level, station, 50);
    EXPECT_EQ(level.inventory.Collected(), 150);
    EXPECT_EQ(made(), 50);

    level.vehicle.MoveTo(kParked);
    w.StepFrames(1);  // the exit; the simpler station's task ends at its next step, making nothing
    EXPECT_EQ(level.inventory.Collected(), 150);
    w.StepFrames(5);
    EXPECT_EQ(level.inventory.Collected(), 150);
    EXPECT_EQ(made(), 50);

    // 150 ÷ 100 gives 1 per step now.
    EXPECT_EQ(DriveInAndRecord(w, level, station, 3), (std::vector<int>{149, 148, 147}));
    EXPECT_EQ(made(), 53);
  }
}

TEST(DrainingStations, ASimpleStationEnteredEmptyWaitsForTheVehicleToLeave) {
  Level level;
  TestWorld w;
  LoadLevel(w, level);
  level.vehicle.MoveTo(kSimpleStation);
  w.StepFrames(2);
  // The flag stays raised although nothing is being drained. It blocks a new task until the exit
  // lowers it, so a load that appears while the vehicle stands there is left alone.
  EXPECT_TRUE(level.simpleStation->Unloading());  // the empty task left it raised
  level.inventory.SetCollected(5);
  w.StepFrames(3);
  EXPECT_EQ(level.inventory.Collected(), 5);  // no new task while the vehicle stays

  level.vehicle.MoveTo(kParked);
  w.StepFrames(1);
  EXPECT_FALSE(level.simpleStation->Unloading());
  // Five divided by the default divider gives 0, which is raised to 1, so the load goes down one
  // unit per frame.
  EXPECT_EQ(DriveInAndRecord(w, level, kSimpleStation, 5), (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST(DrainingStations, LeavingAndComingBackWithinOneFrameDrainsOnlyOnce) {
  // Several physics steps can fall into one long frame: the exit and the next entry then come
  // before the earlier task's next step.
  Level level;
  TestWorld w;
  LoadLevel(w, level);
  level.inventory.SetCollected(500);  // 5 per step
  DriveInAndRecord(w, level, kSimpleStation, 2);
  ASSERT_EQ(level.inventory.Collected(), 490);
  platform::Collider& vehicle = *level.vehicle.loader;
  // The handlers are called directly, with no frame in between, so the first task has had no
  // chance to notice the exit before the second one starts.
  level.simpleStation->OnTriggerExit(vehicle);
  level.simpleStation->OnTriggerEnter(vehicle);  // a fresh task: 490 ÷ 100 gives 4
  // The first step of a task runs inside the entry call: 490 - 4 = 486 before any frame has
  // passed.
  EXPECT_EQ(level.inventory.Collected(), 486);
  w.StepFrames(3);
  // Three steps of 4 take 12 from 486. If the earlier task were still running, its 5 per step
  // would come off as well.
  EXPECT_EQ(level.inventory.Collected(), 474);
  EXPECT_EQ(w.World().Tasks().CountOf(level.simpleStation), 1u);
}

TEST(Unloader, PoursInTheCurrentLayerColourAndKeepsItWhileRunning) {
  Level level;
  TestWorld w;
  LevelSetup setup;
  // Red is half transparent, so a colour passed on without its alpha would not compare equal.
  const Color red{1, 0, 0, 0.5f}, blue{0, 0, 1, 1};
  setup.layerColors = {red};
  LoadLevel(w, level, setup);
  game::Unloader& unloader = *level.vehicle.unloader;
  platform::ParticleSystem& pour = *level.vehicle.pour;

  unloader.Unload(true);
  EXPECT_TRUE(pour.IsPlaying());
  EXPECT_EQ(pour.StartColor(), red);  // alpha included

  // The layer colour is read only when pouring goes from off to on. Changing it here shows up
  // after the next stop and start, not during the pour.
  SetField(*level.manager, "layersColors", std::vector<Color>{blue});
  unloader.Unload(true);
  EXPECT_EQ(pour.StartColor(), red);  // already playing: nothing changes

  unloader.Unload(false);
  EXPECT_FALSE(pour.IsPlaying());
  unloader.Unload(false);
  EXPECT_FALSE(pour.IsPlaying());
  unloader.Unload(true);
  EXPECT_EQ(pour.StartColor(), blue);
}

}  // namespace
