#include <gtest/gtest.h>

#include <vector>

#include "UiAnimationTestKit.h"
#include "game/ui/ClickAnimation.h"
#include "platform/assets/ValidationReport.h"
#include "platform/tween/Ease.h"

using namespace ui_animation_test;
using game::ClickAnimation;
using platform::Ease;

namespace {

// A button-like element with the squeeze: 0.4 s in all, so each half is 10 frames.
struct ClickAnimationTest : ::testing::Test {
  UiWorld ui;
  platform::SceneObject* button = nullptr;
  ClickAnimation* squeeze = nullptr;

  void Make(const Vec3& restScale = {1, 1, 1}, Ease ease = Ease::Linear) {
    button = ui.Element("Button");
    button->GetTransform().SetLocalScale(restScale);
    button->AddComponent<platform::UiImage>();
    squeeze = button->AddComponent<ClickAnimation>();
    SetField(*squeeze, "duration", 0.4f);
    SetField(*squeeze, "scale", 0.8f);
    SetField(*squeeze, "type", ease);
    button->SetActive(true);
  }
  Vec3 Scale() const { return button->GetTransform().LocalScale(); }
};

TEST_F(ClickAnimationTest, ClicksBeforeTheFirstFrameAreIgnored) {
  Make();
  EXPECT_FALSE(squeeze->Interactable());
  ui.Click();
  ui.world.StepFrames(5);
  EXPECT_EQ(Scale(), Vec3(1.0f));
  EXPECT_TRUE(squeeze->Interactable());  // from the first frame on
}

TEST_F(ClickAnimationTest, SqueezesToTheAbsoluteScaleAndBackToItsOwnRestIgnoringClicksMeanwhile) {
  const Vec3 rest{2, 2, 2};
  Make(rest);
  ui.world.StepFrames(1);
  ui.Click();
  EXPECT_FALSE(squeeze->Interactable());
  ui.world.StepFrames(5);
  ui.Click();  // mid-squeeze: changes nothing
  ui.world.StepFrames(5);
  // Half way: the bottom of the squeeze is (0.8, 0.8, 0.8) itself, not 0.8 of the rest scale.
  EXPECT_NEAR(Scale().x, 0.8f, 1e-4f);
  EXPECT_NEAR(Scale().z, 0.8f, 1e-4f);
  ui.Click();
  ui.world.StepFrames(9);
  EXPECT_FALSE(squeeze->Interactable());
  ui.world.StepFrames(1);
  // The whole squeeze took its 0.4 s, unstretched by the clicks in between.
  EXPECT_TRUE(squeeze->Interactable());
  EXPECT_EQ(Scale(), rest);

  // Ready again: the next click starts a new squeeze.
  ui.Click();
  ui.world.StepFrames(1);
  EXPECT_LT(Scale().x, rest.x);
  ui.world.StepFrames(19);
  EXPECT_EQ(Scale(), rest);
  EXPECT_TRUE(squeeze->Interactable());
}

TEST_F(ClickAnimationTest, EachHalfFollowsTheDesignersEasing) {
  struct Case {
    Ease ease;
    float share;  // of the way down after half of the first half
  };
  const Case cases[] = {
      {Ease::Unset, 0.75f},  // the library's default, out-quad
      {Ease::Linear, 0.5f},
      {Ease::InQuad, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ease " << static_cast<int>(c.ease));
    Make({1, 1, 1}, c.ease);
    ui.world.StepFrames(1);
    ui.Click({270, 480});
    ui.world.StepFrames(5);
    EXPECT_NEAR(Scale().y, 1.0f - 0.2f * c.share, 1e-4f);
    ui.world.StepFrames(10);
    // The way back mirrors the way down.
    EXPECT_NEAR(Scale().y, 1.0f - 0.2f * c.share, 1e-4f);
    ui.world.World().Destroy(button);
    ui.world.StepFrames(1);
  }
}

TEST_F(ClickAnimationTest, DesignerFieldsDefaultsAndChecks) {
  Make();
  const platform::TypeInfo* t = platform::TypeRegistry::Get().Find("ClickAnimation");
  ASSERT_NE(t, nullptr);
  std::vector<std::string> names;
  for (const auto& f : t->fields) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"duration", "scale", "type"}));

  platform::SceneObject* plain = ui.Element("Plain");
  auto* fresh = plain->AddComponent<ClickAnimation>();
  EXPECT_EQ(GetField<float>(*fresh, "duration"), 0.5f);
  EXPECT_EQ(GetField<float>(*fresh, "scale"), 0.8f);
  EXPECT_EQ(GetField<Ease>(*fresh, "type"), Ease::Unset);
  platform::ValidationReport ok;
  t->validate(*fresh, ok);
  EXPECT_TRUE(ok.Entries().empty());
  SetField(*fresh, "duration", -1.0f);
  platform::ValidationReport bad;
  t->validate(*fresh, bad);
  ASSERT_EQ(bad.Entries().size(), 1u);
  EXPECT_EQ(bad.Entries()[0].field, "duration");
}

}  // namespace
