/*
 * Plays the money pile inside a whole loaded level: bundles come out through the money station or
 * a direct ProduceMoney, travel along the line to their places, and are picked up by standing the
 * worker on them. Each test steps frames until the bundles are where it needs them, then compares
 * the inventory's money with the places and the pool. Collected bundles stay in the pool switched
 * off, so the active state tells which are still out, while the pool's size tells how many were
 * ever made. The worker is parked again after collecting so that no contact carries over into the
 * next production.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "ProductionTestKit.h"
#include "platform/math/Math.h"

using namespace production_test;
using testing_support::TestWorld;

namespace {

void ExpectNear(const Vec3& got, const Vec3& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// Bundles one unit apart on every axis, so the worker touches one at a time.
LevelSetup SpacedPile() {
  LevelSetup setup;
  // The worker's sphere of 0.3 and a bundle's of 0.2 meet at a distance of 0.5, which is just the
  // default layer spacing. A layer spacing of 1 keeps the bundles above and below out of reach.
  setup.pile.offset = {1, 1, 2};
  return setup;
}

// Walks the worker onto each active bundle in turn; returns how many it collected.
int CollectAll(TestWorld& w, Level& level) {
  int collected = 0;
  for (const auto& pooled : level.pile.production->MoneyPool()) {
    game::Money* bundle = pooled.Get();
    // Bundles collected earlier are still in the pool, switched off; walking to them would collect
    // nothing.
    if (!bundle || !bundle->GetObject().ActiveSelf()) continue;
    level.worker->GetTransform().SetPosition(bundle->GetTransform().Position());
    w.StepFrames(1);
    // Counted only after the physics step, so a bundle that ignored the worker is not counted. One
    // picked up together with its neighbour would be skipped on its own turn and missing from the
    // total, hence the spaced pile wherever several are out.
    collected += bundle->GetObject().ActiveSelf() ? 0 : 1;
  }
  level.worker->GetTransform().SetPosition(kWorkerParked);
  w.StepFrames(1);
  return collected;
}

TEST(MoneyPile, TheMoneyStationsBundlesAddUpToTheLoadTimesTheBaseValue) {
  struct Case {
    int load;
    int bundles;
    int money;
  };
  // The default divider of 100 gives both loads a multiplier of 2, so a bundle is worth 2 * 100 =
  // 200: 125 * 200 = 25000 and 126 * 200 = 25200.
  const Case cases[] = {
      {250, 125, 25000}, {251, 126, 25200},  // the last bundle comes from the single unit left, at the full multiplier
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "load " << c.load);
    Level level;
    TestWorld w;
    LoadLevel(w, level, SpacedPile());
    auto* listener = w.Create("Listener")->AddComponent<MoneyListener>();
    listener->Listen(level.inventory);
    level.inventory.SetCollected(c.load);
    level.vehicle.MoveTo(kMoneyStation);
    w.StepFrames(c.bundles + 2);
    EXPECT_EQ(level.inventory.Collected(), 0);
    level.vehicle.MoveTo(kParked);
    // The way takes 1 s from start to place, so 1.2 s brings even the last bundle to rest.
    // Collecting sooner would find bundles close together on the line.
    w.Simulate(1.2f);  // all at rest

    const auto& pool = level.pile.production->MoneyPool();
    ASSERT_EQ(static_cast<int>(pool.size()), c.bundles);
    EXPECT_EQ(level.pile.Held(), c.bundles);
    for (const auto& bundle : pool) EXPECT_EQ(bundle->ValueMultiplayer, 2);

    EXPECT_EQ(CollectAll(w, level), c.bundles);
    EXPECT_EQ(level.inventory.Money(), c.money);
    EXPECT_EQ(listener->heard, c.bundles);  // one MoneyChanged per bundle
    EXPECT_EQ(level.pile.Held(), 0);
  }
}

TEST(MoneyPile, ABundleIsWorthItsBaseValueTimesItsMultiplier) {
  struct Case {
    int baseValue, multiplayer;
    int money;
  };
  const int top = std::numeric_limits<int>::max();
  // The last product is 10000000000, far beyond the 2147483647 of a 32-bit int.
  const Case cases[] = {
      {100, 1, 100},  // the defaults
      {100, 3, 300},
      {25, 4, 100},
      {100000, 100000, top},  // held at the top instead of wrapping round to a loss
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.baseValue << " x " << c.multiplayer);
    Level level;
    TestWorld w;
    LoadLevel(w, level);
    auto* listener = w.Create("Listener")->AddComponent<MoneyListener>();
    listener->Listen(level.inventory);
    level.pile.production->ProduceMoney(c.multiplayer);
    game::Money* bundle = level.pile.At(0);
    // Set after production on purpose: the value is worked out when the bundle is collected, not
    // when it comes out.
    bundle->BaseValue = c.baseValue;
    w.Simulate(1.2f);
    EXPECT_EQ(CollectAll(w, level), 1);
    EXPECT_EQ(level.inventory.Money(), c.money);
    EXPECT_EQ(listener->heard, 1);
  }
}

TEST(MoneyPile, OnlyThePlayerCollectsAndTheFreedPlaceIsTakenNext) {
  Level level;
  TestWorld w;
  LoadLevel(w, level, SpacedPile());
  game::MoneyProduction& pile = *level.pile.production;
  for (int i = 0; i < 6; ++i) pile.ProduceMoney(1);
  w.Simulate(1.2f);
  game::Money* two = level.pile.At(2);
  const Vec3 at = two->GetTransform().Position();

  // Both are put right on the bundle for two physics steps, so the contact is real and only their
  // being someone other than the player keeps the bundle in place.
  for (platform::SceneObject* other : {level.collector, level.vehicle.root}) {
    other->GetTransform().SetPosition(at);
    w.StepFrames(2);
    other->GetTransform().SetPosition(kParked + Vec3(0, 0, -20));
    w.StepFrames(1);
  }
  EXPECT_EQ(level.pile.At(2), two);
  EXPECT_TRUE(two->GetObject().ActiveSelf());
  EXPECT_EQ(level.inventory.Money(), 0);
  const SoundProbe* sound = two->GetComponent<SoundProbe>();
  EXPECT_EQ(sound->plays, 0);

  level.worker->GetTransform().SetPosition(at);
  w.StepFrames(1);
  EXPECT_EQ(sound->plays, 1) << "collecting sounds, once";
  EXPECT_FALSE(two->GetObject().ActiveSelf());
  EXPECT_EQ(level.pile.At(2), nullptr);
  EXPECT_EQ(level.inventory.Money(), 100);
  level.worker->GetTransform().SetPosition(kWorkerParked);
  w.StepFrames(1);

  // Five of the six places are held, so this bundle must go to place 2; a seventh place or pooled
  // bundle would mean the freed ones were passed over.
  pile.ProduceMoney(4);
  EXPECT_EQ(level.pile.At(2), two);  // the freed place, and the switched-off bundle
  EXPECT_EQ(pile.MoneyPlaces().size(), 6u);
  EXPECT_EQ(pile.MoneyPool().size(), 6u);
  EXPECT_EQ(two->ValueMultiplayer, 4);  // the latest production's multiplier
  EXPECT_TRUE(two->GetObject().ActiveSelf());
}

TEST(MoneyPile, BundlesTurnWithThePileAndEaseOutOnTheirWay) {
  Level level;
  TestWorld w;
  LoadLevel(w, level);
  level.pile.production->ProduceMoney(1);
  game::Money* bundle = level.pile.At(0);
  const Vec3 start = level.pile.start->GetTransform().Position();
  const Vec3 lineEnd = level.pile.lineEnd->GetTransform().Position();
  EXPECT_TRUE(platform::math::NearlyEqual(bundle->GetTransform().Rotation() * Vec3(0, 0, 1),
                                          level.pile.object->GetTransform().Forward()));
  w.StepFrames(12);  // about half of the first leg: out-quad is well past half-way
  const float share = glm::length(bundle->GetTransform().Position() - start) / glm::length(lineEnd - start);
  // The first leg is half of the 1 s, or 25 frames. After 12 of them out-quad gives 1 - (1 -
  // 0.48)^2 = 0.73, while a linear ease would give 0.48 and fail.
  EXPECT_GT(share, 0.7f);
  w.StepFrames(13);
  ExpectNear(bundle->GetTransform().Position(), lineEnd);
  w.StepFrames(25);
  ExpectNear(bundle->GetTransform().Position(), level.pile.production->MoneyPlaces()[0].Position);
}

TEST(MoneyPile, ABundleCollectedOnItsWayStopsThereAndTravelsOnlyItsNewWayWhenReused) {
  Level level;
  TestWorld w;
  LevelSetup setup;
  setup.pile.lineEnd = {-2, 0, 0};
  setup.pile.start = {-6, 0, 0};
  setup.pile.centerOffset = {0, 0, 3};  // place 0 lies off the line
  LoadLevel(w, level, setup);
  game::MoneyProduction& pile = *level.pile.production;
  pile.ProduceMoney(1);
  game::Money* bundle = level.pile.At(0);
  w.StepFrames(20);  // most of the way along the line

  // The bundle is still moving, but near the end of the ease it covers only about 4 * (0.974 -
  // 0.960) = 0.06 in the next frame, well within the reach of 0.5.
  level.worker->GetTransform().SetPosition(bundle->GetTransform().Position());
  w.StepFrames(1);
  ASSERT_FALSE(bundle->GetObject().ActiveSelf());
  EXPECT_EQ(level.inventory.Money(), 100);
  const Vec3 collectedAt = bundle->GetTransform().Position();
  level.worker->GetTransform().SetPosition(kWorkerParked);
  // These frames pass the 25th, where the second leg would have begun, so a way that was not
  // stopped would show here.
  w.StepFrames(10);
  ExpectNear(bundle->GetTransform().Position(), collectedAt);  // hidden, not sliding on

  // Out again before its first way would have ended: along the line only, then to the place.
  pile.ProduceMoney(2);
  ASSERT_EQ(level.pile.At(0), bundle);
  const float lineZ = level.pile.start->GetTransform().Position().z;
  // The old way had 50 frames, of which 31 are gone. These 25 cover all that was left of it, and a
  // leftover pull towards the place would move z off the line.
  for (int frame = 0; frame < 25; ++frame) {
    w.StepFrames(1);
    ASSERT_NEAR(bundle->GetTransform().Position().z, lineZ, 1e-4f) << "frame " << frame << " of the first leg";
  }
  w.StepFrames(25);
  ExpectNear(bundle->GetTransform().Position(), pile.MoneyPlaces()[0].Position);
}

TEST(MoneyPile, BundlesArePooledAndNeverDestroyed) {
  Level level;
  TestWorld w;
  LoadLevel(w, level, SpacedPile());
  game::MoneyProduction& pile = *level.pile.production;
  for (int round = 0; round < 10; ++round) {
    for (int i = 0; i < 4; ++i) pile.ProduceMoney(1);
    w.Simulate(1.2f);
    EXPECT_EQ(CollectAll(w, level), 4);
  }
  EXPECT_EQ(pile.MoneyPool().size(), 4u);
  EXPECT_EQ(pile.MoneyPlaces().size(), 4u);
  for (const auto& bundle : pile.MoneyPool()) {
    EXPECT_TRUE(bundle);
    // A subscription on each reuse would have brought this to 10 by now.
    EXPECT_EQ(bundle->Collected.Count(), 1u);  // subscribed once, when it was made
  }
  EXPECT_EQ(level.inventory.Money(), 4000);
}

}  // namespace
