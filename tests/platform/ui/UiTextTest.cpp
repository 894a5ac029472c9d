/*
 * Drives one text on a canvas through stepped frames and checks its glyphs and the log of its
 * geometry notifications. A change of content or rectangle only marks the text; the layout runs at
 * the frame's late step, or at once through Rebuild(). The layout object is shared through a
 * static setter, so a test that installs its own must put the default back. The closing tests
 * check TextBuilder, which can feed SetText, without a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Display.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FixedAdvanceTextLayout.h"
#include "platform/ui/TextBuilder.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTextLayout.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

// Records every geometry notification of a text, as a text animator would see them.
struct RebuildLog {
  std::vector<int> counts;
  void OnRebuilt(int count) { counts.push_back(count); }
};

class UiTextTest : public ::testing::Test {
 protected:
  // The log subscribes before any frame is stepped, so the text's first layout is already an entry
  // in it. Tests that step once before changing anything therefore start from one entry, a count
  // of 0.
  UiTextTest() {
    Display::SetSize({540, 960});
    SceneObject* root = world.Create("Canvas");
    root->AddComponent<Canvas>();
    SceneObject* o = world.Create("Money", &root->GetTransform());
    text = o->AddComponent<UiText>();
    text->Rect()->SetSize({300, 100});
    text->GeometryRebuilt.Add<&RebuildLog::OnRebuilt>(&log);
  }
  testing_support::TestWorld world;
  UiText* text = nullptr;
  RebuildLog log;
};

TEST_F(UiTextTest, RebuildsOncePerFrameAndReportsTheCharacterCount) {
  world.StepFrames(1);
  EXPECT_EQ(log.counts, std::vector<int>{0}) << "the first layout of an empty text";
  const char money[] = "15.50k";
  // Takes only the first 3 characters, "15.". The next call replaces them before the late step, so
  // a count of 3 never reaches the log.
  text->SetText(money, 3);
  text->SetText(money, 6);  // several changes in one frame: one rebuild
  EXPECT_TRUE(text->NeedsRebuild());
  EXPECT_EQ(log.counts.size(), 1u) << "nothing is rebuilt before the late step";
  world.StepFrames(1);
  EXPECT_EQ(log.counts, (std::vector<int>{0, 6}));
  EXPECT_EQ(text->Text(), "15.50k");
  EXPECT_EQ(text->CharacterCount(), 6);
  world.StepFrames(3);
  EXPECT_EQ(log.counts.size(), 2u) << "an unchanged text is not rebuilt";
  text->SetText("15.50k");
  world.StepFrames(1);
  EXPECT_EQ(log.counts.size(), 2u) << "the same content again is no change";
  text->SetText("");
  world.StepFrames(1);
  EXPECT_EQ(log.counts.back(), 0);
}

TEST_F(UiTextTest, CountsCharactersNotBytes) {
  text->SetText("Level 3");
  world.StepFrames(1);
  EXPECT_EQ(log.counts.back(), 7);
  text->SetText("3\xE2\x82\xAC \xC3\xA9");  // "3€ é": 4 characters in 7 bytes
  world.StepFrames(1);
  EXPECT_EQ(log.counts.back(), 4);
  // Glyphs are indexed by character: the euro sign is glyph 1 although it fills bytes 1 to 3.
  EXPECT_EQ(text->Glyphs()[1].code, U'\u20AC');
  // The literal is split because a hex escape takes every hex digit that follows; written in one
  // piece, the 'a' would become part of the escape.
  EXPECT_EQ(UiTextLayout::CountCodePoints("\xFF"
                                          "a"),
            2)
      << "a broken byte counts as one character";
}

TEST_F(UiTextTest, ATextChangedWhileDisabledIsRebuiltWhenEnabled) {
  world.StepFrames(1);
  text->SetEnabled(false);
  // The change is kept but not laid out: the log stays at the one entry of the first frame until
  // the text is enabled again.
  text->SetText("100");
  world.StepFrames(2);
  EXPECT_EQ(log.counts.size(), 1u);
  text->SetEnabled(true);
  world.StepFrames(1);
  EXPECT_EQ(log.counts.back(), 3);
  // Destroyed while waiting: nothing is left behind in the queue.
  text->SetText("200");
  // The text pointer is not used past this point; only the log is read. Its two entries are the
  // first layout and the rebuild of "100".
  Destroy(text);
  world.StepFrames(2);
  EXPECT_EQ(log.counts.size(), 2u);
}

TEST_F(UiTextTest, AHandlerThatChangesTheTextGetsItsRebuildNextFrame) {
  struct Echo {
    UiText* text;
    int calls = 0;
    void OnRebuilt(int) {
      ++calls;
      // Each call sets a content that differs from the current one, since setting the same content
      // would ask for no rebuild. The first call sets "ab", the second "abc".
      text->SetText(calls % 2 ? "ab" : "abc");
    }
  } echo{text};
  text->GeometryRebuilt.Add<&Echo::OnRebuilt>(&echo);
  world.StepFrames(1);
  EXPECT_EQ(echo.calls, 1);
  world.StepFrames(1);
  EXPECT_EQ(echo.calls, 2);
  // The second frame laid out the "ab" of the first call; the "abc" set during that frame is still
  // waiting, so the count is 2 and not 3.
  EXPECT_EQ(text->CharacterCount(), 2);
  // The subscription points at a local that dies before the fixture's world, so it has to end
  // here.
  text->GeometryRebuilt.Remove<&Echo::OnRebuilt>(&echo);
}

TEST_F(UiTextTest, CharacterArraysAreSizedAndResetByEachRebuild) {
  text->SetText("abc");
  world.StepFrames(1);
  text->SetCharacterScale(1, {2, 2, 2});
  text->SetCharacterOffset(2, {0, 5, 0});
  text->SetCharacterRotation(0, {0, 0, 30});
  text->SetCharacterScale(3, {9, 9, 9});  // past the last character: refused
  EXPECT_EQ(text->CharacterScale(1), Vec3(2, 2, 2));
  EXPECT_EQ(text->CharacterOffset(2), Vec3(0, 5, 0));
  EXPECT_EQ(text->CharacterRotation(0), Vec3(0, 0, 30));
  // Reading past the last character gives the neutral scale of 1, not the refused 9.
  EXPECT_EQ(text->CharacterScale(3), Vec3(1, 1, 1));
  // The content has to differ, or no rebuild would run and the values set above would stay.
  text->SetText("abcd");
  world.StepFrames(1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(text->CharacterScale(i), Vec3(1, 1, 1));
    EXPECT_EQ(text->CharacterOffset(i), Vec3(0, 0, 0));
  }
}

TEST_F(UiTextTest, FixedAdvanceLayoutPlacesLinesByAlignment) {
  text->SetFontSize(20);  // advance 12, glyph 20 high, lines 24 apart
  // The expected positions follow from the sizes: "abc" is 3 x 12 = 36 wide, so centred it starts
  // at -18 and right-aligned at 150 - 36. A glyph sits in the middle of its 24 high line with 2 to
  // spare on each side: at the top its bottom is 50 - 2 - 20 = 28, at the bottom -50 + 2 = -48,
  // centred -12 + 2 = -10.
  struct Case {
    TextAlignment alignment;
    float firstX, firstY;  // bottom left of the first glyph, in the 300 x 100 rect around its centre
  } cases[] = {
      {TextAlignment::Center, -18, -10},     {TextAlignment::TopLeft, -150, 28},
      {TextAlignment::Right, 150 - 36, -10}, {TextAlignment::BottomRight, 150 - 36, -48},
      {TextAlignment::Top, -18, 28},
  };
  text->SetText("abc");
  for (const Case& c : cases) {
    text->SetAlignment(c.alignment);
    // Lays out at once, so this test needs no frame step between cases.
    text->Rebuild();
    ASSERT_EQ(text->CharacterCount(), 3);
    EXPECT_NEAR(text->Glyphs()[0].position.x, c.firstX, 1e-4f) << static_cast<int>(c.alignment);
    EXPECT_NEAR(text->Glyphs()[0].position.y, c.firstY, 1e-4f) << static_cast<int>(c.alignment);
    EXPECT_NEAR(text->Glyphs()[2].position.x - text->Glyphs()[0].position.x, 24, 1e-4f);
  }
  // Two lines, each centred on its own; the break is a character without a box to draw.
  text->SetAlignment(TextAlignment::Center);
  text->SetText("ab\nc");
  text->Rebuild();
  ASSERT_EQ(text->CharacterCount(), 4);
  EXPECT_FALSE(text->Glyphs()[2].visible);
  // The lines are 24 and 12 wide, so they start at -12 and -6. If the break took up width, the
  // first would start at -18.
  EXPECT_NEAR(text->Glyphs()[0].position.x, -12, 1e-4f);
  EXPECT_NEAR(text->Glyphs()[3].position.x, -6, 1e-4f);
  EXPECT_NEAR(text->Glyphs()[0].position.y - text->Glyphs()[3].position.y, 24, 1e-4f);
}

TEST_F(UiTextTest, AResizedRectangleLaysTheTextOutAgain) {
  world.StepFrames(1);
  text->Rect()->SetSize({400, 100});
  world.StepFrames(1);
  EXPECT_EQ(log.counts.size(), 2u);
}

// A stand-in for the front end's font: every glyph 10 wide.
class TenWide : public UiTextLayout {
 public:
  // NextCodePoint moves i past the bytes it reads, which is why the loop has no step of its own.
  // Alignment and line breaks are ignored.
  void Layout(std::string_view t, const TextLayoutSettings& s, std::vector<UiGlyph>& out) const override {
    out.clear();
    float x = s.rectMin.x;
    for (std::size_t i = 0; i < t.size();) {
      UiGlyph g;
      g.code = NextCodePoint(t, i);
      g.position = {x, s.rectMin.y};
      g.size = {10, s.fontSize};
      x += 10;
      out.push_back(g);
    }
  }
};

TEST_F(UiTextTest, InstallingALayoutLaysEveryTextOutAgain) {
  text->SetText("ab");
  world.StepFrames(1);
  const std::size_t before = log.counts.size();
  static const TenWide tenWide;
  UiText::SetLayout(&tenWide);
  world.StepFrames(1);
  EXPECT_EQ(log.counts.size(), before + 1);
  EXPECT_NEAR(text->Glyphs()[1].position.x - text->Glyphs()[0].position.x, 10, 1e-6f);
  // Null brings the fixed advance layout back; without this, texts in later tests would also be
  // laid out 10 wide.
  UiText::SetLayout(nullptr);
  world.StepFrames(1);
  // No font size is set in this test, so the default of 36 applies. An advance of 12 at size 20 is
  // a factor of 0.6, which gives 21.6 here.
  EXPECT_NEAR(text->Glyphs()[1].position.x - text->Glyphs()[0].position.x, FixedAdvanceTextLayout::kAdvance * 36,
              1e-4f);
}

TEST_F(UiTextTest, SettingTextFromABuilderKeepsTheTextsBuffer) {
  TextBuilder money(20);
  money.Append(12345);
  text->SetText(money);
  world.StepFrames(1);
  const char* storage = text->Text().data();
  money.Clear().Append(999);
  text->SetText(money);
  EXPECT_EQ(text->Text(), "999");
  EXPECT_EQ(text->Text().data(), storage) << "a shorter text reuses the buffer";
}

struct FixedCase {
  double value;
  int decimals;
  const char* expected;
};

class TextBuilderFixedTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(TextBuilderFixedTest, FormatsWithRoundingHalfAwayFromZero) {
  TextBuilder b;
  b.AppendFixed(GetParam().value, GetParam().decimals);
  EXPECT_EQ(b.View(), GetParam().expected);
}

// Besides plain rounding, the values cover a carry that adds a digit (9.999 to 10.00), a small
// negative that loses its sign when it rounds to zero, and a negative number of decimals, which
// counts as 0.
INSTANTIATE_TEST_SUITE_P(Values, TextBuilderFixedTest,
                         ::testing::Values(FixedCase{15, 0, "15"}, FixedCase{15.5, 2, "15.50"},
                                           FixedCase{static_cast<double>(123456.0f / 1000.0f), 2, "123.46"},
                                           FixedCase{static_cast<double>(10001.0f / 1000.0f), 2, "10.00"},
                                           FixedCase{10.125, 2, "10.13"},  // an exact tie: away from zero, not to even
                                           FixedCase{2.5, 0, "3"}, FixedCase{0.5, 0, "1"}, FixedCase{-2.5, 0, "-3"},
                                           FixedCase{9.999, 2, "10.00"}, FixedCase{999.5, 0, "1000"},
                                           FixedCase{-0.001, 2, "0.00"}, FixedCase{0, 3, "0.000"},
                                           FixedCase{2.5, -1, "3"}));

TEST(TextBuilderTest, AppendsAndClearsWithoutGivingBackItsStorage) {
  TextBuilder b(20);
  EXPECT_GE(b.Capacity(), 20u);
  b.Append("Level ").Append(3);
  EXPECT_EQ(b.View(), "Level 3");
  // The last number is too large for a 32-bit int, so it checks that the wide overload keeps all
  // digits.
  b.Clear().Append(-42).Append('k').Append(static_cast<long long>(3000000000LL));
  EXPECT_EQ(b.View(), "-42k3000000000");
  const std::size_t cap = b.Capacity();
  b.Clear();
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Capacity(), cap);
}

}  // namespace
}  // namespace platform
