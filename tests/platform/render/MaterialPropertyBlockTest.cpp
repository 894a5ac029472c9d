/*
 * Checks the small table of named shader values that can override a material for one renderer. The
 * first tests use MaterialPropertyBlock by itself: lookup by name or id, value kinds, copying and
 * the fixed capacity. The others pass blocks through a MeshRenderer, where values travel by copy:
 * read the block, change it, write it back. Until that last step the renderer is unchanged, and
 * the material it shares with others stays untouched throughout.
 */
#include <gtest/gtest.h>

#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

TEST(MaterialPropertyBlockTest, UnsetValuesHaveTheirDefaults) {
  MaterialPropertyBlock b;
  EXPECT_TRUE(b.IsEmpty());
  // A missing colour reads as white, the neutral factor when colours are multiplied, while missing
  // floats and vectors read as zero. Has... tells a missing value from one set to its default.
  EXPECT_EQ(b.GetColor("_BaseColor"), Color::White());
  EXPECT_FALSE(b.HasColor("_BaseColor"));
  EXPECT_EQ(b.GetFloat("FillAmount"), 0.0f);
  EXPECT_FALSE(b.HasFloat("FillAmount"));
  EXPECT_EQ(b.GetVector("Offset"), Vec4(0, 0, 0, 0));
}

TEST(MaterialPropertyBlockTest, NamesAndIdsReachTheSameSlot) {
  const int id = MaterialPropertyBlock::PropertyToId("LiquidColor");
  // The second name is put together at run time, so the id must depend on the text and not on the
  // literal's address.
  EXPECT_EQ(id, MaterialPropertyBlock::PropertyToId(std::string("Liquid") + "Color"));
  EXPECT_NE(id, MaterialPropertyBlock::PropertyToId("FresnelColor"));
  EXPECT_EQ(MaterialPropertyBlock::IdToName(id), "LiquidColor");

  MaterialPropertyBlock b;
  b.SetColor("LiquidColor", Color(1, 0, 0, 1));
  EXPECT_EQ(b.GetColor(id), Color(1, 0, 0, 1));
  b.SetColor(id, Color(0, 1, 0, 0.5f));
  EXPECT_EQ(b.GetColor("LiquidColor"), Color(0, 1, 0, 0.5f));
  // Writing by name and then by id filled one slot, not two.
  EXPECT_EQ(b.Count(), 1);
}

TEST(MaterialPropertyBlockTest, KindsAreKeptApart) {
  MaterialPropertyBlock b;
  b.SetFloat("FillAmount", 0.75f);
  EXPECT_TRUE(b.HasFloat("FillAmount"));
  EXPECT_FALSE(b.HasColor("FillAmount"));
  EXPECT_EQ(b.GetColor("FillAmount"), Color::White());
  // One name is one shader property: setting another kind replaces the value.
  b.SetColor("FillAmount", Color(0, 0, 0, 1));
  EXPECT_FALSE(b.HasFloat("FillAmount"));
  EXPECT_EQ(b.Count(), 1);
  b.SetVector("Wave", Vec4(1, 2, 3, 4));
  // Vectors and colours count as the same kind, four floats each, so either can be read as the
  // other. Floats are a separate kind.
  EXPECT_TRUE(b.HasColor("Wave"));
  EXPECT_EQ(b.GetColor("Wave"), Color(1, 2, 3, 4));
}

TEST(MaterialPropertyBlockTest, CopiesAreIndependent) {
  MaterialPropertyBlock a;
  a.SetColor("_BaseColor", Color(1, 0, 0, 1));
  MaterialPropertyBlock b = a;
  b.SetColor("_BaseColor", Color(0, 0, 1, 1));
  b.SetFloat("FillAmount", 1);
  EXPECT_EQ(a.GetColor("_BaseColor"), Color(1, 0, 0, 1));
  EXPECT_FALSE(a.HasFloat("FillAmount"));
  // Assignment replaces the whole content: a gives up its red and takes both the blue colour and
  // the "FillAmount" of b.
  a = b;
  EXPECT_TRUE(a == b);
  a.Clear();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_FALSE(b.IsEmpty());
}

TEST(MaterialPropertyBlockTest, AFullBlockRefusesNewNamesButKeepsUpdatingOldOnes) {
  MaterialPropertyBlock b;
  const char* names[] = {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7"};
  // Ties the list to the block's capacity, so that a change of kCapacity stops the build here
  // instead of letting the loop below run past the names.
  static_assert(sizeof names / sizeof names[0] == MaterialPropertyBlock::kCapacity);
  for (int i = 0; i < MaterialPropertyBlock::kCapacity; ++i) b.SetFloat(names[i], static_cast<float>(i));
  // The ninth name finds no free slot and is dropped, leaving the eight stored values as they
  // were.
  b.SetFloat("one too many", 1);
  EXPECT_FALSE(b.HasFloat("one too many"));
  EXPECT_EQ(b.Count(), MaterialPropertyBlock::kCapacity);
  // A name that already has a slot needs no new one, so updates still work in a full block.
  b.SetFloat("p3", 30);
  EXPECT_EQ(b.GetFloat("p3"), 30);
}

class RendererBlockTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  Material shared;
};

