// The drawn font's glyph layout, headless: what texts report as their characters' boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frontend/AtlasTextLayout.h"
#include "platform/frontend/FontAtlas.h"
#include "platform/ui/FixedAdvanceTextLayout.h"
#include "platform/ui/TextLayoutSettings.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

// Lays short texts out through AtlasTextLayout and checks the glyph boxes that come back, with y
// growing upwards and a box's position at its lower left corner. SetUp has to find the atlas
// before it can build the layout on it; Lay then runs one text with the chosen settings in a
// rectangle 400 wide and 200 high around the origin. The tests compare boxes with one another or
// with the rectangle's edges, within tolerances, so they hold no exact font metrics. The last test
// puts the same layout into UiText, where it is static state, and takes it out again.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    atlas = FontAtlas::Shared(kFont, error);
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so a machine without the
    // font skips instead of dereferencing a null atlas.
    if (!atlas) GTEST_SKIP() << "font not installed: " << error;
    layout = std::make_unique<AtlasTextLayout>(*atlas);
  }
  std::vector<UiGlyph> Lay(std::string_view text, TextAlignment a = TextAlignment::Center, float size = 40,
                           float spacing = 1) {
    TextLayoutSettings s;
    s.rectMin = Vec2(-200, -100);
    s.rectMax = Vec2(200, 100);
    s.fontSize = size;
    s.alignment = a;
    s.lineSpacing = spacing;
    std::vector<UiGlyph> out;
    layout->Layout(text, s, out);
    return out;
  }
  static float Right(const UiGlyph& g) { return g.position.x + g.size.x; }
  static float Top(const UiGlyph& g) { return g.position.y + g.size.y; }

  const FontAtlas* atlas = nullptr;
  std::unique_ptr<AtlasTextLayout> layout;
};

TEST_F(TextLayoutTest, AtlasHoldsThePrintableCharactersInOneChannel) {
  // 95 is the number of printable ASCII characters, space to tilde; the rest of the bound has to
  // come from beyond ASCII, such as the accented e and the euro sign looked up below.
  EXPECT_GE(atlas->GlyphCount(), 95u + 90u);
  // One element per pixel: an atlas with four channels would hold four times as many.
  EXPECT_EQ(atlas->Pixels().size(),
            static_cast<std::size_t>(atlas->Width()) * static_cast<std::size_t>(atlas->Height()));
  for (char32_t c : {U'A', U'g', U'0', U'$', U'\u00e9', U'\u20ac'}) {
    const FontAtlas::Glyph& g = atlas->Find(c);
    EXPECT_EQ(g.code, c);
    EXPECT_TRUE(g.hasInk);
    EXPECT_GT(g.advance, 0);
    EXPECT_LT(g.u0, g.u1);
  }
  EXPECT_FALSE(atlas->Find(U' ').hasInk);
  // A character the font was not baked with falls back to the question mark.
  EXPECT_EQ(atlas->Find(U'\u4e2d').code, U'?');
}

TEST_F(TextLayoutTest, OneGlyphPerCodePointWithBlanksAndBreaksInvisible) {
  const auto g = Lay("A b\n\u20ac");
  // The euro sign takes three bytes in UTF-8, so the text is seven bytes long but has five code
  // points. The line break has a glyph of its own, counted on the line it ends.
  ASSERT_EQ(g.size(), 5u);
  const bool visible[] = {true, false, true, false, true};
  const int lines[] = {0, 0, 0, 0, 1};
  for (std::size_t i = 0; i < g.size(); ++i) {
    EXPECT_EQ(g[i].visible, visible[i]) << i;
    EXPECT_EQ(g[i].line, lines[i]) << i;
  }
  EXPECT_EQ(g[4].code, U'\u20ac');
}

