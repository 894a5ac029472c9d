/*
 * Drives a particle system through a test world with a fixed 0.02 s step and checks how many
 * particles live, where they are and when the system plays or goes idle. Tests configure a system,
 * start it with Play or Emit, step frames and read the count and positions back, so expected
 * numbers follow from frames times 0.02 s. Lifetimes of 100 s keep ageing out of the tests that
 * are not about it. The last test builds its own worlds to compare seeds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/random/Random.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // A system that emits only when told to, straight along +z unless changed.
  ParticleSystem* Make(const char* name = "Particles") {
    SceneObject* o = world.Create(name);
    // The object is inactive while the component is added and switched on afterwards. Stop(true)
    // and the zero rate then cancel the self-start that the determinism test relies on, so a test
    // begins with no particles.
    o->SetActive(false);
    auto* p = o->AddComponent<ParticleSystem>();
    o->SetActive(true);
    p->Stop(true);
    p->SetEmissionRate(0);
    return p;
  }
  testing_support::TestWorld world;  // 0.02 s frames
};

TEST_F(ParticleSystemTest, EmitsAtItsRateWhilePlaying) {
  ParticleSystem* p = Make();
  p->SetEmissionRate(50);  // one per 0.02 s frame
  p->SetStartLifetime(100);
  p->Play();
  EXPECT_TRUE(p->IsPlaying());
  world.StepFrames(10);
  EXPECT_EQ(p->ParticleCount(), 10);
  p->Stop();
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_TRUE(p->HasLife()) << "stopping lets the live particles finish";
  world.StepFrames(10);
  EXPECT_EQ(p->ParticleCount(), 10);
  p->Stop(true);
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->HasLife());
}

TEST_F(ParticleSystemTest, PlayWhilePlayingDoesNotRestartTheCycle) {
  ParticleSystem* p = Make();
  p->SetDuration(1);
  p->Play();
  world.StepFrames(10);
  // Ten frames are 0.2 s. The 0.15 bound makes sure the cycle has moved on, since a time still at
  // zero would pass the equality below even after a restart.
  const float t = p->CycleTime();
  EXPECT_GT(t, 0.15f);
  p->Play();
  EXPECT_EQ(p->CycleTime(), t);
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycle) {
  ParticleSystem* p = Make();
  p->SetDuration(0.5f);
  p->SetStartLifetime(100);
  p->SetLooping(true);
  // Expected counts: 3 after the first frame, 3 + 2 = 5 after 0.28 s, and 5 + 3 = 8 after the
  // cycle wraps at 0.5 s.
  p->AddBurst(0, 3);
  p->AddBurst(0.25f, 2);
  p->Play();
  world.StepFrames(1);
  EXPECT_EQ(p->ParticleCount(), 3);
  world.StepFrames(13);  // 0.28 s
  EXPECT_EQ(p->ParticleCount(), 5);
  world.StepFrames(12);  // 0.52 s: the next cycle's burst at 0 came, not yet the one at 0.25
  EXPECT_EQ(p->ParticleCount(), 8);
}

TEST_F(ParticleSystemTest, AOneShotStopsPlayingWhenItsLastParticleDies) {
  ParticleSystem* p = Make();
  p->SetLooping(false);
  p->SetDuration(0.1f);
  p->SetStartLifetime(0.2f);
  p->Play();
  // Born at cycle time 0 with 0.2 s to live, these outlast the 0.1 s cycle. That opens the gap in
  // which emission is over but the system still counts as playing.
  p->Emit(4);
  world.StepFrames(6);  // 0.12 s: emission over, particles still alive
  EXPECT_FALSE(p->IsEmitting());
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_EQ(p->ParticleCount(), 4);
  world.StepFrames(5);  // 0.22 s: all gone
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(ParticleSimulation::Current()->ActiveCount(), 0u) << "an idle system leaves the simulation";
  p->Play();
  EXPECT_TRUE(p->IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesEndWhereTheyCrossACollisionPlane) {
  ParticleSystem* p = Make();
  p->SetSimulateInWorldSpace(true);
  // With no start speed only gravity moves the particles, so the fall time can be worked out by
  // hand.
  p->SetStartSpeed(0);
  p->SetGravityModifier(1);
  p->SetStartLifetime(100);
  p->GetTransform().SetPosition({0, 1, 0});
  SceneObject* killer = world.Create("Killer");
  killer->GetTransform().SetPosition({0, 0, 0});  // facing +y: particles falling through it end
  p->AddPlane(killer->GetTransform());
  p->Emit(5);
  // Without collision the plane does nothing.
  world.StepFrames(30);
  EXPECT_EQ(p->ParticleCount(), 5);
  // 0.6 s of fall is about 0.5 * 9.81 * 0.36 = 1.77 units, which takes a particle from y = 1 to
  // about -0.77.
  EXPECT_LT(p->ParticleWorldPosition(0).y, 0);
  // The first five are already below the plane, so they are removed and only the new five are
  // timed.
  p->Clear();
  p->SetCollisionEnabled(true);
  p->Emit(5);
  int frames = 0;
  // The cap of 100 frames ends the loop if nothing collides. Checking the survivors after each
  // step catches a particle left below the plane for even one frame.
  while (p->ParticleCount() > 0 && frames < 100) {
    world.StepFrames(1);
    ++frames;
    for (int i = 0; i < p->ParticleCount(); ++i) EXPECT_GE(p->ParticleWorldPosition(i).y, 0.0f);
  }
  EXPECT_EQ(p->ParticleCount(), 0);
  // Falling 1 unit at 9.81 takes about 0.45 s.
  EXPECT_NEAR(frames * 0.02f, 0.45f, 0.05f);
}

TEST_F(ParticleSystemTest, PlanesFollowTheirTransformsAndDestroyedPlanesAreIgnored) {
  ParticleSystem* p = Make();
  p->SetStartSpeed(1);  // along +z, local space
  p->SetStartLifetime(100);
  p->SetCollisionEnabled(true);
  SceneObject* wall = world.Create("Wall");
  wall->GetTransform().SetPosition({0, 0, 0.5f});
  wall->GetTransform().SetRotation(math::Euler({-90, 0, 0}));  // +y turned to face -z
  p->AddPlane(wall->GetTransform());
  EXPECT_EQ(p->PlaneCount(), 1);
  p->Emit(1);
  world.StepFrames(20);  // 0.4 s: still in front of the wall
  EXPECT_EQ(p->ParticleCount(), 1);
  world.StepFrames(10);  // 0.6 s: crossed it
  EXPECT_EQ(p->ParticleCount(), 0);
  Destroy(wall);
  p->Emit(1);
  // 40 frames carry the particle 0.8 units, beyond the 0.5 where the wall stood, so it would have
  // ended there had the plane still counted.
  world.StepFrames(40);
  EXPECT_EQ(p->ParticleCount(), 1);
  EXPECT_EQ(p->GetPlane(0), nullptr);
}

TEST_F(ParticleSystemTest, StartColourAppliesToNewParticles) {
  ParticleSystem* p = Make();
  p->SetStartLifetime(100);
  p->Emit(1);
  p->SetStartColor(Color(1, 0, 0, 0.5f));
  p->Emit(1);
  ASSERT_EQ(p->ParticleCount(), 2);
  // The colour is taken at birth: the particle emitted before the change keeps the default white.
  EXPECT_EQ(p->Particles()[0].color, Color::White());
  EXPECT_EQ(p->Particles()[1].color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(p->StartColor(), Color(1, 0, 0, 0.5f));
}

TEST_F(ParticleSystemTest, TheCapacityIsMadeOnceAndNeverExceeded) {
  ParticleSystem* p = Make();
  p->SetStartLifetime(100);
  p->Emit(p->MaxParticles() + 50);
  EXPECT_EQ(p->ParticleCount(), p->MaxParticles());
  // The address of the pool is kept to show that clearing and emitting again does not allocate a
  // new one.
  const Particle* storage = p->Particles().data();
  p->Clear();
  p->Emit(10);
  EXPECT_EQ(p->Particles().data(), storage) << "the pool is reused";
}

TEST_F(ParticleSystemTest, DeactivatingTheObjectStopsAndClears) {
  ParticleSystem* p = Make();
  p->SetStartLifetime(100);
  p->Play();
  p->Emit(3);
  p->GetObject().SetActive(false);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(p->ParticleCount(), 0);
  world.StepFrames(1);
  EXPECT_EQ(ParticleSimulation::Current()->ActiveCount(), 0u);
}

TEST(ParticleDeterminismTest, TheSameSeedGivesTheSameParticles) {
  // Each run has its own world, so nothing but the seed can differ. The system is added to an
  // active object without Make and starts by itself.
  auto run = [](std::uint64_t seed) {
    testing_support::TestWorld world(0.02f, seed);
    SceneObject* o = world.Create("P");
    auto* p = o->AddComponent<ParticleSystem>();
    p->SetStartLifetime(100);
    world.StepFrames(20);
    std::vector<Vec3> out;
    for (int i = 0; i < p->ParticleCount(); ++i) out.push_back(p->ParticleWorldPosition(i));
    return out;
  };
  const auto a = run(7), b = run(7), c = run(8);
  // Two empty lists would compare equal and hide a system that never emitted.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
}  // namespace platform
