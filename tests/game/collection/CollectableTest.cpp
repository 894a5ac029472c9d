#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CollectionTestKit.h"

using namespace collection_test;
using testing_support::TestWorld;

namespace {

struct CollectableTest : ::testing::Test {
  Assets assets;
  TestWorld world;
};

// Who may break a piece: only the vehicle's "Loader" collider, only once the piece's layer is open.
TEST_F(CollectableTest, OnlyTheLoaderBreaksAndOnlyAnOpenPiece) {
  struct Case {
    const char* name;
    const char* tag;
    bool loaderIsTrigger;
    bool authoredTrigger;
    int layer;  // 0 is open, 1 is shown but closed
    bool breaks;
  };
  const Case cases[] = {
      {"loader into an open piece", "Loader", false, false, 0, true},
      {"trigger loader into an open piece", "Loader", true, false, 0, true},
      {"other tag into an open piece", "Player", false, false, 0, false},
      // Closed pieces stay solid: a solid loader is not even reported, a trigger loader is (both
      // sides hear a trigger overlap) and must still not dig into the next layer.
      {"loader onto a closed solid piece", "Loader", false, false, 1, false},
      {"trigger loader onto a closed solid piece", "Loader", true, false, 1, false},
      {"loader into a closed piece authored as trigger", "Loader", false, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Assets a;
    TestWorld w;
    LevelPlan plan;
    LayerPlan layer;
    layer.pieces = 1;
    layer.authoredTrigger = c.authoredTrigger;
    plan.layers = {layer, layer};
    plan.loaderIsTrigger = c.loaderIsTrigger;
    Level level = LoadLevel(w, a, plan);
    level.vehicle.loaderObject->SetTag(c.tag);
    level.vehicle.suckerObject->SetActive(false);
    Piece& p = level[c.layer].pieces[0];
    EXPECT_EQ(p.box->IsTrigger(), c.layer == 0 || c.authoredTrigger);

    Visit(w, level.vehicle, p.Position());
    EXPECT_EQ(p.collectable->IsBroken(), c.breaks);
    EXPECT_EQ(p.box->Enabled(), !c.breaks);
    EXPECT_EQ(p.look->Enabled(), !c.breaks);
    EXPECT_EQ(p.particles->IsPlaying(), c.breaks);
    EXPECT_EQ(p.chunkCollider->Enabled(), c.breaks);
    EXPECT_EQ(p.chunkSound->plays, c.breaks ? 1 : 0);
  }
}

TEST_F(CollectableTest, BreakingSwitchesTheLookOffPlaysParticlesInTheLayerColourAndReleasesTheChunk) {
  LevelPlan plan;
  plan.layers[0].pieces = 1;
  Level level = LoadLevel(world, assets, plan);
  level.vehicle.suckerObject->SetActive(false);
  Piece& p = level[0].pieces[0];
  EXPECT_TRUE(p.chunkObject->ActiveInHierarchy());  // armed: on, but not yet to be seen or touched
  EXPECT_FALSE(p.chunkLook->Enabled());

  Visit(world, level.vehicle, p.Position());
  EXPECT_FALSE(p.box->Enabled());
  EXPECT_FALSE(p.look->Enabled());
  EXPECT_TRUE(p.particles->IsPlaying());
  EXPECT_TRUE(p.dust->IsPlaying());
  EXPECT_EQ(p.particles->StartColor(), kLayerColors[0]);
  // The chunk's look is not part of the piece's: it comes on, with its collider and its sound.
  EXPECT_TRUE(p.chunkLook->Enabled());
  EXPECT_TRUE(p.chunkCollider->Enabled());
  EXPECT_EQ(p.chunkSound->plays, 1);
  EXPECT_FALSE(p.chunk->IsFlying());
}

TEST_F(CollectableTest, ASecondEntryIntoABrokenPieceDoesNothing) {
  LevelPlan plan;
  plan.layers[0].pieces = 1;
  plan.layers[0].diamonds = 1;
  plan.layers[0].diamond = MakeDiamondTemplate(world, assets);
  Level level = LoadLevel(world, assets, plan);
  Piece& p = level[0].pieces[0];
  ASSERT_TRUE(p.collectable->Diamond);

  Visit(world, level.vehicle, p.Position(), 60);  // break, diamond pays, chunk arrives
  EXPECT_EQ(assets.inventory.Money(), 1);
  EXPECT_EQ(assets.inventory.Collected(), 1);

  Visit(world, level.vehicle, kParked);
  Visit(world, level.vehicle, p.Position(), 60);
  // And told directly, as if a second loader collider had reported in the same step.
  p.collectable->OnTriggerEnter(*level.vehicle.loader);
  world.StepFrames(60);
  EXPECT_EQ(assets.inventory.Money(), 1);
  EXPECT_EQ(assets.inventory.Collected(), 1);
  EXPECT_EQ(p.chunkSound->plays, 1);
  EXPECT_EQ(level[0].layer->PickableHolderCollected(), 1);
}

TEST_F(CollectableTest, APieceWithoutAChunkOpensAndBreaksWithoutFault) {
  LevelPlan plan;
  plan.layers[0].pieces = 1;
  Level level;
  world.LoadScene("bare", [&](platform::Scene& s) {
    level.layers.push_back(MakeLayer(s, plan.layers[0], 0, assets));
    level.vehicle = MakeVehicle(s, kParked);
  });
  Piece& p = level[0].pieces[0];
  platform::Destroy(p.chunkObject);
  level[0].layer->Init(Color::White());
  level[0].layer->EnableCollectables(true);
  level[0].layer->EnableLayer();
  EXPECT_TRUE(p.box->IsTrigger());
  Visit(world, level.vehicle, p.Position());
  EXPECT_TRUE(p.collectable->IsBroken());
  EXPECT_FALSE(p.look->Enabled());
}

}  // namespace
