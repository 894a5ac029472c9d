#include <gtest/gtest.h>

#include "support/alloc/CountingAllocator.h"

using testing_support::AllocationScope;
#include "UpgradesTestKit.h"

using namespace upgrades_test;
using testing_support::TestWorld;

namespace {

const VehiclePlan kPlan;
constexpr float kStep = 0.1f;  // the default step of parts and body, on every axis

Vec3 Steps(float n) { return Vec3(kStep * n); }

TEST(LoaderBodyUpgradeTest, TheBodyStartsWithTheRestoredMinimumAndTheHolderThatFarForward) {
  struct Case {
    const char* name;
    int speed, power, capacity;
    int minimum;
  };
  const Case cases[] = {
      {"a new game", 0, 0, 0, 0},
      {"levels 2, 2, 5", 2, 2, 5, 2},
      {"one upgrade never bought", 6, 0, 3, 0},
      {"capacity lowest", 4, 3, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Assets assets;
    TestWorld w;
    assets.Restore(w, c.speed, c.power, c.capacity);
    Vehicle v = LoadVehicle(w, assets);
    ExpectVec(v.BodyScale(), kPlan.bodyScale + Steps(static_cast<float>(c.minimum)));
    // The authored position is replaced, not added to.
    ExpectVec(v.HolderPosition(), {0, 0, 0.11f * static_cast<float>(c.minimum)});
    w.StepFrames(2 * kGrowthFrames);  // and nothing animates
    ExpectVec(v.BodyScale(), kPlan.bodyScale + Steps(static_cast<float>(c.minimum)));
  }
}

TEST(LoaderBodyUpgradeTest, TheCommonStepMovesFromThePartsIntoTheBodyWhenTheMinimumRises) {
  Assets assets;
  TestWorld w;
  assets.Restore(w, 3, 0, 0);
  Vehicle v = LoadVehicle(w, assets);
  const Vec3 holderStart = v.HolderPosition();

  // The minimum stays 0: only the capacity part grows.
  assets.upgrades.UpgradeCapacity();
  w.StepFrames(kGrowthFrames);
  ExpectVec(v.Scale(Kind::Capacity), kPlan.capacityScale + Steps(1));
  w.StepFrames(2 * kGrowthFrames);
  ExpectVec(v.BodyScale(), kPlan.bodyScale, 0);
  ExpectVec(v.Scale(Kind::Speed), kPlan.speedScale, 0);
  ExpectVec(v.HolderPosition(), holderStart, 0);

  // Power 0 -> 1 lifts the minimum to 1 once the power part has finished growing.
  assets.upgrades.UpgradePower();
  w.StepFrames(kGrowthFrames - 1);
  ExpectVec(v.BodyScale(), kPlan.bodyScale, 0);
  w.StepFrames(1);  // the power part's growth ends: the body takes the step over
  ExpectVec(v.HolderPosition(), holderStart + Vec3(0, 0, 0.11f));  // at once
  w.StepFrames(10);  // the growth starts at the next tween step and is linear
  ExpectVec(v.BodyScale(), kPlan.bodyScale + Steps(10.0f / kGrowthFrames));
  w.StepFrames(kGrowthFrames);
  ExpectVec(v.BodyScale(), kPlan.bodyScale + Steps(1));
  ExpectVec(v.Scale(Kind::Speed), kPlan.speedScale - Steps(1));
  ExpectVec(v.Scale(Kind::Power), kPlan.powerScale);
  ExpectVec(v.Scale(Kind::Capacity), kPlan.capacityScale);
  ExpectVec(v.HolderPosition(), holderStart + Vec3(0, 0, 0.11f));
}

TEST(LoaderBodyUpgradeTest, QuickPurchasesThatEachLiftTheMinimumEachGrowTheBody) {
  struct Case {
    const char* name;
    int framesBetween;
  };
  const Case cases[] = {
      {"in one frame", 0},
      {"while the first growth is under way", 10},
      {"a growth apart", kGrowthFrames + 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Assets assets;
    TestWorld w;
    assets.Restore(w, 5, 5, 0);
    Vehicle v = LoadVehicle(w, assets);
    assets.upgrades.UpgradeCapacity();  // minimum 0 -> 1
    w.StepFrames(c.framesBetween);
    assets.upgrades.UpgradeCapacity();  // minimum 1 -> 2
    w.StepFrames(4 * kGrowthFrames);
    ExpectVec(v.BodyScale(), kPlan.bodyScale + Steps(2));
    ExpectVec(v.Scale(Kind::Capacity), kPlan.capacityScale);
    ExpectVec(v.Scale(Kind::Speed), kPlan.speedScale - Steps(2));
    ExpectVec(v.Scale(Kind::Power), kPlan.powerScale - Steps(2));
    ExpectVec(v.HolderPosition(), {0, 0, 0.22f});
  }
}

TEST(LoaderBodyUpgradeTest, ABodyGrowthStartedDuringAnotherAddsItsStepToWhereTheBodyIsHeading) {
  Assets assets;
  TestWorld w;
  assets.Restore(w, 1, 1, 0);
  Vehicle v;
  w.LoadScene("level", [&](platform::Scene& s) {
    v = MakeVehicle(s, assets, kPlan, kParked);
    SetField(*v.bodyUpgrade, "duration", 1.0f);  // long enough for the next step to come during it
  });
  w.StepFrames(1);
  assets.upgrades.UpgradeCapacity();  // minimum 1 once the capacity part has grown
  w.StepFrames(kGrowthFrames + 5);    // the body is growing
  for (Kind k : {Kind::Speed, Kind::Power, Kind::Capacity}) Buy(assets.upgrades, k);
  w.StepFrames(kGrowthFrames + 1);  // minimum 2: the second body step starts before the first has ended
  ASSERT_LT(v.BodyScale().x, kPlan.bodyScale.x + Steps(1).x);
  w.StepFrames(4 * kGrowthFrames);
  ExpectVec(v.BodyScale(), kPlan.bodyScale + Steps(2));
  ExpectVec(v.Scale(Kind::Speed), kPlan.speedScale - Steps(1));
  ExpectVec(v.Scale(Kind::Power), kPlan.powerScale - Steps(1));
  ExpectVec(v.Scale(Kind::Capacity), kPlan.capacityScale);
}

TEST(LoaderBodyUpgradeTest, TheBodyFollowsItsDesignersStepAndWorksWithoutABrickHolder) {
  Assets assets;
  TestWorld w;
  VehiclePlan plan;
  plan.holder = false;
  plan.bodyScale = {2, 1, 1};
  Vehicle v;
  w.LoadScene("level", [&](platform::Scene& s) {
    v = MakeVehicle(s, assets, plan, kParked);
    SetField(*v.bodyUpgrade, "scaleFactor", 0.5f);
    SetField(*v.bodyUpgrade, "scaleDirection", Vec3{0, 0, 1});
    SetField(*v.bodyUpgrade, "duration", 0.1f);
  });
  w.StepFrames(1);
  for (Kind k : {Kind::Speed, Kind::Power, Kind::Capacity}) Buy(assets.upgrades, k);
  w.StepFrames(kGrowthFrames + 5);
  ExpectVec(v.BodyScale(), {2, 1, 1.5f});
  ExpectVec(v.HolderPosition(), plan.holderPosition, 0);  // not the body's to move
}

TEST(LoaderBodyUpgradeTest, PurchasesGrowthsAndBodyStepsAllocateNothingOnceWarm) {
  Assets assets;
  TestWorld w;
  Vehicle v = LoadVehicle(w, assets);
  auto round = [&] {
    for (Kind k : {Kind::Speed, Kind::Power, Kind::Capacity}) Buy(assets.upgrades, k);
    w.StepFrames(3 * kGrowthFrames);
  };
  round();  // warm-up: the tween pools fill
  AllocationScope scope;
  round();
  round();
  EXPECT_EQ(scope.Count(), 0u);
  ExpectVec(v.BodyScale(), kPlan.bodyScale + Steps(3));
}

}  // namespace
