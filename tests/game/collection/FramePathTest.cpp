#include <gtest/gtest.h>

#include <vector>

#include "CollectionTestKit.h"
#include "support/alloc/CountingAllocator.h"

using testing_support::AllocationScope;

using namespace collection_test;
using testing_support::TestWorld;

namespace {

struct FramePathTest : ::testing::Test {
  Assets assets;
  TestWorld world;
};

// In the world's per-frame or per-physics-step lists. (The world drops a component from them once
// it has found that the hook is not overridden, which it can only find out while the component is
// active: the chunks of closed layers, never active yet, are not asked here.)
bool HasStepWork(const platform::Component& c) {
  EXPECT_TRUE(c.GetObject().ActiveInHierarchy()) << c.GetObject().Name();
  return c.Life_().inFrameList || c.Life_().inPhysicsList;
}

// Levels hold thousands of pieces and chunks: only a flying chunk may have per-frame work, and it
// has it as one frame task that ends with its flight.
TEST_F(FramePathTest, IdlePiecesChunksAndLayersHaveNoPerFrameWork) {
  LevelPlan plan;
  plan.layers = {Pieces(3, 1, MakeDiamondTemplate(world, assets)), Pieces(3)};
  Level level = LoadLevel(world, assets, plan);
  world.StepFrames(3);
  platform::TaskScheduler& tasks = world.World().Tasks();
  EXPECT_EQ(tasks.Count(), 0u);

  Piece& p = level[0].pieces[0];
  Visit(world, level.vehicle, p.Position(), 4);
  ASSERT_TRUE(p.chunk->IsFlying());
  EXPECT_EQ(tasks.Count(), 1u);
  EXPECT_EQ(tasks.CountOf(p.chunk), 1u);
  world.Simulate(1.0f);
  ASSERT_TRUE(p.chunk->HasArrived());
  EXPECT_EQ(tasks.Count(), 0u);

  for (const Layer& l : level.layers) {
    EXPECT_FALSE(HasStepWork(*l.layer));
    for (const Piece& q : l.pieces) {
      EXPECT_FALSE(HasStepWork(*q.collectable));
      EXPECT_FALSE(HasStepWork(*q.object->GetComponent<game::CollectableColoring>()));
      if (l.layer->IsOpen()) {
        EXPECT_FALSE(HasStepWork(*q.chunk));
      }
      if (q.collectable->Diamond) {
        EXPECT_FALSE(HasStepWork(*q.collectable->Diamond));
      }
    }
  }
  EXPECT_FALSE(HasStepWork(*level.vehicle.sucker));
}

TEST_F(FramePathTest, BreakCaptureFlightAndArrivalAllocateNothingAfterWarmUp) {
  LevelPlan plan;
  plan.layers = {Pieces(5), Pieces(1)};
  Level level = LoadLevel(world, assets, plan);
  // Short puffs without particles of their own: a particle system makes its storage at its first
  // emission, which is the renderer's business, not the dig's.
  for (Piece& p : level[0].pieces) {
    for (platform::ParticleSystem* ps : {p.particles, p.dust}) {
      ps->SetEmissionRate(0);
      ps->SetDuration(0.2f);
    }
  }
  auto* listener = world.Create("Listener")->AddComponent<LoadListener>();
  listener->Listen(assets.inventory);
  listener->heard.reserve(16);

  // Warm-up: one piece broken and its chunk all the way in.
  Visit(world, level.vehicle, level[0].pieces[0].Position(), 40);
  ASSERT_TRUE(level[0].pieces[0].chunk->HasArrived());

  for (int i = 1; i < 4; ++i) {
    Piece& p = level[0].pieces[static_cast<std::size_t>(i)];
    AllocationScope scope;
    Visit(world, level.vehicle, p.Position(), 40);  // break, capture, flight, arrival, count, announcement
    EXPECT_EQ(scope.Count(), 0u) << "piece " << i;
    EXPECT_TRUE(p.chunk->HasArrived());
  }
  // The last chunk opens the next layer, whose objects the world then wakes for the first time:
  // once per layer, not per piece, and not measured here.
  Visit(world, level.vehicle, level[0].pieces[4].Position(), 40);
  EXPECT_EQ(assets.inventory.Collected(), 5);
  EXPECT_EQ(level.manager->CurrentIndex(), 1);  // the last one also opened the next layer
}

}  // namespace
