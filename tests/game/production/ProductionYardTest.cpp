/*
 * Checks how a production yard sends bricks from its start point over the line end to places on a
 * grid. Produce() reserves the lowest free place, or makes a new one, and sends a brick from the
 * pool there. Collect() or a touch by the collector frees the place, and switching the brick's
 * object off afterwards makes it available to a later Produce(). The tests call Produce()
 * directly, step the world and then read ProductPlaces and ProductPool. Level is declared ahead of
 * TestWorld, so the world is destroyed first, while the level still exists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ProductionTestKit.h"
#include "platform/math/Math.h"
#include "platform/tween/Tween.h"

using namespace production_test;
using testing_support::TestWorld;

namespace {

// Compares axis by axis with an absolute tolerance, so a failure names the axis that is off.
void ExpectNear(const Vec3& got, const Vec3& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

Vec3 PositionOf(const game::Product* p) { return p->GetTransform().Position(); }

TEST(ProductionYard, PlacesLieOnTheGridAlongTheWorldAxesFromWhereTheYardStood) {
  struct Case {
    const char* name;
    Vec3 at, centerOffset, yardTurn, yardScale;
    std::vector<Vec3> places;
  };
  // Places fill a row of three along X, then the second row 2 further along Z, then the next layer
  // 0.5 up. Index 4 is 1 * 3 + 1, so row 1, column 1, at (1, 0, 2); index 6 starts layer 1 at (0,
  // 0.5, 0).
  const std::vector<Vec3> atOrigin = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {0, 0.5f, 0}};
  std::vector<Vec3> moved;
  // Place 0 lands at the yard's position plus its offset: (5, 1, -3) + (0.5, 0, 1) = (5.5, 1, -2).
  for (const Vec3& p : atOrigin) moved.push_back(p + Vec3(5, 1, -3) + Vec3(0.5f, 0, 1));
  const Case cases[] = {
      {"yard at the origin", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, atOrigin},
      {"moved, with an offset of place 0", {5, 1, -3}, {0.5f, 0, 1}, {0, 0, 0}, {1, 1, 1}, moved},
      // The yard's turn and size play no part.
      {"turned and scaled", {5, 1, -3}, {0.5f, 0, 1}, {0, 90, 30}, {2, 2, 2}, moved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level level;
    TestWorld w;
    LevelSetup setup;
    setup.yard.at = c.at;
    setup.yard.centerOffset = c.centerOffset;
    LoadLevel(w, level, setup);
    // Turn and size have to be set before the first Produce(), because that call is what works out
    // a place's position.
    level.yard.object->GetTransform().SetEulerAngles(c.yardTurn);
    level.yard.object->GetTransform().SetLocalScale(c.yardScale);
    // No frame passes between the calls. Seven calls still give seven places, since a place counts
    // as taken from the moment its brick sets out.
    for (std::size_t i = 0; i < c.places.size(); ++i) level.yard.production->Produce();
    const auto& places = level.yard.production->ProductPlaces;
    ASSERT_EQ(places.size(), c.places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "place " << i);
      ExpectNear(places[i].Position, c.places[i]);
    }
    // Places keep the position they were made with when the yard moves on.
    level.yard.object->GetTransform().SetPosition(c.at + Vec3(10, 0, 0));
    ExpectNear(places[0].Position, c.places[0]);
  }
}

TEST(ProductionYard, TheFirstBrickMakesPlaceZeroAndTheFirstCopyOfTheTemplate) {
  Level level;
  TestWorld w;
  LoadLevel(w, level);
  game::Production& yard = *level.yard.production;
  EXPECT_TRUE(yard.ProductPlaces.empty());
  EXPECT_TRUE(yard.ProductPool.empty());

  yard.Produce();
  ASSERT_EQ(yard.ProductPlaces.size(), 1u);
  ASSERT_EQ(yard.ProductPool.size(), 1u);
  game::Product* brick = yard.ProductPool[0].Get();
  ASSERT_NE(brick, nullptr);
  EXPECT_EQ(yard.ProductPlaces[0].Populated.Get(), brick);  // reserved before it arrives
  EXPECT_NE(&brick->GetObject(), level.brick.prototype);
  EXPECT_EQ(brick->GetTransform().Parent(), &level.yard.object->GetTransform());
  EXPECT_EQ(brick->GetProduction(), &yard);
  EXPECT_EQ(brick->Collider.Get(), brick->GetComponent<platform::Collider>());
  ExpectNear(PositionOf(brick), level.yard.start->GetTransform().Position());
  // Compares the direction the brick faces rather than its angles, because different Euler angles
  // can describe the same rotation. A quarter turn about Y takes forward (0, 0, 1) to (1, 0, 0).
  EXPECT_TRUE(platform::math::NearlyEqual(brick->GetTransform().Rotation() * Vec3(0, 0, 1), Vec3(1, 0, 0)))
      << "turned by the yard's rotation (0, 90, 0)";
}

TEST(ProductionYard, ABrickTakesHalfTheDurationToTheLineEndAndHalfToItsPlace) {
  for (const float duration : {1.0f, 0.4f}) {
    SCOPED_TRACE(testing::Message() << "productionDuration " << duration);
    Level level;
    TestWorld w;
    LevelSetup setup;
    setup.yard.duration = duration;
    LoadLevel(w, level, setup);
    level.yard.production->Produce();
    game::Product* brick = level.yard.At(0);
    const Vec3 start = level.yard.start->GetTransform().Position();
    const Vec3 lineEnd = level.yard.lineEnd->GetTransform().Position();
    const Vec3 place = level.yard.production->ProductPlaces[0].Position;
    // Frames in one leg, rounded to the nearest by adding 0.5 before the cast cuts off the
    // fraction. With frames of 1/60 s, a duration of 0.4 gives 0.2 * 60 = 12; without the 0.5, a
    // float result just under 12 would become 11.
    const int leg = static_cast<int>(duration * 0.5f / w.FrameSeconds() + 0.5f);

    w.StepFrames(leg / 2);
    ExpectNear(PositionOf(brick), start + (lineEnd - start) * (static_cast<float>(leg / 2) / leg));  // linear
    w.StepFrames(leg - leg / 2);
    ExpectNear(PositionOf(brick), lineEnd);
    // One frame short of the end the brick must still be visibly away from its place, so arriving
    // early fails as well as arriving late.
    w.StepFrames(leg - 1);
    EXPECT_GT(glm::length(PositionOf(brick) - place), 0.01f);
    w.StepFrames(1);
    ExpectNear(PositionOf(brick), place);
    w.StepFrames(10);
    ExpectNear(PositionOf(brick), place);
  }
}

TEST(ProductionYard, AFreedPlaceIsTakenAgainLowestFirstBeforeANewOneIsMade) {
  Level level;
  TestWorld w;
  LoadLevel(w, level);
  game::Production& yard = *level.yard.production;
  for (int i = 0; i < 6; ++i) yard.Produce();
  w.Simulate(1.2f);
  game::Product* four = level.yard.At(4);
  game::Product* one = level.yard.At(1);
  // Place 4 is freed before place 1 on purpose. Refilling in the order of release would pick 4
  // first, while the lowest-first rule picks 1.
  four->Collect();
  one->Collect();
  EXPECT_EQ(level.yard.Held(), 4);
  EXPECT_EQ(level.yard.At(1), nullptr);
  // The collected bricks are still in use (in a stack), so new ones are made for the freed places.
  yard.Produce();
  EXPECT_NE(level.yard.At(1), nullptr);
  EXPECT_EQ(level.yard.At(4), nullptr);
  yard.Produce();
  EXPECT_NE(level.yard.At(4), nullptr);
  EXPECT_EQ(yard.ProductPlaces.size(), 6u);
  EXPECT_EQ(yard.ProductPool.size(), 8u);
  // All six places are taken again, so only now does the list grow, to index 6.
  yard.Produce();
  EXPECT_EQ(yard.ProductPlaces.size(), 7u);
}

TEST(ProductionYard, FreeingTheplaceOfABrickThatHoldsNoneChangesNothing) {
  Level level;
  TestWorld w;
  LoadLevel(w, level);
  game::Production& yard = *level.yard.production;
  for (int i = 0; i < 3; ++i) yard.Produce();
  level.simpleYard.production->Produce();
  game::Product* stranger = level.simpleYard.At(0);
  game::Product* middle = level.yard.At(1);
  middle->Collect();

  // The snapshot reads brick, null, brick. The comparison below therefore catches a place emptied
  // by mistake as well as place 1 being filled again.
  std::vector<game::Product*> before;
  for (const game::ProductPlace& p : yard.ProductPlaces) before.push_back(p.Populated.Get());
  yard.ClearProductPlace(*middle);    // already freed
  // The stranger holds place 0 in its own yard, and place 0 is taken here too, so clearing by
  // index instead of by brick would empty the wrong place.
  yard.ClearProductPlace(*stranger);  // another yard's brick
  middle->Collect();
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(yard.ProductPlaces[i].Populated.Get(), before[i]);
  EXPECT_EQ(level.simpleYard.At(0), stranger);
}

TEST(ProductionYard, TouchingABrickWithTheCollectorTagFreesItsPlaceAndLeavesItWhereItIs) {
  Level level;
  TestWorld w;
  LoadLevel(w, level);
  game::Production& yard = *level.yard.production;
  for (int i = 0; i < 3; ++i) yard.Produce();
  w.Simulate(1.2f);
  game::Product* brick = level.yard.At(1);
  const Vec3 at = PositionOf(brick);

  level.worker->GetTransform().SetPosition(at);  // "Player" is not the collector tag
  w.StepFrames(2);
  EXPECT_EQ(level.yard.At(1), brick);
  EXPECT_TRUE(brick->Collider->Enabled());
  // The worker leaves before the collector arrives, so the release below can only come from the
  // collector.
  level.worker->GetTransform().SetPosition(kWorkerParked);

  level.collector->GetTransform().SetPosition(at);
  w.StepFrames(2);
  EXPECT_EQ(level.yard.At(1), nullptr);
  EXPECT_FALSE(brick->Collider->Enabled());
  // The touch turns off the collider but leaves the object active. An active brick is not up for
  // reuse, which is why the Produce() at the end has to bring a different one.
  EXPECT_TRUE(brick->GetObject().ActiveSelf());
  level.collector->GetTransform().SetPosition(kWorkerParked);
  w.StepFrames(30);
  ExpectNear(PositionOf(brick), at);

  yard.Produce();  // place 1 is the lowest free one
  EXPECT_NE(level.yard.At(1), nullptr);
  EXPECT_NE(level.yard.At(1), brick);
}

TEST(ProductionYard, ABrickSwitchedOffByTheBridgeIsReusedWithItsColliderOn) {
  Level level;
  TestWorld w;
  LoadLevel(w, level);
  game::Production& yard = *level.yard.production;
  yard.Produce();
  yard.Produce();
  w.Simulate(1.2f);
  game::Product* first = level.yard.At(0);
  first->Collider->SetEnabled(false);  // touched on the way, say
  first->Collect();
  first->GetTransform().SetParent(nullptr);  // it left with the vehicle and jumped onto the bridge
  // Being inactive is what offers the brick for reuse. Collected bricks that stay active make the
  // pool grow instead.
  first->GetObject().SetActive(false);

  yard.Produce();
  EXPECT_EQ(yard.ProductPool.size(), 2u);
  EXPECT_EQ(level.yard.At(0), first);
  EXPECT_TRUE(first->GetObject().ActiveInHierarchy());
  EXPECT_TRUE(first->Collider->Enabled());
  // No frame has run since Produce(), so the brick must be put back at the start point within the
  // call itself and not by the first step of its journey.
  ExpectNear(PositionOf(first), level.yard.start->GetTransform().Position());
  w.Simulate(1.1f);
  ExpectNear(PositionOf(first), yard.ProductPlaces[0].Position);
}

TEST(ProductionYard, ABrickTakenOnItsWayStopsTravellingSoTheStacksSettlingWins) {
  Level level;
  TestWorld w;
  LoadLevel(w, level);
  platform::SceneObject* holder = w.Create("StackPlace");
  holder->GetTransform().SetPosition({10, 1, -10});

  // As the pickup does: into the stack (settling tweens), then Collect.
  for (const int framesOnTheWay : {10, 30}) {  // on the first leg, on the second
    SCOPED_TRACE(testing::Message() << framesOnTheWay << " frames on its way");
    level.yard.production->Produce();
    // Each pass ends with the brick switched off, so the next Produce() reuses it. The pool keeps
    // a single brick and back() is the one just sent out.
    game::Product* brick = level.yard.production->ProductPool.back().Get();
    w.StepFrames(framesOnTheWay);
    ASSERT_TRUE(brick->Travel().IsTravelling());
    platform::Transform& t = brick->GetTransform();
    t.SetParent(&holder->GetTransform(), true);
    platform::Tween::LocalMove(t, Vec3(0, 0, 0), 0.3f);
    platform::Tween::LocalRotate(t, Vec3(0, 0, 0), 0.3f);
    // The settling tweens are already running on this transform when Collect() is called. It has
    // to end the journey alone; stopping every tween on the transform would leave the brick
    // hanging short of the stack.
    brick->Collect();
    EXPECT_FALSE(brick->Travel().IsTravelling());
    // Well past the 0.3 s of settling, so a journey still running would have time to drag the
    // brick off towards its place.
    w.Simulate(1.5f);
    ExpectNear(t.Position(), holder->GetTransform().Position());
    // Nothing else moves it afterwards.
    w.StepFrames(10);
    ExpectNear(t.Position(), holder->GetTransform().Position());
    t.SetParent(nullptr, true);
    brick->GetObject().SetActive(false);
  }

  // Touched by the collector on its way, it stays where it was touched.
  level.yard.production->Produce();
  game::Product* brick = level.yard.production->ProductPool.back().Get();
  w.StepFrames(10);
  const Vec3 at = PositionOf(brick);
  level.collector->GetTransform().SetPosition(at);
  w.StepFrames(1);
  EXPECT_EQ(level.yard.Held(), 0);
  // The brick may travel on a little in the frame that detects the touch, so the reference is
  // where it stopped and not where the collector was put.
  const Vec3 stopped = PositionOf(brick);
  w.Simulate(1.5f);
  ExpectNear(PositionOf(brick), stopped);
}

TEST(ProductionYard, BricksArePooledAndNeverDestroyed) {
  Level level;
  TestWorld w;
  LoadLevel(w, level);
  game::Production& yard = *level.yard.production;
  std::vector<game::Product*> firstRound;
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 5; ++i) yard.Produce();
    w.Simulate(0.5f);
    for (int i = 4; i >= 0; --i) {
      game::Product* brick = level.yard.At(i);
      // Remembers the five bricks of the first round, so the end of the test can tell reuse from
      // replacement.
      if (round == 0) firstRound.push_back(brick);
      brick->Collect();
      brick->GetObject().SetActive(false);  // delivered
    }
    w.StepFrames(1);
  }
  EXPECT_EQ(yard.ProductPool.size(), 5u);
  EXPECT_EQ(yard.ProductPlaces.size(), 5u);
  for (const auto& pooled : yard.ProductPool) {
    EXPECT_TRUE(pooled);
    // A pool of five would also result from destroying bricks and making new ones. Comparing
    // pointers shows that the same five served all 100 Produce() calls.
    EXPECT_NE(std::find(firstRound.begin(), firstRound.end(), pooled.Get()), firstRound.end());
  }
}

}  // namespace
