/*
 * Checks the static Helper functions in two groups. The plain tests feed numbers and points
 * through tables of cases and compare the text, wait object or range answer that comes back. The
 * scene tests share a fixture that registers the component types and owns a fresh TestWorld, then
 * build objects in it and ask about colours, the main camera and interface hits. Several of them
 * call a helper twice in a row, because what they check is what a helper keeps or clears between
 * calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "game/core/Helper.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextBuilder.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

using game::Helper;
using platform::Color;
using platform::TextBuilder;
using platform::Vec2;
using platform::Vec3;

namespace {

// Uses a new builder for every amount, so no case depends on text left by the one before. The view
// is copied into a string because the builder is gone once the function returns.
std::string Money(int value, bool dollar) {
  TextBuilder builder;
  Helper::BuildMoneyString(builder, value, dollar);
  return std::string(builder.View());
}

TEST(HelperTexts, MoneyTextsShortenLargeAmounts) {
  struct Case {
    int value;
    bool dollar;
    const char* text;
  };
  // 10000 is still written in full and 10001 is the first to shorten; likewise 1000000 stays in
  // thousands and 1000001 moves to millions. Decimals are dropped only when the division leaves no
  // remainder: 15000 gives "15k", but 10001 is 10.001 and gives "10.00k". The unit is chosen
  // before rounding, so 999999 becomes 999.999 and prints as "1000.00k", not "1M". The dollar sign
  // comes after the unit letter.
  const std::vector<Case> cases = {
      {9999, false, "9999"},       {10000, false, "10000"},
      {15000, false, "15k"},       {15500, false, "15.50k"},
      {123456, false, "123.46k"},  {10001, false, "10.00k"},
      {1000000, false, "1000k"},   {2500000, false, "2.50M"},
      {3000000, false, "3M"},      {15000, true, "15k$"},
      {500, true, "500$"},         {0, false, "0"},
      {-42, true, "-42$"},         {1000001, false, "1.00M"},
      {999999, false, "1000.00k"}, {2147483647, false, "2147.48M"},
  };
  for (const Case& c : cases) EXPECT_EQ(Money(c.value, c.dollar), c.text) << c.value << (c.dollar ? " with $" : "");
}

TEST(HelperTexts, BuildingAgainReplacesTheText) {
  TextBuilder builder;
  Helper::BuildMoneyString(builder, 2500000, true);
  Helper::BuildMoneyString(builder, 7, false);
  EXPECT_EQ(builder.View(), "7");
  Helper::BuildStringLevel(builder, 3);
  EXPECT_EQ(builder.View(), "Level 3");
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
  // negating it would not be an int literal.
  Helper::BuildStringLevel(builder, -2147483647 - 1);
  EXPECT_EQ(builder.View(), "Level -2147483648");
}

TEST(HelperTexts, ShortenedAmountsRoundHalfAwayFromZeroOnTheExactFloat) {
  struct Case {
    int value;
    const char* text;
  };
  // The amount is divided as a float before rounding to two decimals, so the float's own error
  // decides the near ties. Rounding in exact decimal would turn 10025 into "10.03k" and break the
  // second case.
  const std::vector<Case> cases = {
      {10125, "10.13k"},   // 10.125 is exact: a tie, rounded away from zero (not to even)
      {10025, "10.02k"},   // 10.025f is 10.0249996...: below the tie
      {10005, "10.01k"},   // 10.005f is 10.0050001...: above it
      {99995, "100.00k"},  // the carry adds a digit
      {1234567, "1.23M"}, {1995000, "2.00M"},
  };
  for (const Case& c : cases) EXPECT_EQ(Money(c.value, false), c.text) << c.value;
}

TEST(HelperWaits, OneSharedWaitPerExactDuration) {
  // The reference is held while waits for other durations are requested, and is read again below,
  // so adding a wait must not move the ones handed out earlier.
  platform::TimedWait& half = Helper::GetWait(0.5f);
  EXPECT_EQ(&Helper::GetWait(0.5f), &half);
  EXPECT_NE(&Helper::GetWait(0.25f), &half);
  EXPECT_FLOAT_EQ(half.Seconds(), 0.5f);
  EXPECT_FLOAT_EQ(Helper::GetWait(0.25f).Seconds(), 0.25f);
  // 0.5000001f is a different float from 0.5f, only two steps above it, so a comparison with a
  // tolerance would wrongly merge them.
  EXPECT_NE(&Helper::GetWait(0.5000001f), &half) << "durations are matched exactly";
  EXPECT_EQ(&Helper::GetWait(-0.0f), &Helper::GetWait(0.0f)) << "-0 and 0 are the same duration";
}

TEST(HelperRange, StrictlyInsideTheRange) {
  struct Case {
    Vec3 a, b;
    float range;
    bool inRange;
  };
  // The distance from the origin to (3, 4, 0) is exactly 5, so the first two cases sit on either
  // side of the strict comparison. The last one uses a negative offset: 2 units away is outside
  // 1.9.
  const std::vector<Case> cases = {
      {{0, 0, 0}, {3, 4, 0}, 5.0f, false},  // exactly at the range
      {{0, 0, 0}, {3, 4, 0}, 5.001f, true},
      {{1, 1, 1}, {1, 1, 1}, 0.0f, false},  // a zero range holds nothing, not even the point
      {{1, 2, 3}, {1, 2, 3.5f}, 0.6f, true},
      {{0, 0, 0}, {0, -2, 0}, 1.9f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Helper::InRange(c.a, c.b, c.range), c.inRange) << c.range;
}

struct HelperSceneTest : ::testing::Test {
  void SetUp() override {
    game::RegisterCoreTypes();
    platform::Register<platform::MeshRenderer>();
  }
  testing_support::TestWorld world;
};

// The fallbacks are walked from the last to the first: no renderer, a renderer with nothing set, a
// material only, and finally a block colour that wins over the material.
TEST_F(HelperSceneTest, GetColorReadsTheBlockThenTheMaterialThenWhite) {
  platform::Material material;
  material.SetColor(Color(0.2f, 0.3f, 0.4f, 1));

  auto* bare = world.Create("Bare");
  EXPECT_EQ(Helper::GetColor(bare->GetTransform()), Color::White()) << "no renderer";

  auto* plain = world.Create("Plain")->AddComponent<platform::MeshRenderer>();
  EXPECT_EQ(Helper::GetColor(plain->GetTransform()), Color::White()) << "no block colour, no material";

  auto* painted = world.Create("Painted")->AddComponent<platform::MeshRenderer>();
  painted->SetSharedMaterial(&material);
  EXPECT_EQ(Helper::GetColor(painted->GetTransform()), material.Color()) << "no block colour yet";
  Helper::SetColor(*painted, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(Helper::GetColor(painted->GetTransform()), Color(1, 0, 0, 0.5f));
}

TEST_F(HelperSceneTest, SetColorTouchesOnlyItsRendererAndKeepsTheBlocksOtherValues) {
  platform::Material shared;
  shared.SetColor(Color(0, 0, 1, 1));
  auto* a = world.Create("A")->AddComponent<platform::MeshRenderer>();
  auto* b = world.Create("B")->AddComponent<platform::MeshRenderer>();
  a->SetSharedMaterial(&shared);
  b->SetSharedMaterial(&shared);
  // The block carries a value before the colour is set. SetColor therefore has to read the
  // existing block, change the colour and write it back; installing a new block would lose the
  // 0.75.
  platform::MaterialPropertyBlock withFill;
  withFill.SetFloat("FillAmount", 0.75f);
  a->SetPropertyBlock(withFill);

  Helper::SetColor(*a, Color(0, 1, 0, 1));

  EXPECT_EQ(shared.Color(), Color(0, 0, 1, 1));
  // Both renderers share one material, so writing the colour there would also recolour the second.
  // It must end up with neither a changed material nor a block of its own.
  EXPECT_FALSE(b->HasPropertyBlock());
  platform::MaterialPropertyBlock read;
  a->GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor(Helper::BASE_COLOR), Color(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(read.GetFloat("FillAmount"), 0.75f);
}

TEST_F(HelperSceneTest, CameraIsCachedAndLookedUpAgainOnceDestroyed) {
  auto* first = world.Create("First")->AddComponent<platform::Camera>();
  first->GetObject().SetTag(platform::Camera::kMainCameraTag);
  EXPECT_EQ(Helper::Camera(), first);

  platform::Destroy(&first->GetObject());
  // With the tagged camera destroyed, the cached pointer must not be returned. The null answer
  // must not be cached either, or the second camera would never be found.
  EXPECT_EQ(Helper::Camera(), nullptr);
  auto* second = world.Create("Second")->AddComponent<platform::Camera>();
  second->GetObject().SetTag(platform::Camera::kMainCameraTag);
  EXPECT_EQ(Helper::Camera(), second);
}

// An interface element that stops pointers, standing in for an image.
class Panel : public platform::UiGraphic {};

TEST_F(HelperSceneTest, IsOverUiEmptiesItsResultsBeforeEveryTest) {
  auto* canvasObject = world.Create("Canvas");
  canvasObject->AddComponent<platform::Canvas>();
  auto* panelObject = world.Create("Panel", &canvasObject->GetTransform());
  auto* rect = panelObject->AddComponent<platform::UiRect>();
  rect->SetSize(Vec2(100, 100));
  panelObject->AddComponent<Panel>();
  panelObject->GetTransform().SetLocalPosition(Vec3(100, 100, 0));

  // The two hits have to come before the miss: only then could results left from an earlier call
  // make the far point count as over the interface. (120, 80) is within 50 units of the panel's
  // position on both axes, half its size.
  EXPECT_TRUE(Helper::IsOverUi(Vec2(100, 100)));
  EXPECT_TRUE(Helper::IsOverUi(Vec2(120, 80)));
  EXPECT_FALSE(Helper::IsOverUi(Vec2(400, 800))) << "the earlier hits must not linger";
  // A panel that is switched off no longer stops pointers, even at its own position.
  panelObject->SetActive(false);
  EXPECT_FALSE(Helper::IsOverUi(Vec2(100, 100)));
}

}  // namespace
