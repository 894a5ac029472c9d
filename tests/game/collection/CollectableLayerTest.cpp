#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CollectionTestKit.h"
#include "game/core/Helper.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"

using namespace collection_test;
using testing_support::TestWorld;

namespace {

struct CollectableLayerTest : ::testing::Test {
  Assets assets;  // outlives the world: its teardown still saves through them
  TestWorld world;
};

bool PieceShown(const Piece& p) { return p.object->ActiveSelf(); }

// Every piece of the layer is shown (or hidden).
bool AllShown(const Layer& l, bool shown) {
  for (const Piece& p : l.pieces) {
    if (PieceShown(p) != shown) return false;
  }
  return true;
}

Color BlockColor(const platform::Renderer& r) {
  platform::MaterialPropertyBlock block;
  r.GetPropertyBlock(block);
  return block.GetColor(game::Helper::BASE_COLOR);
}

int DiamondsBelow(const platform::SceneObject& o) {
  std::vector<game::Diamond*> found;
  o.GetComponentsInChildren(found, true);
  return static_cast<int>(found.size());
}

TEST_F(CollectableLayerTest, TheLevelStartColoursHidesShowsAndOpensAsTheManagerAsks) {
  LevelPlan plan;
  plan.layers = {LayerPlan{}, LayerPlan{}, LayerPlan{}};
  Level level = LoadLevel(world, assets, plan);

  // Current layer shown and open, the next shown only, the last hidden.
  EXPECT_TRUE(AllShown(level[0], true));
  EXPECT_TRUE(AllShown(level[1], true));
  EXPECT_TRUE(AllShown(level[2], false));
  EXPECT_TRUE(level[0].layer->IsOpen());
  EXPECT_FALSE(level[1].layer->IsOpen());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(level[i].layer->PieceCount(), 3);

  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("layer " + std::to_string(i));
    const bool open = i == 0;
    for (const Piece& p : level[i].pieces) {
      // Open pieces are triggers; the others keep the collider they were authored with (solid).
      EXPECT_EQ(p.box->IsTrigger(), open);
      EXPECT_TRUE(p.box->Enabled());
      EXPECT_FALSE(p.collectable->IsBroken());
      // Chunks: a trigger, off; their objects on only in the open layer.
      EXPECT_TRUE(p.chunkCollider->IsTrigger());
      EXPECT_FALSE(p.chunkCollider->Enabled());
      EXPECT_EQ(p.chunkObject->ActiveSelf(), open);
      // Particles take the layer colour; those that collide also take the killer plane.
      EXPECT_EQ(p.particles->StartColor(), kLayerColors[i]);
      EXPECT_EQ(p.dust->StartColor(), kLayerColors[i]);
      ASSERT_EQ(p.particles->PlaneCount(), 1);
      EXPECT_EQ(p.particles->GetPlane(0), &level.killer->GetTransform());
      EXPECT_EQ(p.dust->PlaneCount(), 0);
      EXPECT_FALSE(p.particles->IsPlaying());
    }
  }
}

TEST_F(CollectableLayerTest, ColouringGoesThroughPropertyBlocksOfMarkedRenderersOnly) {
  platform::Material shared;
  shared.SetColor({0.5f, 0.5f, 0.5f, 1});
  Layer layer;
  world.LoadScene("colours", [&](platform::Scene& s) { layer = MakeLayer(s, LayerPlan{}, 0, assets); });
  // A renderer without the marker on a piece, and pieces sharing one material.
  auto* trim = world.Create("Trim", &layer.pieces[0].object->GetTransform())->AddComponent<platform::MeshRenderer>();
  for (Piece& p : layer.pieces) p.look->SetSharedMaterial(&shared);
  trim->SetSharedMaterial(&shared);

  const Color colour{0.2f, 0.4f, 0.6f, 1};
  layer.layer->Init(colour);

  for (const Piece& p : layer.pieces) {
    EXPECT_EQ(BlockColor(*p.look), colour);
    EXPECT_EQ(BlockColor(*p.chunkLook), colour);  // the chunk is marked too
  }
  EXPECT_FALSE(trim->HasPropertyBlock());
  EXPECT_EQ(shared.Color(), Color(0.5f, 0.5f, 0.5f, 1));  // the shared material keeps its colour
  EXPECT_TRUE(AllShown(layer, false));
}

