// Counts heap allocations made through operator new while a test asks for it, to show that a
// drawn frame (scene, shadows, liquid, lines, particles, interface, readout) allocates nothing
// once the front end's buffers have grown to the scene.
#include <gtest/gtest.h>

#include <cstdlib>

#include "FrontendFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextBuilder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "support/alloc/CountingAllocator.h"

namespace platform::frontend_test {
namespace {

using DrawAllocationTest = FrontendFixture;

TEST_F(DrawAllocationTest, DrawnFramesAllocateNothingOnceWarm) {
  SceneObject* cam = world.Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  cam->GetTransform().SetPositionAndRotation(Vec3(0, 8, -12), math::Euler(Vec3(30, 0, 0)));
  Material caster, liquid, track;
  caster.MutableProperties().SetFloat("_BlobShadow", 1);
  liquid.SetShader("liquid");
  liquid.MutableProperties().SetFloat("FillAmount", 0.5f);
  track.SetMainTexture("stripes");
  // Each material takes a different path through the renderer: a blob shadow, the liquid shader
  // and a texture.
  Material* materials[] = {&caster, &liquid, &track};
  for (int i = 0; i < 60; ++i) {
    SceneObject* o = world.Create("Piece");
    // The 60 pieces form six rows of ten, with x from -5 to 4 and z from 0 to 5. Two meshes
    // against three materials give all six pairings, ten of each.
    o->GetTransform().SetPosition(Vec3(static_cast<float>(i % 10) - 5, 0.5f, static_cast<float>(i / 10)));
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(Mesh::Builtin(i % 2 ? "cube" : "sphere"));
    r->SetSharedMaterial(materials[i % 3]);
  }
  world.Create("Ground")->AddComponent<BoxCollider>()->SetSize(Vec3(40, 1, 40));
  SceneObject* vehicle = world.Create("Vehicle");
  vehicle->GetTransform().SetPosition(Vec3(0, 2, 0));
  vehicle->AddComponent<CharacterBody>();
  auto* hull = world.Create("Hull", &vehicle->GetTransform())->AddComponent<MeshRenderer>();
  hull->SetMesh(Mesh::Builtin("cube"));
  auto* line = world.Create("Line")->AddComponent<LineRenderer>();
  const Vec3 points[] = {Vec3(-3, 1, 0), Vec3(0, 2, 1), Vec3(3, 1, 0)};
  line->SetPositions(points, 3);
  auto* sparks = world.Create("Sparks")->AddComponent<ParticleSystem>();
  // The lifetime far outlasts the 40 frames drawn, so none of the 50 particles expires during the
  // count.
  sparks->SetStartLifetime(100);
  sparks->SetEmissionRate(0);  // a steady count: growth is not what this measures
  sparks->Emit(50);
  SceneObject* canvas = world.Create("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* panel = world.Create("Panel", &canvas->GetTransform());
  panel->GetTransform().SetLocalPosition(Vec3(270, 900, 0));
  panel->AddComponent<UiImage>()->SetCornerRadius(20);
  auto* money = world.Create("Money", &panel->GetTransform())->AddComponent<UiText>();
  money->Rect()->SetSize(Vec2(300, 80));
  frontend.Overlay().SetVisible(true);

  TextBuilder text(32);
  // One frame of work: the text and a character's offset change each time, so the interface cannot
  // simply reuse what it drew before.
  auto frame = [&](int n) {
    // Clearing and refilling one builder reuses its storage. The numbers run from 700000 to
    // 700273, so the text stays eight characters long and never outgrows the 32 asked for.
    money->SetText(text.Clear().Append("$ ").Append(n * 7));
    money->SetCharacterOffset(0, Vec3(0, static_cast<float>(n % 5), 0));
    world.StepFrames(1);
    frontend.Present();
  };
  // These frames let the buffers grow to the scene's size; what they allocate is not counted.
  for (int i = 0; i < 20; ++i) frame(100000 + i);
  testing_support::AllocationScope allocations;
  for (int i = 0; i < 20; ++i) frame(100020 + i);
  // The count is read before the checks, so nothing the test library allocates can be added to it.
  const std::size_t allocated = allocations.Count();
  EXPECT_EQ(allocated, 0u);
  // A frame that drew nothing would also allocate nothing, so make sure shadows and particles were
  // really drawn.
  EXPECT_GT(frontend.Scene().LastStats().shadows, 0u);
  EXPECT_GT(frontend.Scene().LastStats().particles, 0u);
}

}  // namespace
}  // namespace platform::frontend_test
