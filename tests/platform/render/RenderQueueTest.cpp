/*
 * Checks how the render queue turns the scene's renderers into ordered batches. Tests place
 * objects in a test world, call Collect with either an eye position or a full view, and then read
 * items, batches, lines and particle systems. A batch refers to a run of items that share a mesh
 * and material, reached through ItemsOf. Collect has to be called again after a scene change,
 * because the lists describe the scene as it was at the last call.
 */
#include <gtest/gtest.h>

#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSystem.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

class RenderQueueTest : public ::testing::Test {
 protected:
  // A null mesh is allowed here and gives a renderer that the queue should skip.
  MeshRenderer* Make(const char* name, Mesh* mesh, Material* mat, const Vec3& at = {0, 0, 0}) {
    SceneObject* o = world.Create(name);
    o->GetTransform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(mat);
    return r;
  }
  testing_support::TestWorld world;
  Material brick, ground, glass;
  RenderQueue queue;
};

TEST_F(RenderQueueTest, GroupsVisibleRenderersByMeshAndMaterial) {
  // The shader name alone makes this material's batches transparent; the colour's alpha is not
  // touched.
  glass.SetShader("transparent");
  brick.SetColor(Color(0.5f, 0.5f, 0.5f, 1));
  Mesh* cube = Mesh::Builtin("cube");
  Mesh* sphere = Mesh::Builtin("sphere");
  MeshRenderer* b1 = Make("B1", cube, &brick, {1, 0, 0});
  Make("G1", cube, &ground);
  Make("B2", cube, &brick, {2, 0, 0});
  Make("S1", sphere, &brick);
  Make("Far", cube, &glass, {0, 0, 50});
  Make("Near", cube, &glass, {0, 0, 5});
  Make("NoMesh", nullptr, &brick);
  MeshRenderer* off = Make("Off", cube, &brick);
  off->SetEnabled(false);
  MeshRenderer* hidden = Make("Hidden", cube, &brick);
  hidden->GetObject().SetActive(false);
  // Only B1 gets the block. It must still share a batch with B2, so the colour belongs to the item
  // and not to the batch.
  MaterialPropertyBlock block;
  block.SetColor("_BaseColor", Color(1, 0, 0, 1));
  b1->SetPropertyBlock(block);

  // Nine renderers are made and six should be listed: four opaque and two transparent. NoMesh, Off
  // and Hidden drop out for want of a mesh, an enabled component and an active object.
  queue.Collect(*RenderSystem::Current(), Vec3(0, 0, 0));
  std::size_t opaqueItems = 0;
  bool seenTransparent = false;
  for (const RenderBatch& b : queue.Batches()) {
    if (b.transparent) {
      seenTransparent = true;
      continue;
    }
    // Once a transparent batch has gone by, an opaque one after it fails here. Opaque items are
    // counted on the way, so the total also catches a lost or doubled renderer.
    EXPECT_FALSE(seenTransparent) << "opaque batches come first";
    opaqueItems += b.count;
    for (std::size_t i = 0; i < b.count; ++i) {
      const RenderItem& item = queue.ItemsOf(b)[i];
      EXPECT_EQ(item.renderer->GetMesh(), b.mesh);
      EXPECT_EQ(item.renderer->SharedMaterial(), b.material);
    }
  }
  EXPECT_EQ(opaqueItems, 4u);  // B1, G1, B2, S1
  // Brick cubes share one batch.
  int brickCubeBatches = 0;
  for (const RenderBatch& b : queue.Batches()) {
    if (b.mesh == cube && b.material == &brick) {
      ++brickCubeBatches;
      EXPECT_EQ(b.count, 2u);
    }
  }
  EXPECT_EQ(brickCubeBatches, 1);
  // Colours: the block's "_BaseColor" over the material's colour; world matrices from transforms.
  for (const RenderItem& item : queue.Items()) {
    if (item.renderer == b1) {
      EXPECT_EQ(item.color, Color(1, 0, 0, 1));
      // glm matrices are stored by column, so column 3 holds the translation.
      EXPECT_EQ(Vec3(item.world[3]), Vec3(1, 0, 0));
    } else if (item.renderer->SharedMaterial() == &brick) {
      EXPECT_EQ(item.color, Color(0.5f, 0.5f, 0.5f, 1));
    }
  }
  // See-through ones last, far to near (the two share a mesh and material: one batch, in order).
  const RenderBatch& last = queue.Batches().back();
  ASSERT_TRUE(last.transparent);
  ASSERT_EQ(last.count, 2u);
  // Seen from the origin, Far is 50 units away and Near is 5. Blending needs the farther surface
  // drawn first, so the order inside the batch matters as well as the order of batches.
  EXPECT_EQ(queue.ItemsOf(last)[0].renderer->GetObject().Name(), "Far");
  EXPECT_EQ(queue.ItemsOf(last)[1].renderer->GetObject().Name(), "Near");
}