TEST_F(RendererBlockTest, ReadingGivesACopyAndWritingTouchesOneRendererOnly) {
  // Grey differs from the colours written to the blocks, so a write that leaked into the material
  // would show in the check further down.
  shared.SetColor(Color(0.5f, 0.5f, 0.5f, 1));
  auto* a = world.Create("A")->AddComponent<MeshRenderer>();
  auto* b = world.Create("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(&shared);
  b->SetSharedMaterial(&shared);
  EXPECT_FALSE(a->HasPropertyBlock());

  // The game's colouring: read the block, set "_BaseColor", write it back.
  MaterialPropertyBlock block;
  // The renderer has no block yet, so this hands back an empty one.
  a->GetPropertyBlock(block);
  block.SetColor("_BaseColor", Color(1, 0, 0, 1));
  EXPECT_FALSE(a->HasPropertyBlock()) << "changing the copy must not reach the renderer";
  a->SetPropertyBlock(block);
  // Changes the caller's block after the write; readA must still show red.
  block.SetColor("_BaseColor", Color(0, 1, 0, 1));  // the renderer keeps its own copy

  MaterialPropertyBlock readA, readB;
  a->GetPropertyBlock(readA);
  b->GetPropertyBlock(readB);
  EXPECT_EQ(readA.GetColor("_BaseColor"), Color(1, 0, 0, 1));
  EXPECT_TRUE(readB.IsEmpty());
  EXPECT_FALSE(b->HasPropertyBlock());
  EXPECT_EQ(shared.Color(), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_TRUE(shared.Properties().IsEmpty());
  // Both renderers still share one material: the override did not make a private copy of it.
  EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());

  // Writing an empty block takes the override away.
  a->SetPropertyBlock(MaterialPropertyBlock());
  EXPECT_FALSE(a->HasPropertyBlock());
}

TEST_F(RendererBlockTest, ReadingIntoAUsedBlockReplacesItsContents) {
  auto* r = world.Create("R")->AddComponent<MeshRenderer>();
  MaterialPropertyBlock stale;
  stale.SetFloat("FillAmount", 3);
  // The renderer has no block of its own, so the old "FillAmount" must vanish. If reading merged
  // instead, a block reused in a loop over renderers would carry values from one to the next.
  r->GetPropertyBlock(stale);
  EXPECT_TRUE(stale.IsEmpty());
}

TEST(MaterialTest, TextureOffsetIsSharedByItsUsers) {
  Material track;
  EXPECT_EQ(track.Shader(), "lit");
  EXPECT_EQ(track.MainTextureOffset(), Vec2(0, 0));
  Vec2 o = track.MainTextureOffset();
  // Scrolling is done by reading the offset, moving it and writing it back, as the offset is
  // returned by value.
  track.SetMainTextureOffset(Vec2(o.x, o.y - 0.25f));
  EXPECT_EQ(track.MainTextureOffset(), Vec2(0, -0.25f));
}

// A brick's shadow mark is set once and stays through the colour changes the game makes later.
TEST(MaterialPropertyBlockTest, ABlobShadowMarksItsRendererAndTheMarkSurvivesRecolouring) {
  testing_support::TestWorld world;
  SceneObject* brick = world.Create("Brick");
  auto* renderer = brick->AddComponent<MeshRenderer>();
  auto* shadow = brick->AddComponent<BlobShadow>();
  // The frame lets the shadow component write its mark into the renderer's block before the block
  // is read.
  world.StepFrames(1);
  MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block);
  ASSERT_TRUE(block.HasFloat(BlobShadow::kProperty));
  EXPECT_EQ(block.GetFloat(BlobShadow::kProperty), shadow->Strength());
  block.SetColor("_BaseColor", Color(1, 0, 0, 1));
  // The mark survives because the block was read before the colour was changed. Writing a fresh
  // block with just the colour would replace the whole content and lose it.
  renderer->SetPropertyBlock(block);
  MaterialPropertyBlock again;
  renderer->GetPropertyBlock(again);
  EXPECT_EQ(again.GetFloat(BlobShadow::kProperty), shadow->Strength());
}

}  // namespace
}  // namespace platform
