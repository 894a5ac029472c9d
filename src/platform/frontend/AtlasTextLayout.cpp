#include "platform/frontend/AtlasTextLayout.h"

#include "platform/frontend/FontAtlas.h"

namespace platform {

float AtlasTextLayout::ScaleFor(float fontSize) { return fontSize / FontAtlas::kBakeSize; }

void AtlasTextLayout::Layout(std::string_view text, const TextLayoutSettings& s, std::vector<UiGlyph>& out) const {
  out.clear();
  const float k = ScaleFor(s.fontSize);
  const float ascent = atlas_.Ascent() * k, descent = atlas_.Descent() * k;
  const float lineHeight = (atlas_.Ascent() - atlas_.Descent() + atlas_.LineGap()) * k * s.lineSpacing;

  // First pass: pen positions along each line from x = 0 (y is the line's baseline, set later).
  int line = 0;
  float pen = 0;
  char32_t previous = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    UiGlyph g;
    g.code = c;
    g.line = line;
    if (c == U'\n') {
      g.position = Vec2(pen, descent);
      g.size = Vec2(0, s.fontSize);
      g.visible = false;
      out.push_back(g);
      ++line;
      pen = 0;
      previous = 0;
      continue;
    }
    if (previous) pen += atlas_.Kerning(previous, c) * k;
    const FontAtlas::Glyph& fg = atlas_.Find(c == U'\t' ? U' ' : c);
    if (fg.hasInk && c != U'\t') {
      g.position = Vec2(pen + fg.x0 * k, fg.y0 * k);
      g.size = Vec2((fg.x1 - fg.x0) * k, (fg.y1 - fg.y0) * k);
    } else {
      g.position = Vec2(pen, descent);
      g.size = Vec2(fg.advance * k, s.fontSize);
      g.visible = false;
    }
    pen += fg.advance * k;
    previous = c;
    out.push_back(g);
  }

  // Second pass: the block of lines in the rectangle, each line aligned on its own. A line's width
  // is its pen travel, measured again from the characters.
  std::size_t textPos = 0;
  PlaceLines(
      out, s, lineHeight * static_cast<float>(line) + (ascent - descent),
      [&](std::size_t first, std::size_t end) {
        float width = 0;
        char32_t prev = 0;
        for (std::size_t i = first; i < end; ++i) {
          const char32_t c = NextCodePoint(text, textPos);
          if (c == U'\n') continue;
          if (prev) width += atlas_.Kerning(prev, c) * k;
          width += atlas_.Find(c == U'\t' ? U' ' : c).advance * k;
          prev = c;
        }
        return width;
      },
      [&](float top, int n) { return top - ascent - lineHeight * static_cast<float>(n); });
}

}  // namespace platform