TEST_F(CollectableLayerTest, DiamondsArePlacedOnlyWhenThereAreEnoughPiecesAndNeverTwoInAPiece) {
  struct Case {
    int pieces, requested, placed;
  };
  const Case cases[] = {
      {50, 100, 0},     // the default asks for more than the layer has: none at all
      {100, 100, 100},  // every piece gets one
      {10, 0, 0},      {10, 3, 3}, {10, 10, 10}, {10, 11, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pieces) + " pieces, " + std::to_string(c.requested) + " requested");
    Assets a;
    TestWorld w(0.02f, 7u + static_cast<unsigned>(c.requested));
    LayerPlan plan;
    plan.pieces = c.pieces;
    plan.diamonds = c.requested;
    plan.diamond = MakeDiamondTemplate(w, a);
    plan.spacing = 1.0f;
    Layer layer;
    w.LoadScene("diamonds", [&](platform::Scene& s) { layer = MakeLayer(s, plan, 0, a); });
    layer.layer->Init(Color::White());

    int placed = 0;
    for (const Piece& p : layer.pieces) {
      const int here = DiamondsBelow(*p.object);
      EXPECT_LE(here, 1);
      EXPECT_EQ(static_cast<bool>(p.collectable->Diamond), here == 1);
      if (game::Diamond* d = p.collectable->Diamond.Get()) {
        // A copy under the piece, at its place.
        EXPECT_EQ(d->GetTransform().Parent(), &p.object->GetTransform());
        EXPECT_EQ(d->GetTransform().Position(), p.Position());
      }
      placed += here;
    }
    EXPECT_EQ(placed, c.placed);
  }
}

TEST_F(CollectableLayerTest, TheLayerClearsWhenItsLastChunkArrivesNotWhenItsLastPieceBreaks) {
  LevelPlan plan;
  plan.layers = {LayerPlan{}, LayerPlan{}, LayerPlan{}};
  Level level = LoadLevel(world, assets, plan);
  auto* listener = world.Create("Listener")->AddComponent<LoadListener>();
  listener->Listen(assets.inventory);

  // Break every piece with the suction off: the chunks lie released, nothing is counted.
  level.vehicle.suckerObject->SetActive(false);
  for (const Piece& p : level[0].pieces) Visit(world, level.vehicle, p.Position());
  for (const Piece& p : level[0].pieces) EXPECT_TRUE(p.collectable->IsBroken());
  EXPECT_EQ(level.manager->CurrentIndex(), 0);
  EXPECT_FALSE(level[1].layer->IsOpen());
  EXPECT_TRUE(listener->heard.empty());

  // Suction on: each chunk flies in and arrives.
  level.vehicle.suckerObject->SetActive(true);
  for (const Piece& p : level[0].pieces) Visit(world, level.vehicle, p.Position(), 40);
  for (const Piece& p : level[0].pieces) EXPECT_TRUE(p.chunk->HasArrived());

  // The last arrival opened the next layer before the load's change was announced.
  using Heard = std::vector<std::pair<int, int>>;
  EXPECT_EQ(listener->heard, (Heard{{1, 0}, {2, 0}, {3, 1}}));
  EXPECT_EQ(level[0].layer->PickableHolderCollected(), 3);
  EXPECT_EQ(level.manager->CurrentIndex(), 1);
  EXPECT_TRUE(level[1].layer->IsOpen());
  EXPECT_TRUE(AllShown(level[2], true));
  EXPECT_FALSE(level[2].layer->IsOpen());

  // Once per layer: more counts on a cleared layer never skip the next one.
  level[0].layer->Collected();
  level[0].layer->Collected();
  EXPECT_EQ(level.manager->CurrentIndex(), 1);
  EXPECT_FALSE(level[2].layer->IsOpen());

  // The next layer clears the same way, and opens the third.
  level.vehicle.MoveTo(kParked);
  world.StepFrames(2);
  for (const Piece& p : level[1].pieces) Visit(world, level.vehicle, p.Position() + Vec3(0, 0.5f, 0), 40);
  EXPECT_EQ(level.manager->CurrentIndex(), 2);
  EXPECT_TRUE(level[2].layer->IsOpen());
  EXPECT_EQ(assets.inventory.Collected(), 6);
}

TEST_F(CollectableLayerTest, AHiddenLayerKeepsItsCount) {
  LevelPlan plan;
  plan.layers = {Pieces(2), Pieces(2)};
  Level level = LoadLevel(world, assets, plan);
  Visit(world, level.vehicle, level[0].pieces[0].Position(), 40);
  EXPECT_EQ(level[0].layer->PickableHolderCollected(), 1);

  level[0].layer->EnableCollectables(false);
  EXPECT_TRUE(AllShown(level[0], false));
  world.StepFrames(2);
  level[0].layer->EnableCollectables(true);
  EXPECT_EQ(level[0].layer->PickableHolderCollected(), 1);

  Visit(world, level.vehicle, level[0].pieces[1].Position(), 40);
  EXPECT_EQ(level.manager->CurrentIndex(), 1);
}

}  // namespace