TEST_F(RenderQueueTest, LinesAndParticlesAreListedWhenThereIsSomethingToDraw) {
  auto* line = world.Create("Line")->AddComponent<LineRenderer>();
  auto* particles = world.Create("Dust")->AddComponent<ParticleSystem>();
  // A new system starts on its own, so it is stopped and cleared to make the first Collect see no
  // particles.
  particles->Stop(true);
  queue.Collect(*RenderSystem::Current(), Vec3(0, 0, 0));
  EXPECT_TRUE(queue.Lines().empty());
  EXPECT_TRUE(queue.ParticleSystems().empty());
  // A fresh line has no points and is left out; two points are enough for it to be listed.
  line->SetPositionCount(2);
  particles->Emit(3);
  queue.Collect(*RenderSystem::Current(), Vec3(0, 0, 0));
  ASSERT_EQ(queue.Lines().size(), 1u);
  EXPECT_EQ(queue.Lines()[0], line);
  ASSERT_EQ(queue.ParticleSystems().size(), 1u);
  line->SetEnabled(false);
  queue.Collect(*RenderSystem::Current(), Vec3(0, 0, 0));
  EXPECT_TRUE(queue.Lines().empty());
}

// Seen from the origin looking along +z (60 degrees high, 540 x 960 pixels): what lies outside
// the view is left out, small far round things are drawn with their stand-ins.
TEST_F(RenderQueueTest, TheViewLeavesOutWhatItCannotSeeAndDrawsSmallFarThingsCoarser) {
  const Mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 1000.0f);
  // The last value is the picture height in pixels, which turns a size in units into a size on
  // screen. The projection is left-handed with depth from -1 to 1, matching a view that looks
  // along +z.
  const RenderView view{Vec3(0, 0, 0), projection * math::LookAtView(Vec3(0, 0, 0), math::Identity()), 960.0f};
  Mesh* cube = Mesh::Builtin("cube");
  Mesh* sphere = Mesh::Builtin("sphere");
  ASSERT_NE(sphere->Coarser(), nullptr);
  // At z = 5 the view reaches 5 * tan(30) = 2.9 units up and 2.9 * 0.5625 = 1.6 sideways, so the
  // cube at y = 4 is itself out of sight and is kept for its shadow. One unit at distance d covers
  // about 831 / d pixels: at 60 that is 13.9, and the diagonal of a unit box, 1.73, gives the 24
  // quoted for the far sphere.
  struct Case {
    const char* name;
    Mesh* mesh;
    Vec3 at;
    bool drawn;
    bool coarse;
  };
  const Case cases[] = {
      {"in front", cube, {0, 0, 5}, true, false},
      {"behind the eye", cube, {0, 0, -5}, false, false},
      {"far to the left", cube, {-20, 0, 5}, false, false},
      {"over the top edge, its shadow in sight", cube, {0, 4, 5}, true, false},
      {"high over the top edge", cube, {0, 40, 5}, false, false},
      {"sphere near", sphere, {1, 0, 4}, true, false},  // its box about 360 pixels across
      {"sphere far", sphere, {0, 0, 60}, true, true},   // about 24
  };
  // Names must differ between cases, because the loop below finds each renderer by its object's
  // name.
  for (const Case& c : cases) Make(c.name, c.mesh, &brick, c.at);
  queue.Collect(*RenderSystem::Current(), view);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stays null when no batch holds the object, which is how a culled case is told from a drawn
    // one.
    const Mesh* drawnWith = nullptr;
    for (const RenderBatch& b : queue.Batches()) {
      for (std::size_t i = 0; i < b.count; ++i) {
        if (queue.ItemsOf(b)[i].renderer->GetObject().Name() == c.name) drawnWith = b.mesh;
      }
    }
    EXPECT_EQ(drawnWith != nullptr, c.drawn);
    if (c.drawn) EXPECT_EQ(drawnWith, c.coarse ? c.mesh->Coarser() : c.mesh);
  }
  // Without a view everything is drawn at full detail.
  queue.Collect(*RenderSystem::Current(), Vec3(0, 0, 0));
  EXPECT_EQ(queue.Items().size(), std::size(cases));
  for (const RenderBatch& b : queue.Batches()) EXPECT_TRUE(b.mesh == cube || b.mesh == sphere);
}

TEST_F(RenderQueueTest, CollectingAgainReusesItsBuffers) {
  Mesh* cube = Mesh::Builtin("cube");
  // Odd numbers get brick and even ones ground, which makes 50 items in two batches.
  for (int i = 0; i < 50; ++i) Make("B", cube, i % 2 ? &brick : &ground, {static_cast<float>(i), 0, 0});
  queue.Collect(*RenderSystem::Current(), Vec3(0, 0, 0));
  // These addresses are taken after the first Collect, when the buffers have grown to fit. A
  // reallocation in a later frame would normally move them.
  const RenderItem* items = queue.Items().data();
  const RenderBatch* batches = queue.Batches().data();
  for (int frame = 0; frame < 5; ++frame) {
    world.StepFrames(1);
    queue.Collect(*RenderSystem::Current(), Vec3(0, 0, 0));
    EXPECT_EQ(queue.Items().data(), items);
    EXPECT_EQ(queue.Batches().data(), batches);
  }
  EXPECT_EQ(queue.Items().size(), 50u);
  EXPECT_EQ(queue.Batches().size(), 2u);
}

TEST_F(RenderQueueTest, DestroyedRenderersLeaveTheDrawnSet) {
  MeshRenderer* r = Make("R", Mesh::Builtin("cube"), &brick);
  EXPECT_TRUE(r->IsVisible());
  const std::size_t before = RenderSystem::Current()->Renderers().size();
  Destroy(&r->GetObject());
  // No frame is stepped after Destroy, so the renderer has to leave the list at once and not at
  // the end of the frame.
  EXPECT_EQ(RenderSystem::Current()->Renderers().size(), before - 1);
}

}  // namespace
}  // namespace platform
