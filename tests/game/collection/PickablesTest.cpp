// The loose parts of pickables holders: the settings' draws, the hop, the homing flight and its
// arrival test, the colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "CollectionTestKit.h"
#include "game/collection/Pickables.h"
#include "game/collection/PickablesSettings.h"
#include "game/core/Helper.h"
#include "platform/random/Random.h"
#include "platform/scene/World.h"
#include "platform/tasks/TaskScheduler.h"
#include "platform/time/Time.h"
#include "support/alloc/CountingAllocator.h"

using namespace collection_test;
using platform::Vec2;
using testing_support::TestWorld;

namespace {

constexpr float kEps = 1e-4f;

struct PickablesTest : ::testing::Test {
  Assets assets;  // registers the game's types
  TestWorld world;
  game::PickablesSettings settings;

  // A part with a look at `at`, using the test's settings unless told otherwise.
  game::Pickables* MakePart(const Vec3& at, bool withSettings = true) {
    platform::SceneObject* o = world.Create("Part");
    o->GetTransform().SetPosition(at);
    o->AddComponent<platform::MeshRenderer>();
    auto* part = o->AddComponent<game::Pickables>();
    if (withSettings) SetField(*part, "settings", &settings);
    return part;
  }
  platform::Transform& MakeTarget(const Vec3& at) {
    platform::SceneObject* o = world.Create("Target");
    o->GetTransform().SetPosition(at);
    return o->GetTransform();
  }
  // Runs frames until the hop is over (the homing begins with the next frame); false if it never ends.
  bool StepUntilHoming(const game::Pickables& part, int maxFrames = 100) {
    for (int i = 0; i < maxFrames && !part.IsHoming(); ++i) world.StepFrames(1);
    return part.IsHoming();
  }
  static Vec3 Pos(const game::Pickables& p) { return p.GetTransform().Position(); }
  static bool Gone(const game::Pickables& p) { return !p.GetObject().ActiveSelf(); }
};

void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST_F(PickablesTest, SettingsDrawAFreshValueWithinEachRangeOnEveryRead) {
  struct Case {
    const char* name;
    Vec2 jump, duration;
  };
  const Case cases[] = {
      {"defaults", {0.5f, 2.0f}, {0.1f, 0.8f}},
      {"narrow", {1.0f, 1.01f}, {0.3f, 0.31f}},
      {"a single value", {1.5f, 1.5f}, {0.4f, 0.4f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::PickablesSettings s;
    SetField(s, "jumpPower", c.jump);
    SetField(s, "collectDuration", c.duration);
    float jumpLow = 1e9f, jumpHigh = -1e9f, durationLow = 1e9f, durationHigh = -1e9f;
    int repeats = 0;
    float previous = -1;
    for (int i = 0; i < 2000; ++i) {
      const float j = s.JumpPower(), d = s.CollectDuration();
      jumpLow = std::min(jumpLow, j), jumpHigh = std::max(jumpHigh, j);
      durationLow = std::min(durationLow, d), durationHigh = std::max(durationHigh, d);
      if (j == previous) ++repeats;
      previous = j;
    }
    EXPECT_GE(jumpLow, c.jump.x);
    EXPECT_LE(jumpHigh, c.jump.y);
    EXPECT_GE(durationLow, c.duration.x);
    EXPECT_LE(durationHigh, c.duration.y);
    // The draws cover the range, not one corner of it.
    EXPECT_LE(jumpLow, c.jump.x + (c.jump.y - c.jump.x) * 0.01f);
    EXPECT_GE(jumpHigh, c.jump.y - (c.jump.y - c.jump.x) * 0.01f);
    EXPECT_LE(durationLow, c.duration.x + (c.duration.y - c.duration.x) * 0.01f);
    EXPECT_GE(durationHigh, c.duration.y - (c.duration.y - c.duration.x) * 0.01f);
    if (c.jump.x != c.jump.y) {
      EXPECT_LT(repeats, 10) << "a fresh value on every read";
    }
  }
  game::PickablesSettings defaults;
  EXPECT_FLOAT_EQ(defaults.PickedOnDistance, 0.1f);
  EXPECT_EQ(GetField<Vec2>(defaults, "jumpPower"), Vec2(0.5f, 2.0f));
  EXPECT_EQ(GetField<Vec2>(defaults, "collectDuration"), Vec2(0.1f, 0.8f));
}

// The hop takes half a drawn duration and rises by a drawn height; the flight's rate is the
// distance at the start over the hop's time. Replaying the seed shows which draw is which.
TEST_F(PickablesTest, CollectDrawsTheDurationThenTheHeightAndHopsStraightUp) {
  const Vec3 start{1, 2, 3};
  const Vec3 targetAt{4, 2, 7};  // 5 units away
  for (std::uint64_t seed : {3u, 11u, 42u}) {
    SCOPED_TRACE(seed);
    platform::Random::InitState(seed);
    const float duration = settings.CollectDuration();
    const float height = settings.JumpPower();
    platform::Random::InitState(seed);

    game::Pickables* part = MakePart(start);
    platform::Transform& target = MakeTarget(targetAt);
    part->Collect(target);
    EXPECT_FLOAT_EQ(part->TimeToCollect(), duration * 0.5f);
    EXPECT_FLOAT_EQ(part->CollectionAcceleration(), 5.0f / (duration * 0.5f));
    EXPECT_EQ(part->CollectionSpeed(), 0.0f);
    EXPECT_FALSE(part->IsHoming());

    const double began = platform::Time::CurrentTime();
    ASSERT_TRUE(StepUntilHoming(*part));
    const double took = platform::Time::CurrentTime() - began;
    EXPECT_GE(took, part->TimeToCollect() - kEps);
    EXPECT_LE(took, part->TimeToCollect() + 2 * world.FrameSeconds() + kEps);
    ExpectNear(Pos(*part), start + Vec3(0, height, 0));
    EXPECT_EQ(part->CollectionSpeed(), 0.0f) << "the homing has not begun yet";
    part->GetObject().SetActive(false);
  }
}

TEST_F(PickablesTest, WithTheDefaultSettingsTheHopLastsAtMost0_4sAndRisesBetween0_5And2) {
  std::vector<game::Pickables*> parts;
  std::vector<bool> measured;
  platform::Transform& target = MakeTarget({0, 0, 50});
  for (int i = 0; i < 60; ++i) {
    // Half of them without settings: they fly with the defaults.
    parts.push_back(MakePart({static_cast<float>(i), 0, 0}, i % 2 == 0));
    parts.back()->Collect(target);
    measured.push_back(false);
  }
  float lowest = 1e9f, highest = -1e9f;
  for (int frame = 0; frame < 40; ++frame) {
    world.StepFrames(1);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (measured[i] || !parts[i]->IsHoming()) continue;
      measured[i] = true;
      const float rise = Pos(*parts[i]).y;  // the frame the hop ended: the homing starts next frame
      lowest = std::min(lowest, rise), highest = std::max(highest, rise);
      EXPECT_GE(parts[i]->TimeToCollect(), 0.05f);
      EXPECT_LE(parts[i]->TimeToCollect(), 0.4f);
    }
  }
  EXPECT_TRUE(std::all_of(measured.begin(), measured.end(), [](bool m) { return m; })) << "every hop ends";
  EXPECT_GE(lowest, 0.5f - kEps);
  EXPECT_LE(highest, 2.0f + kEps);
}

// The part vanishes when its squared distance is below the square root of PickedOnDistance:
// with 0.1 that is within about 0.56 units, not 0.1.
TEST_F(PickablesTest, ArrivalComparesTheSquaredDistanceWithTheRootOfTheThreshold) {
  struct Case {
    float distance;
    float pickedOn;
    bool gone;
  };
  const Case cases[] = {
      {0.5f, 0.1f, true},   // 0.25 < 0.316
      {0.6f, 0.1f, false},  // 0.36
      {0.3f, 0.1f, true},   // farther than 0.1, still taken
      {0.9f, 1.0f, true},   // 0.81 < 1
      {1.1f, 1.0f, false},  // 1.21
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " units with " << c.pickedOn);
    settings.PickedOnDistance = c.pickedOn;
    game::Pickables* part = MakePart({0, 0, 0});
    platform::Transform& target = MakeTarget({0, 0, 3});
    part->Collect(target);
    ASSERT_TRUE(StepUntilHoming(*part));
    const Vec3 before = Pos(*part);
    target.SetPosition(before + Vec3(c.distance, 0, 0));
    world.StepFrames(1);
    EXPECT_EQ(Gone(*part), c.gone);
    if (!c.gone) {
      // Not there yet: it moved toward the target by the grown blend factor.
      const float f = std::min(1.0f, world.FrameSeconds() * part->CollectionAcceleration());
      EXPECT_FLOAT_EQ(part->CollectionSpeed(), world.FrameSeconds() * part->CollectionAcceleration());
      ExpectNear(Pos(*part), before + Vec3(c.distance * f, 0, 0));
    } else {
      ExpectNear(Pos(*part), before);  // the test comes before the move
    }
    part->GetObject().SetActive(false);
  }
}

TEST_F(PickablesTest, APartHomesOnItsTargetsCurrentPositionAndLandsOnItOnceTheBlendReaches1) {
  SetField(settings, "collectDuration", Vec2(0.8f, 0.8f));  // a 0.4 s hop
  game::Pickables* part = MakePart({0, 0, 0});
  platform::Transform& target = MakeTarget({0, 0, 4});
  part->Collect(target);
  ASSERT_TRUE(StepUntilHoming(*part));
  EXPECT_FLOAT_EQ(part->CollectionAcceleration(), 4.0f / 0.4f);  // the blend grows by 0.2 a frame

  // The target drives off sideways; each frame the part covers the blend factor's share of what
  // is left to the target where it is now.
  float speed = 0;
  int frames = 0;
  bool landed = false;
  while (!Gone(*part) && frames < 50) {
    const Vec3 before = Pos(*part);
    if (!landed) target.SetPosition(target.Position() + Vec3(0.3f, 0, 0));
    const Vec3 end = target.Position();
    world.StepFrames(1);
    ++frames;
    if (Gone(*part)) {
      EXPECT_LT(glm::dot(end - before, end - before), std::sqrt(0.1f));
      break;
    }
    speed += world.FrameSeconds() * part->CollectionAcceleration();
    EXPECT_NEAR(part->CollectionSpeed(), speed, kEps);
    ExpectNear(Pos(*part), before + (end - before) * std::min(speed, 1.0f), 1e-3f);
    if (speed >= 1.0f - kEps) {
      ExpectNear(Pos(*part), end);  // on the target
      landed = true;
    }
  }
  EXPECT_TRUE(Gone(*part));
  EXPECT_GE(frames, 3) << "it closes in over several frames";
  EXPECT_GT(target.Position().x, 0.5f);
}

TEST_F(PickablesTest, APartWhoseTargetIsDestroyedVanishesInsteadOfHangingInTheAir) {
  SetField(settings, "collectDuration", Vec2(0.8f, 0.8f));  // the blend grows by 0.2 a frame
  game::Pickables* part = MakePart({0, 0, 0});
  platform::Transform& target = MakeTarget({0, 0, 4});
  part->Collect(target);
  ASSERT_TRUE(StepUntilHoming(*part));
  world.StepFrames(2);
  ASSERT_FALSE(Gone(*part));
  platform::Destroy(&target.GetObject());
  world.StepFrames(1);
  EXPECT_TRUE(Gone(*part));
  EXPECT_EQ(world.World().Tasks().CountOf(part), 0u);
}

TEST_F(PickablesTest, CollectingAgainStartsOverWithoutTheEarlierHopPulling) {
  game::Pickables* part = MakePart({0, 0, 0});
  platform::Transform& first = MakeTarget({0, 0, 30});
  platform::Transform& second = MakeTarget({30, 0, 0});
  part->Collect(first);
  ASSERT_TRUE(StepUntilHoming(*part));
  world.StepFrames(1);
  part->Collect(second);
  EXPECT_FALSE(part->IsHoming());
  EXPECT_EQ(world.World().Tasks().CountOf(part), 0u);
  ASSERT_TRUE(StepUntilHoming(*part));
  for (int i = 0; i < 200 && !Gone(*part); ++i) world.StepFrames(1);
  ASSERT_TRUE(Gone(*part));
  EXPECT_LT(glm::distance(Pos(*part), second.Position()), 0.6f);
}

TEST_F(PickablesTest, SetColorWritesTheRenderersBlockAndAPartWithoutALookIsLeftAlone) {
  game::Pickables* part = MakePart({0, 0, 0});
  const Color c{0.2f, 0.4f, 0.6f, 1};
  part->SetColor(c);
  EXPECT_EQ(game::Helper::GetColor(part->GetTransform()), c);
  EXPECT_EQ(part->GetObject().GetComponent<platform::MeshRenderer>()->SharedMaterial(), nullptr);

  // A part coloured while it is still inactive (never created) finds its renderer too.
  platform::SceneObject* hidden = world.Create("Hidden");
  hidden->SetActive(false);
  hidden->AddComponent<platform::MeshRenderer>();
  auto* hiddenPart = hidden->AddComponent<game::Pickables>();
  hiddenPart->SetColor(c);
  EXPECT_EQ(game::Helper::GetColor(hidden->GetTransform()), c);

  auto* bare = world.Create("Bare")->AddComponent<game::Pickables>();
  bare->SetColor(c);  // nothing to colour
}

bool HasStepWork(const platform::Component& c) { return c.Life_().inFrameList || c.Life_().inPhysicsList; }

TEST_F(PickablesTest, OnlyAHomingPartHasWorkEachFrameAndTheFlightAllocatesNothingOnceWarm) {
  platform::Transform& target = MakeTarget({0, 0, 10});
  // The warm-up parts all hop for the same time, so their flights all run at once: as many at a
  // time as the measured ones can ever have.
  game::PickablesSettings together;
  SetField(together, "collectDuration", Vec2(0.6f, 0.6f));
  std::vector<game::Pickables*> warm, measured;
  for (int i = 0; i < 6; ++i) {
    warm.push_back(MakePart({static_cast<float>(i), 0, 0}));
    SetField(*warm.back(), "settings", &together);
    measured.push_back(MakePart({static_cast<float>(i), 0, 1}));
  }
  world.StepFrames(2);
  for (auto* p : warm) EXPECT_FALSE(HasStepWork(*p));
  EXPECT_EQ(world.World().Tasks().Count(), 0u);

  // Warm-up: a first set all the way in.
  for (auto* p : warm) p->Collect(target);
  ASSERT_TRUE(StepUntilHoming(*warm[0]));
  for (auto* p : warm) EXPECT_EQ(world.World().Tasks().CountOf(p), 1u) << "one task per homing part";
  world.StepFrames(100);
  for (auto* p : warm) ASSERT_TRUE(Gone(*p));
  EXPECT_EQ(world.World().Tasks().Count(), 0u);

  testing_support::AllocationScope scope;
  for (auto* p : measured) p->Collect(target);
  world.StepFrames(100);
  EXPECT_EQ(scope.Count(), 0u);
  for (auto* p : measured) EXPECT_TRUE(Gone(*p));
  EXPECT_EQ(world.World().Tasks().Count(), 0u);
}

}  // namespace
