/*
 * Buys upgrades from the shared handler and checks what one growing part does in return: how its
 * local scale moves and how often its Upgraded event fires. LoadLonePart builds the part together
 * with a GrowthListener that counts those events; a test then buys, steps whole frames and
 * compares. Assets has to be constructed before the part, because its constructor registers the
 * component types and its handler is what the part is wired to. Restored levels are checked on a
 * full vehicle instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UpgradesTestKit.h"
#include "platform/scene/World.h"
#include "platform/tween/Easing.h"

using namespace upgrades_test;
using testing_support::TestWorld;

namespace {

// A part on its own, without a body to take steps away from it.
struct LonePart {
  // Both pointers are borrowed from the scene. Once the part's object has been destroyed, Scale()
  // must not be called, as it goes through part.
  game::UpgradeVizual* part = nullptr;
  GrowthListener* listener = nullptr;
  Vec3 Scale() const { return part->GetTransform().LocalScale(); }
};

LonePart LoadLonePart(TestWorld& w, Assets& assets, Kind kind, const Vec3& authored = {1, 1, 1}) {
  RegisterProbes();
  LonePart p;
  w.LoadScene("level", [&](platform::Scene& s) {
    switch (kind) {
      case Kind::Speed:
        p.part = MakePart<game::SpeedUpgradeVizual>(s, nullptr, "Part", assets, authored);
        break;
      case Kind::Power:
        p.part = MakePart<game::PowerUpgradeVizual>(s, nullptr, "Part", assets, authored);
        break;
      case Kind::Capacity:
        p.part = MakePart<game::CapacityUpgradeVizual>(s, nullptr, "Part", assets, authored);
        break;
    }
    // On an object of its own, so that the listener can still be asked after the part has been
    // destroyed.
    p.listener = s.CreateObject("Listener")->AddComponent<GrowthListener>();
  });
  p.listener->Listen(*p.part);
  w.StepFrames(1);
  return p;
}

const Kind kKinds[] = {Kind::Speed, Kind::Power, Kind::Capacity};

TEST(UpgradeVizualTest, EachPartGrowsOneDefaultStepOnItsOwnUpgradeAndSaysSoWhenTheGrowthEnds) {
  for (Kind kind : kKinds) {
    for (Kind bought : kKinds) {
      SCOPED_TRACE(std::string(Name(kind)) + " part, " + Name(bought) + " bought");
      Assets assets;
      TestWorld w;
      // Unequal axes tell adding from multiplying: a step of 0.1 on each axis gives 1.1, 2.1, 3.1,
      // while scaling by 1.1 would give 1.1, 2.2, 3.3.
      LonePart p = LoadLonePart(w, assets, kind, {1, 2, 3});
      Buy(assets.upgrades, bought);
      if (kind != bought) {
        w.StepFrames(2 * kGrowthFrames);
        ExpectVec(p.Scale(), {1, 2, 3}, 0);
        EXPECT_EQ(p.listener->heard, 0);
        continue;
      }
      // Out-bounce over 0.5 s: sampled a quarter of the way and halfway.
      w.StepFrames(kGrowthFrames / 5);
      // Five of the 25 frames have run, so the curve is read at 0.2.
      const float quarter = platform::Easing::Evaluate(platform::Ease::OutBounce, 0.2f);
      ExpectVec(p.Scale(), Vec3{1, 2, 3} + Vec3(0.1f * quarter));
      // 19 more frames make 24; the single frame stepped below is the 25th and completes the 0.5
      // s.
      w.StepFrames(kGrowthFrames - kGrowthFrames / 5 - 1);
      EXPECT_EQ(p.listener->heard, 0) << "still growing one frame before 0.5 s";
      w.StepFrames(1);
      EXPECT_EQ(p.listener->heard, 1);
      ExpectVec(p.Scale(), {1.1f, 2.1f, 3.1f});
      w.StepFrames(kGrowthFrames);
      EXPECT_EQ(p.listener->heard, 1);
      ExpectVec(p.Scale(), {1.1f, 2.1f, 3.1f});
    }
  }
}

TEST(UpgradeVizualTest, TheStepFollowsTheDesignersSizeDurationAndDirection) {
  Assets assets;
  TestWorld w;
  RegisterProbes();
  game::CapacityUpgradeVizual* part = nullptr;
  w.LoadScene("level", [&](platform::Scene& s) {
    part = MakePart<game::CapacityUpgradeVizual>(s, nullptr, "Tank", assets, {1, 1, 1});
    SetField(*part, "scaleFactor", 0.25f);
    SetField(*part, "scaleDirection", Vec3{0, 0.5f, 2});
    SetField(*part, "duration", 0.2f);
    SetField(*part, "type", platform::Ease::Linear);
  });
  auto* listener = w.Create("Listener")->AddComponent<GrowthListener>();
  listener->Listen(*part);
  w.StepFrames(1);
  assets.upgrades.UpgradeCapacity();
  // 0.2 s is 10 frames, and the whole step is 0.25 * (0, 0.5, 2) = (0, 0.125, 0.5). Five frames of
  // linear growth give half of it, (0, 0.0625, 0.25).
  w.StepFrames(5);
  ExpectVec(part->GetTransform().LocalScale(), {1, 1.0625f, 1.25f});
  EXPECT_EQ(listener->heard, 0);
  w.StepFrames(5);
  ExpectVec(part->GetTransform().LocalScale(), {1, 1.125f, 1.5f});
  EXPECT_EQ(listener->heard, 1);
}

TEST(UpgradeVizualTest, StepsAddUpHoweverClosePurchasesFollowEachOther) {
  struct Case {
    const char* name;
    int framesBetween;  // between the three purchases
  };
  const Case cases[] = {
      {"in one frame", 0},
      {"a frame apart", 1},
      {"while the last growth is under way", 5},
      {"a growth apart", kGrowthFrames + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Assets assets;
    TestWorld w;
    LonePart p = LoadLonePart(w, assets, Kind::Power);
    for (int i = 0; i < 3; ++i) {
      assets.upgrades.UpgradePower();
      w.StepFrames(c.framesBetween);
    }
    w.StepFrames(2 * kGrowthFrames);
    ExpectVec(p.Scale(), {1.3f, 1.3f, 1.3f});
    // Purchases within one growth share its end.
    EXPECT_EQ(p.listener->heard, c.framesBetween > kGrowthFrames ? 3 : 1);
  }
}

TEST(UpgradeVizualTest, AShrinkUndoesAStepWhetherTheGrowthHasEndedOrNot) {
  struct Case {
    const char* name;
    int framesBeforeShrink;
    int growthsHeard;
  };
  const Case cases[] = {
      {"after the growth", kGrowthFrames + 1, 1},
      {"halfway through the growth", kGrowthFrames / 2, 1},  // the growth still ends, and says so
      {"in the frame of the purchase", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Assets assets;
    TestWorld w;
    LonePart p = LoadLonePart(w, assets, Kind::Speed, {1, 2, 3});
    assets.upgrades.UpgradeSpeed();
    w.StepFrames(c.framesBeforeShrink);
    p.part->Downgrade();
    w.StepFrames(2 * kGrowthFrames);
    ExpectVec(p.Scale(), {1, 2, 3});
    EXPECT_EQ(p.listener->heard, c.growthsHeard);
    // A shrink on its own says nothing.
    p.part->Downgrade();
    w.StepFrames(2 * kGrowthFrames);
    // The authored size is no lower limit: with the purchase already undone, this shrink takes
    // another 0.1 off each axis, so 1 becomes 0.9.
    ExpectVec(p.Scale(), {0.9f, 1.9f, 2.9f});
    EXPECT_EQ(p.listener->heard, c.growthsHeard);
  }
}

TEST(UpgradeVizualTest, ADisabledPartMissesPurchasesForGood) {
  Assets assets;
  TestWorld w;
  LonePart p = LoadLonePart(w, assets, Kind::Capacity);
  p.part->SetEnabled(false);
  assets.upgrades.UpgradeCapacity();
  assets.upgrades.UpgradeCapacity();
  w.StepFrames(2 * kGrowthFrames);
  ExpectVec(p.Scale(), {1, 1, 1}, 0);
  EXPECT_EQ(p.listener->heard, 0);

  p.part->SetEnabled(true);
  w.StepFrames(2 * kGrowthFrames);
  ExpectVec(p.Scale(), {1, 1, 1}, 0);  // nothing caught up
  assets.upgrades.UpgradeCapacity();
  w.StepFrames(2 * kGrowthFrames);
  // Only the purchase made after enabling counts: 1.1, not 1.3.
  ExpectVec(p.Scale(), {1.1f, 1.1f, 1.1f});
  EXPECT_EQ(p.listener->heard, 1);
}

TEST(UpgradeVizualTest, PartsStartAtTheirAuthoredSizeWhateverTheRestoredLevels) {
  Assets assets;
  TestWorld w;
  // The levels are restored before the parts exist, and their minimum, 2, goes into the body's
  // scale instead. Tolerance 0 in the checks below demands that the parts' own scales stay exactly
  // as authored.
  assets.Restore(w, 4, 2, 7);
  Vehicle v = LoadVehicle(w, assets);
  w.StepFrames(2 * kGrowthFrames);
  const VehiclePlan plan;
  ExpectVec(v.Scale(Kind::Speed), plan.speedScale, 0);
  ExpectVec(v.Scale(Kind::Power), plan.powerScale, 0);
  ExpectVec(v.Scale(Kind::Capacity), plan.capacityScale, 0);
}

TEST(UpgradeVizualTest, APartDestroyedWhileGrowingEndsQuietly) {
  Assets assets;
  TestWorld w;
  LonePart p = LoadLonePart(w, assets, Kind::Speed);
  assets.upgrades.UpgradeSpeed();
  // 3 of 25 frames, so the growth is still under way when the object goes.
  w.StepFrames(3);
  platform::Destroy(&p.part->GetObject());
  w.StepFrames(2 * kGrowthFrames);
  EXPECT_EQ(p.listener->heard, 0);
  assets.upgrades.UpgradeSpeed();  // its subscription went with it
  w.StepFrames(2 * kGrowthFrames);
  EXPECT_EQ(p.listener->heard, 0);
}

}  // namespace
