/*
 * Checks that enabling an object plays a scale punch which starts from its resting scale and ends
 * exactly on it. Each animation test calls Make to build and enable a configured object, steps the
 * shared world by frames of 0.02 s, and compares the local scale near the peak or after the end.
 * The last test reads the registered field list and a component that was never attached to an
 * object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiAnimationTestKit.h"
#include "game/ui/OnEnablePunch.h"
#include "platform/assets/ValidationReport.h"

using namespace ui_animation_test;
using game::OnEnablePunch;

namespace {

// A scene object that pops up: one oscillation over one second, so the punch peaks at 0.25 s.
struct OnEnablePunchTest : ::testing::Test {
  UiWorld ui;
  platform::SceneObject* object = nullptr;
  OnEnablePunch* punch = nullptr;

  // The object is inactive while its fields are set, so the first enabling already sees the
  // resting scale and these values rather than the defaults.
  void Make(const Vec3& rest, float punchScale, float duration = 1.0f) {
    object = ui.world.Create("Reward");
    object->GetTransform().SetLocalScale(rest);
    object->SetActive(false);
    punch = object->AddComponent<OnEnablePunch>();
    SetField(*punch, "punchScale", punchScale);
    SetField(*punch, "duration", duration);
    SetField(*punch, "vibrato", 1);
    object->SetActive(true);  // the first enabling
  }
  Vec3 Scale() const { return object->GetTransform().LocalScale(); }
};

TEST_F(OnEnablePunchTest, PunchesByTheCurrentScalePlusPunchScaleAndSettlesBackOnIt) {
  struct Case {
    Vec3 rest;
    float punchScale;
    Vec3 peak;  // rest + (rest + punchScale)
  };
  // In the last case each axis adds its own scale plus 0.25: x 1 + 1.25 = 2.25, y 2 + 2.25 = 4.25,
  // z 0.5 + 0.75 = 1.25.
  const Case cases[] = {
      {{1, 1, 1}, 0.0f, {2, 2, 2}},  // the default 0 still punches, by the object's own scale
      {{2, 2, 2}, 0.0f, {4, 4, 4}},
      {{1, 1, 1}, 0.5f, {2.5f, 2.5f, 2.5f}},
      {{1, 2, 0.5f}, 0.25f, {2.25f, 4.25f, 1.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rest " << c.rest.x << "," << c.rest.y << "," << c.rest.z << " punchScale "
                                      << c.punchScale);
    Make(c.rest, c.punchScale);
    ui.world.StepFrames(12);  // 0.24 s: next to the peak
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(Scale()[axis], c.peak[axis], 0.02f * c.peak[axis]);
    // 52 frames in total make 1.04 s, just past the one-second punch, so the scale can be compared
    // exactly.
    ui.world.StepFrames(40);
    EXPECT_EQ(Scale(), c.rest);
    ui.world.World().Destroy(object);
    ui.world.StepFrames(1);
  }
}

TEST_F(OnEnablePunchTest, EveryEnablingPunchesAgain) {
  Make({1, 1, 1}, 0.0f);
  ui.world.StepFrames(60);
  ASSERT_EQ(Scale(), Vec3(1.0f));
  for (int i = 0; i < 3; ++i) {
    object->SetActive(false);
    ui.world.StepFrames(1);
    object->SetActive(true);
    ui.world.StepFrames(12);
    EXPECT_NEAR(Scale().x, 2.0f, 0.04f);
    ui.world.StepFrames(50);
    EXPECT_EQ(Scale(), Vec3(1.0f));
  }
}

TEST_F(OnEnablePunchTest, QuickTogglingNeverLeavesTheObjectAtAMidPunchSize) {
  Make({1, 1, 1}, 0.0f);
  ui.world.StepFrames(12);  // near the peak
  // No frame runs between the two calls. Were the mid-punch scale of about 2 taken as the resting
  // one, the next peak would be near 4 and the object would settle at 2.
  punch->SetEnabled(false);
  punch->SetEnabled(true);  // enabled again mid-punch: the punch starts over from the rest scale
  ui.world.StepFrames(12);
  EXPECT_NEAR(Scale().x, 2.0f, 0.04f);
  ui.world.StepFrames(60);
  EXPECT_EQ(Scale(), Vec3(1.0f));
}

TEST_F(OnEnablePunchTest, TheDefaultZeroDurationIsHarmless) {
  Make({1.5f, 1.5f, 1.5f}, 0.0f, 0.0f);
  ui.world.StepFrames(2);
  EXPECT_EQ(Scale(), Vec3(1.5f));
}

TEST_F(OnEnablePunchTest, DesignerFieldsAndDefaults) {
  const platform::TypeInfo* t = platform::TypeRegistry::Get().Find("OnEnablePunch");
  ASSERT_NE(t, nullptr);
  std::vector<std::string> names;
  for (const auto& f : t->fields) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"punchScale", "duration", "vibrato", "elasticity"}));
  OnEnablePunch fresh;
  EXPECT_EQ(GetField<float>(fresh, "punchScale"), 0.0f);
  EXPECT_EQ(GetField<float>(fresh, "duration"), 0.0f);
  EXPECT_EQ(GetField<int>(fresh, "vibrato"), 10);
  EXPECT_EQ(GetField<float>(fresh, "elasticity"), 1.0f);
  platform::ValidationReport report;
  t->validate(fresh, report);
  EXPECT_TRUE(report.Entries().empty());
}

}  // namespace
