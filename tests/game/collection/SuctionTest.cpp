/*
 * These tests drive a vehicle onto breakable pieces and check how the released chunks are
 * captured, flown to its suction point and counted. Breaking and capture happen in successive
 * frames, so a test must step past both before it expects a flying chunk. The load is compared
 * with capacity at the touch, while the count rises only on arrival. The table tests build a new
 * world and inventory for each case, so no count carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CollectionTestKit.h"
#include "platform/time/Time.h"

using namespace collection_test;
using testing_support::TestWorld;

namespace {

struct SuctionTest : ::testing::Test {
  Assets assets;
  TestWorld world;
};

// Two pieces side by side, 1.2 apart: parked between them, the loader breaks both in one step and
// the suction volume then touches both chunks in one step.
LevelPlan PairLevel() {
  LevelPlan plan;
  plan.layers[0].pieces = 2;
  plan.layers[0].spacing = 1.2f;
  return plan;
}
// Half of the 1.2 spacing, so the vehicle reaches both pieces equally.
const Vec3 kBetweenThePair{0.6f, 0, 0};

TEST_F(SuctionTest, CaptureTestsTheLoadOnlyAtTheTouch) {
  struct Case {
    const char* name;
    int capacity, collected, pieces;
    int captured, finalCollected;
  };
  // In the first case the count is still 9 of 10 at both touches, so both chunks pass and the load
  // ends at 9 + 2 = 11, above capacity.
  const Case cases[] = {
      // Both are below capacity when touched; in flight they no longer are, and still count.
      {"one place left, two chunks at once", 10, 9, 2, 2, 11},
      {"two places left, two chunks", 10, 8, 2, 2, 10},
      {"full load", 10, 10, 1, 0, 10},
      {"empty load", 10, 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Assets a;
    TestWorld w;
    LevelPlan plan = PairLevel();
    plan.layers[0].pieces = c.pieces;
    Level level = LoadLevel(w, a, plan);
    a.inventory.SetCapacity(c.capacity);
    a.inventory.SetCollected(c.collected);
    // Listening starts after SetCollected, so the setup cannot add an entry to heard.
    auto* listener = w.Create("Listener")->AddComponent<LoadListener>();
    listener->Listen(a.inventory);

    level.vehicle.MoveTo(c.pieces == 2 ? kBetweenThePair : level[0].pieces[0].Position());
    w.StepFrames(3);  // break, then touch
    // Must be counted now: IsFlying turns false on arrival, and three frames are too few for a
    // chunk to get there.
    int flying = 0;
    for (const Piece& p : level[0].pieces) flying += p.chunk->IsFlying() ? 1 : 0;
    EXPECT_EQ(flying, c.captured);

    w.Simulate(1.0f);
    EXPECT_EQ(a.inventory.Collected(), c.finalCollected);
    EXPECT_EQ(static_cast<int>(listener->heard.size()), c.captured);  // one announcement per chunk
    for (const Piece& p : level[0].pieces) {
      // Only the full load is expected to get past this line, as its chunk was refused.
      if (p.chunk->HasArrived()) continue;
      // Left where it lies, to be seen and touched again.
      EXPECT_EQ(p.ChunkPosition(), p.Position() + Vec3(0, 0.25f, 0));
      EXPECT_TRUE(p.chunkLook->Enabled());
      EXPECT_TRUE(p.chunkCollider->Enabled());
    }
  }
}

TEST_F(SuctionTest, AChunkFliesAlongTheCurveToTheMovingSuctionPointAndIsCountedOnce) {
  struct Case {
    const char* name;
    platform::AnimationCurve curve;
    float speed;
    Vec3 drift;  // the vehicle's motion per frame while the chunk flies
  };
  // The curve rises above 1 before it settles, so without the clamp the chunk would shoot past the
  // suction point.
  platform::AnimationCurve overshoot;
  overshoot.AddKey({0, 0, 0, 4});
  overshoot.AddKey({0.5f, 1.3f, 0, 0});
  overshoot.AddKey({1, 1, 0, 0});
  const Case cases[] = {
      {"linear", platform::AnimationCurve::Linear(0, 0, 1, 1), 2.0f, {0, 0, 0}},
      {"ease in and out", platform::AnimationCurve::EaseInOut(0, 0, 1, 1), 1.5f, {0, 0, 0}},
      {"overshooting, clamped to the point", overshoot, 1.0f, {0, 0, 0}},
      {"linear, vehicle driving off", platform::AnimationCurve::Linear(0, 0, 1, 1), 1.0f, {0, 0, 0.05f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Assets a;
    TestWorld w;
    LevelPlan plan;
    plan.layers[0].pieces = 1;
    plan.curve = c.curve;
    plan.suckSpeed = c.speed;
    Level level = LoadLevel(w, a, plan);
    auto* listener = w.Create("Listener")->AddComponent<LoadListener>();
    listener->Listen(a.inventory);
    Piece& p = level[0].pieces[0];
    const Vec3 start = p.ChunkPosition();

    level.vehicle.MoveTo(p.Position());
    w.StepFrames(2);  // break, then capture
    ASSERT_TRUE(p.chunk->IsFlying());
    EXPECT_FALSE(p.chunkCollider->Enabled());
    EXPECT_EQ(p.ChunkPosition(), start);  // it leaves on the next frame

    float curveTime = 0;
    int frames = 0;
    // The frame limit ends the loop if a chunk never arrives; the assertion after it then reports
    // the failure.
    while (!p.chunk->HasArrived() && frames < 200) {
      // The vehicle moves before the step, so the chunk and the expectation below use the same
      // suction point.
      level.vehicle.MoveTo(level.vehicle.root->GetTransform().Position() + c.drift);
      w.StepFrames(1);
      ++frames;
      curveTime += platform::Time::DeltaTime() * c.speed;
      const float f = std::clamp(c.curve.Evaluate(curveTime), 0.0f, 1.0f);
      const Vec3 end = level.vehicle.SuckPointPosition();
      // The path is measured from the fixed start to where the point is now, not from the last
      // position. With a drift of 0.05 and frames of 0.02 s, after 10 frames the point has moved
      // 0.5 and f is 0.2, so the chunk is carried 0.1 sideways.
      const Vec3 expected = start + (end - start) * f;
      ASSERT_LT(glm::length(p.ChunkPosition() - expected), 1e-4f) << "frame " << frames;
      EXPECT_TRUE(p.chunkLook->Enabled() != p.chunk->HasArrived());
      const bool near = glm::dot(expected - end, expected - end) < 0.1f * 0.1f;
      ASSERT_EQ(p.chunk->HasArrived(), near) << "frame " << frames;
    }
    ASSERT_TRUE(p.chunk->HasArrived());
    const Vec3 restingAt = p.ChunkPosition();
    // The extra second would expose a chunk that follows the vehicle or is counted again after
    // arriving.
    w.Simulate(1.0f);
    EXPECT_EQ(p.ChunkPosition(), restingAt);  // arrived: it stays, unseen
    EXPECT_FALSE(p.chunkLook->Enabled());
    EXPECT_FALSE(p.chunkCollider->Enabled());
    EXPECT_EQ(a.inventory.Collected(), 1);
    EXPECT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(level[0].layer->PickableHolderCollected(), 1);
  }
}

TEST_F(SuctionTest, AtSpeedTwoOnALineAChunkIsInWithinHalfASecondLessItsLastTenthOfAUnit) {
  LevelPlan plan;
  plan.layers[0].pieces = 1;
  Level level = LoadLevel(world, assets, plan);
  Piece& p = level[0].pieces[0];
  level.vehicle.MoveTo(p.Position());
  world.StepFrames(2);
  ASSERT_TRUE(p.chunk->IsFlying());
  const float distance = glm::length(level.vehicle.SuckPointPosition() - p.ChunkPosition());  // 0.75

  int frames = 0;
  while (!p.chunk->HasArrived() && frames < 100) {
    world.StepFrames(1);
    ++frames;
  }
  // Half a second is 25 frames; the last 0.1 of the way takes 0.1 / (2 * 0.75) s of it.
  const float dt = world.FrameSeconds();
  // Arrival needs a fraction above 1 - 0.1 / 0.75 = 0.867. At 0.04 a frame that is 21.67 frames,
  // so floor gives 21 and the added one makes 22, the first whole frame beyond the limit.
  const int expected = static_cast<int>(std::floor((1.0f - 0.1f / distance) / (2.0f * dt))) + 1;
  EXPECT_LE(frames, 25);
  EXPECT_EQ(frames, expected);
}

TEST_F(SuctionTest, ArrivalIsStrictlyCloserThanATenth) {
  struct Case {
    float gap;
    bool arrives;
  };
  const Case cases[] = {{0.1f, false}, {0.0999f, true}, {0.2f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    Assets a;
    TestWorld w;
    LevelPlan plan;
    plan.layers[0].pieces = 1;
    plan.curve = platform::AnimationCurve::Constant(0, 1, 0);  // never moves: the gap stays as it is
    Level level = LoadLevel(w, a, plan);
    Piece& p = level[0].pieces[0];
    // The suction point one unit above the root: put it `gap` beside the chunk at (0, 0.25, 0).
    level.vehicle.MoveTo({c.gap, -0.75f, 0});
    // Exact equality matters, since a rounding error could push the 0.1 case over the limit; -0.75
    // + 1 = 0.25 has no error in binary.
    ASSERT_EQ(level.vehicle.SuckPointPosition() - p.ChunkPosition(), Vec3(c.gap, 0, 0));
    w.Simulate(1.0f);
    EXPECT_EQ(p.chunk->HasArrived(), c.arrives);
    EXPECT_EQ(p.chunk->IsFlying(), !c.arrives);
    EXPECT_EQ(a.inventory.Collected(), c.arrives ? 1 : 0);
  }
}

TEST_F(SuctionTest, AfterUnloadingAWaitingChunkIsTakenOnlyWhenTouchedAgain) {
  LevelPlan plan;
  plan.layers[0].pieces = 1;
  Level level = LoadLevel(world, assets, plan);
  assets.inventory.SetCapacity(1);
  assets.inventory.SetCollected(1);
  Piece& p = level[0].pieces[0];

  Visit(world, level.vehicle, p.Position(), 5);
  EXPECT_FALSE(p.chunk->IsFlying());
  // Capture is decided when contact begins, so making room during an unbroken contact changes
  // nothing.
  assets.inventory.SetCollected(0);  // unloaded while still standing on it
  world.StepFrames(5);
  EXPECT_FALSE(p.chunk->IsFlying());

  // Driving away ends the contact, which lets the next visit count as a new touch.
  Visit(world, level.vehicle, kParked);
  // Forty frames leave room for the touch and a flight of at most 25 frames.
  Visit(world, level.vehicle, p.Position(), 40);
  EXPECT_TRUE(p.chunk->HasArrived());
  EXPECT_EQ(assets.inventory.Collected(), 1);
}

TEST_F(SuctionTest, TheChunkSoundsWhenReleasedNotWhenItArrives) {
  LevelPlan plan;
  plan.layers[0].pieces = 1;
  Level level = LoadLevel(world, assets, plan);
  Piece& p = level[0].pieces[0];
  Visit(world, level.vehicle, p.Position(), 1);
  EXPECT_EQ(p.chunkSound->plays, 1);
  world.Simulate(1.0f);
  ASSERT_TRUE(p.chunk->HasArrived());
  EXPECT_EQ(p.chunkSound->plays, 1);
}

TEST_F(SuctionTest, AChunkHiddenInMidFlightFliesOnWhenShownAgain) {
  LevelPlan plan;
  plan.layers[0].pieces = 1;
  plan.suckSpeed = 1.0f;
  Level level = LoadLevel(world, assets, plan);
  Piece& p = level[0].pieces[0];
  // Eight frames cover break and capture plus a small part of the one-second flight, so the chunk
  // is hidden well before it could arrive.
  Visit(world, level.vehicle, p.Position(), 8);
  ASSERT_TRUE(p.chunk->IsFlying());
  level[0].layer->EnableCollectables(false);  // the debug skip hides the layer's pieces
  world.StepFrames(10);
  level[0].layer->EnableCollectables(true);
  // Longer than a whole flight at speed 1, so the result does not depend on whether the flight
  // advanced while hidden.
  world.Simulate(1.5f);
  EXPECT_TRUE(p.chunk->HasArrived());
  EXPECT_EQ(assets.inventory.Collected(), 1);
}

TEST_F(SuctionTest, ASuckerWithoutASuctionPointLeavesTheChunkLying) {
  LevelPlan plan;
  plan.layers[0].pieces = 1;
  Level level = LoadLevel(world, assets, plan);
  // Cleared before the visit, so the touch finds no target; the collider staying enabled shows
  // that capture never began, because capture switches it off.
  level.vehicle.sucker->SuckPoint = nullptr;
  Piece& p = level[0].pieces[0];
  Visit(world, level.vehicle, p.Position(), 5);
  EXPECT_FALSE(p.chunk->IsFlying());
  EXPECT_TRUE(p.chunkCollider->Enabled());
}

}  // namespace
