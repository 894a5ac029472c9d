// Counts heap allocations made through operator new while a test asks for it, to show that the
// drawing data's frame-path operations allocate nothing once warmed up.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/AnimationCurve.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/VirtualCamera.h"
#include "support/TestWorld.h"
#include "support/alloc/CountingAllocator.h"

namespace platform {
namespace {

// Allocations made by `f`.
template <class F>
long AllocationsIn(F&& f) {
  testing_support::AllocationScope allocations;
  f();
  return static_cast<long>(allocations.Count());
}

void* volatile gSink = nullptr;

TEST(FramePathAllocationTest, TheCounterSeesAllocations) {
  EXPECT_GT(AllocationsIn([] {
              auto* v = new std::vector<int>(10);
              gSink = v;
              delete v;
            }),
            0);
}

TEST(FramePathAllocationTest, WarmedUpDrawingDataAllocatesNothing) {
  testing_support::TestWorld world;
  SceneObject* camObject = world.Create("Main");
  camObject->SetTag("MainCamera");
  camObject->AddComponent<Camera>();
  SceneObject* a = world.Create("FollowCam");
  a->AddComponent<VirtualCamera>();
  SceneObject* b = world.Create("EndCam");
  b->SetActive(false);  // takes over after the first frame, with a long blend
  b->GetTransform().SetPosition({0, 10, 0});
  auto* end = b->AddComponent<VirtualCamera>();
  end->SetPriority(20);
  end->SetBlendDuration(100);

  Material shared;
  std::vector<MeshRenderer*> renderers;
  for (int i = 0; i < 50; ++i) {
    auto* r = world.Create("Brick")->AddComponent<MeshRenderer>();
    r->SetMesh(Mesh::Builtin(i % 2 ? "cube" : "sphere"));
    r->SetSharedMaterial(&shared);
    renderers.push_back(r);
  }
  SceneObject* killer = world.Create("Killer");
  killer->GetTransform().SetPosition({0, -1, 0});
  auto* particles = world.Create("Dust")->AddComponent<ParticleSystem>();
  particles->SetCollisionEnabled(true);
  particles->AddPlane(killer->GetTransform());
  particles->SetGravityModifier(1);
  particles->SetEmissionRate(500);
  SceneObject* body = world.Create("Worker");
  SceneObject* legs = world.Create("Legs", &body->GetTransform());
  body->SetActive(false);
  auto* animator = body->AddComponent<Animator>();
  AnimatorMotion sit;
  sit.parameter = "sit";
  sit.target = &legs->GetTransform();
  sit.speed = 0.1f;
  animator->AddMotion(sit);
  body->SetActive(true);
  auto* line = world.Create("Indicator")->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  const AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  const int moveId = Animator::StringToHash("sit");
  RenderQueue queue;

  auto frame = [&](int i) {
    // The game's colouring: read the block, set "_BaseColor", write it back.
    for (MeshRenderer* r : renderers) {
      MaterialPropertyBlock block;
      r->GetPropertyBlock(block);
      block.SetColor("_BaseColor", Color(0.1f * static_cast<float>(i % 10), 0, 0, 1));
      block.SetFloat("FillAmount", curve.Evaluate(0.01f * static_cast<float>(i)));
      r->SetPropertyBlock(block);
    }
    Vec2 offset = shared.MainTextureOffset();
    shared.SetMainTextureOffset({offset.x, offset.y - 0.01f});
    animator->SetBool(moveId, i % 20 < 10);
    line->SetPosition(0, {static_cast<float>(i), 0, 0});
    particles->SetStartColor(Color(0, 1, 0, 1));
    (void)Camera::Main();
    queue.Collect(*RenderSystem::Current(), Vec3(0, 0, 0));
  };
  for (int i = 0; i < 30; ++i) {
    if (i == 1) b->SetActive(true);
    frame(i);
    world.StepFrames(1);  // particles reach their steady count, the blend runs, queues grow
  }
  ASSERT_TRUE(CameraBrain::Current()->IsBlending());
  ASSERT_GT(particles->ParticleCount(), 0);
  const long allocations = AllocationsIn([&] {
    for (int i = 30; i < 60; ++i) {
      frame(i);
      particles->Simulate(0.02f);
      animator->Step(0.02f);
      CameraBrain::Current()->OnLateFrame();
    }
  });
  EXPECT_EQ(allocations, 0);
}

// Turns a little every frame, as a spinning diamond does.
class Turning : public Component {
 public:
  void OnFrame() override { GetTransform().RotateWorld({0, 1, 0}); }
};

TEST(FramePathAllocationTest, EffectsMadeAtLoadThatAllStartAtOnceAllocateNothing) {
  // A layer's diamonds: made with the level and switched off, they all come on when the layer
  // opens, each playing its sparkle and turning every frame — more at once than ever before.
  testing_support::TestWorld world;
  std::vector<SceneObject*> diamonds;
  for (int i = 0; i < 200; ++i) {
    SceneObject* diamond = world.Create("Diamond");
    diamond->AddComponent<ParticleSystem>();  // plays when switched on
    diamond->AddComponent<Turning>();
    diamond->SetActive(false);
    diamonds.push_back(diamond);
  }
  world.Create("Turning")->AddComponent<Turning>();  // the lists have been run once
  world.StepFrames(2);

  const long allocations = AllocationsIn([&] {
    for (SceneObject* d : diamonds) d->SetActive(true);
    world.StepFrames(3);
  });
  EXPECT_EQ(allocations, 0);
  ASSERT_NE(ParticleSimulation::Current(), nullptr);
  EXPECT_EQ(ParticleSimulation::Current()->ActiveCount(), 200u);
}

}  // namespace
}  // namespace platform