TEST_F(TextLayoutTest, AdvancesFollowTheFontNotAFixedPitch) {
  const auto g = Lay("iW");
  EXPECT_LT(g[0].size.x * 2, g[1].size.x);
  EXPECT_LE(Right(g[0]), g[1].position.x + 1);  // no overlap along the line
  // Ink boxes sit on the baseline: 'g' reaches below it, 'W' does not.
  const auto h = Lay("Wg");
  // At size 40 the margin of 4 is a tenth of the font size, more than rounding could explain.
  EXPECT_LT(h[1].position.y, h[0].position.y - 4);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRectangle) {
  struct Case {
    TextAlignment a;
    int horizontal;  // -1 left, 0 centre, 1 right
    int vertical;    // -1 bottom, 0 centre, 1 top
  } cases[] = {
      {TextAlignment::TopLeft, -1, 1},     {TextAlignment::Top, 0, 1},     {TextAlignment::TopRight, 1, 1},
      {TextAlignment::Left, -1, 0},        {TextAlignment::Center, 0, 0},  {TextAlignment::Right, 1, 0},
      {TextAlignment::BottomLeft, -1, -1}, {TextAlignment::Bottom, 0, -1}, {TextAlignment::BottomRight, 1, -1},
  };
  const float size = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.a));
    // At size 40 the tolerances come to 6 units sideways, 14 at the top and bottom edges and 12
    // for vertical centring.
    const auto g = Lay("HH", c.a, size);
    const float left = g.front().position.x, right = Right(g.back());
    const float bottom = g.front().position.y, top = Top(g.front());
    // Ink sits within a few pixels (side bearings, ascent above capitals) of the edge it is aligned to.
    if (c.horizontal < 0) {
      EXPECT_NEAR(left, -200, size * 0.15f);
    }
    if (c.horizontal > 0) {
      EXPECT_NEAR(right, 200, size * 0.15f);
    }
    if (c.horizontal == 0) {
      // The rectangle is centred on x = 0, so the edges of a centred line are opposite numbers and
      // their sum is near 0.
      EXPECT_NEAR(left + right, 0, 2);
    }
    if (c.vertical > 0) {
      EXPECT_NEAR(top, 100, size * 0.35f);
    }
    if (c.vertical < 0) {
      EXPECT_NEAR(bottom, -100, size * 0.35f);
    }
    if (c.vertical == 0) {
      EXPECT_NEAR(top + bottom, 0, size * 0.3f);
    }
    EXPECT_LE(top, 100);
    EXPECT_GE(bottom, -100);
  }
}

TEST_F(TextLayoutTest, LinesStackDownByTheLineSpacing) {
  for (float spacing : {1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(spacing);
    const auto one = Lay("H\nH", TextAlignment::TopLeft, 40, 1.0f);
    const auto g = Lay("H\nH", TextAlignment::TopLeft, 40, spacing);
    // Glyph 1 is the line break, so the second H is glyph 2.
    const float step = g[0].position.y - g[2].position.y;
    EXPECT_NEAR(step, (one[0].position.y - one[2].position.y) * spacing, 0.01f);
    // The line step is at least about the font size times the spacing: for 1.5 it has to exceed 40
    // * 1.5 * 0.99 = 59.4.
    EXPECT_GT(step, 40 * spacing * 0.99f);
    EXPECT_NEAR(g[0].position.x, g[2].position.x, 0.01f);
  }
}

TEST_F(TextLayoutTest, SizesScaleTheWholeLayout) {
  const auto small = Lay("Dig 42", TextAlignment::BottomLeft, 20);
  const auto big = Lay("Dig 42", TextAlignment::BottomLeft, 60);
  for (std::size_t i = 0; i < small.size(); ++i) {
    EXPECT_NEAR(big[i].size.x, small[i].size.x * 3, 0.01f);
    // Adding 200 measures from the rectangle's left edge, the point a left-aligned text grows
    // from. Only that distance triples between sizes 20 and 60, not the coordinate itself.
    EXPECT_NEAR(big[i].position.x + 200, (small[i].position.x + 200) * 3, 0.05f);
  }
}

TEST_F(TextLayoutTest, RelayingOutIntoRoomyStorageKeepsIt) {
  std::vector<UiGlyph> out;
  out.reserve(64);
  const UiGlyph* before = out.data();
  TextLayoutSettings s;
  layout->Layout("Money: 1250", s, out);
  layout->Layout("Money: 99999", s, out);
  // An unchanged data pointer shows that neither call reallocated. The size is 12, not 11 + 12,
  // because a layout replaces the glyphs of the one before.
  EXPECT_EQ(out.data(), before);
  EXPECT_EQ(out.size(), 12u);
}

TEST_F(TextLayoutTest, InstalledLayoutGivesTextsTheFontsGeometry) {
  testing_support::TestWorld world;
  SceneObject* o = world.Create("Label");
  auto* text = o->AddComponent<UiText>();
  text->Rect()->SetSize(Vec2(400, 100));
  text->SetText("iW");
  text->Rebuild();
  const float fixedWidth = text->Glyphs()[0].size.x;
  UiText::SetLayout(layout.get());
  text->Rebuild();
  EXPECT_NE(text->Glyphs()[0].size.x, fixedWidth);
  EXPECT_LT(text->Glyphs()[0].size.x, text->Glyphs()[1].size.x / 2);
  // The layout belongs to the fixture and is destroyed after this test, while UiText's pointer is
  // static and would be left dangling. The checks above are EXPECTs, so a failure still reaches
  // this line.
  UiText::SetLayout(nullptr);
}

}  // namespace
}  // namespace platform
