// The physics step and the character body's move allocate nothing once warmed up: every heap
// allocation of this test program, ours and Bullet's, is counted while they run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

#include "PhysicsTestKit.h"
#include "support/alloc/CountingAllocator.h"

namespace {

// Bullet's allocations go through the global operator new too, so one counter sees them all.
void* BulletAlloc(std::size_t n) { return ::operator new(n); }
void BulletFree(void* p) { ::operator delete(p); }

// Installed before main: Bullet's allocations are counted from the first one on.
const bool gBulletHooked = [] {
  btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
  return true;
}();

}  // namespace

namespace {

using namespace platform;
using namespace physics_test;
using testing_support::TestWorld;

class Counter : public Component {
 public:
  int enters = 0, exits = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerExit(Collider&) override { ++exits; }
};

// Breaks once when touched, as a piece of ground does: its collider goes off.
class Piece : public Component {
 public:
  void OnTriggerEnter(Collider&) override { GetComponent<Collider>()->SetEnabled(false); }
};

TEST(AllocationTest, StepsAndMovesAllocateNothingAfterWarmUp) {
  ASSERT_TRUE(gBulletHooked);
  RegisterPhysicsTypes();
  TestWorld tw;
  Floor(tw, 0);
  // A field of trigger pieces the body drives through, with posts it slides along.
  std::vector<Collider*> pieces;
  for (int x = 0; x < 40; ++x) {
    for (int z = 0; z < 40; ++z) {
      SceneObject* piece = Make(tw, "Piece", {x * 0.5f, 0.25f, z * 0.5f});
      pieces.push_back(AddBox(piece, {0.5f, 0.5f, 0.5f}, true));
      if ((x + z) % 2) piece->AddComponent<Piece>();
    }
  }
  for (int i = 0; i < 5; ++i) AddBox(Make(tw, "Post", {3.0f + i * 3, 1, 6.3f}), {0.4f, 2, 0.4f}, false);
  CharacterBody* body = Body(tw, {1, 0.05f, 5});
  body->GetComponent<Walker>()->SetEnabled(false);  // moved by hand below
  auto* counter = body->GetObject().AddComponent<Counter>();
  SceneObject* chunk = Make(tw, "Chunk", {2, 0.3f, 2});
  chunk->AddComponent<KinematicBody>();
  AddSphere(chunk, 0.3f, true);
  tw.StepFrames(5);

  PhysicsWorld& physics = Physics(tw);
  auto lap = [&] {
    for (Collider* c : pieces) c->SetEnabled(true);  // the broken half comes back
    for (int i = 0; i < 200; ++i) {
      const float s = i < 100 ? 1.0f : -1.0f;
      body->SimpleMove({6 * s, 0, 0.8f * s});
      chunk->GetTransform().SetPosition({2 + (i % 100) * 0.15f, 0.3f, 2 + (i % 50) * 0.1f});
      physics.OnPhysicsStep(0.02f);
    }
  };
  lap();
  lap();
  const int entersBefore = counter->enters;
  testing_support::AllocationScope allocations;
  lap();
  const std::size_t allocated = allocations.Count();
  EXPECT_EQ(allocated, 0u);
  EXPECT_GT(counter->enters, entersBefore + 50);  // the lap did drive through pieces
  EXPECT_GT(physics.PairCount(), 0u);
}

TEST(AllocationTest, AHeapOfMovingTriggersMeetingForTheFirstTimeAllocatesNothing) {
  // Bundles on a money pile: moved triggers whose boxes reach over their neighbours, so each meets
  // nearly every other one — far more overlaps than the level has had so far.
  ASSERT_TRUE(gBulletHooked);
  RegisterPhysicsTypes();
  TestWorld tw;
  std::vector<SceneObject*> goods;
  for (int i = 0; i < 80; ++i) {
    SceneObject* good = Make(tw, "Bundle", {i * 10.0f, 0.5f, 0});
    good->AddComponent<KinematicBody>();
    AddBox(good, {1.6f, 4, 1.6f}, true);
    goods.push_back(good);
  }
  tw.StepFrames(3);  // apart: no overlaps yet
  PhysicsWorld& physics = Physics(tw);
  EXPECT_EQ(physics.OverlapCount(), 0u);

  testing_support::AllocationScope allocations;
  for (std::size_t i = 0; i < goods.size(); ++i) {
    goods[i]->GetTransform().SetPosition({(i % 4) * 0.6f, 0.5f + (i / 12) * 0.18f, ((i / 4) % 3) * 0.4f});
  }
  tw.StepFrames(3);
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_GT(physics.OverlapCount(), 2000u);  // all but the pairs of the outer columns
}

TEST(AllocationTest, GoodsMadeReadyAndSwitchedOffBeforeTheFirstStepComeBackWithoutAllocating) {
  // A money pile's bundles made at the level's start: copies at one spot, each a body with a
  // trigger, switched off (last made first) before the physics has run a step.
  ASSERT_TRUE(gBulletHooked);
  RegisterPhysicsTypes();
  TestWorld tw;
  SceneObject* station = Make(tw, "Station", {0, 0, 0});
  AddBox(station, {200, 1, 4}, false);
  auto* counter = station->AddComponent<Counter>();
  SceneObject* vehicle = Make(tw, "Vehicle", {0, 0.5f, 30});  // moving all along, away from the station
  vehicle->AddComponent<KinematicBody>();
  AddBox(vehicle, {2, 1, 2}, true);
  std::vector<SceneObject*> goods;
  for (int i = 0; i < 60; ++i) {
    SceneObject* good = Make(tw, "Bundle", {0, 20, 0});
    good->AddComponent<KinematicBody>();
    AddBox(good, {1, 0.5f, 1}, true);
    goods.push_back(good);
  }
  for (std::size_t i = goods.size(); i-- > 0;) goods[i]->SetActive(false);
  tw.StepFrames(2);

  testing_support::AllocationScope allocations;
  for (std::size_t i = 0; i < goods.size(); ++i) {
    goods[i]->SetActive(true);
    goods[i]->GetTransform().SetPosition({static_cast<float>(i) * 2 - 60, 0.5f, 0});
    tw.StepFrames(1);
  }
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_EQ(counter->enters, 60);  // each one, switched on, lands on the station
}

}  // namespace
