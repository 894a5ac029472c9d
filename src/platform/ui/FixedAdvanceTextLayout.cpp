/*
 * Lays text out in two passes: glyphs are first placed along x from 0 with their line number, then
 * PlaceLines gets callbacks for each line's width and vertical position.
 */
#include "platform/ui/FixedAdvanceTextLayout.h"

namespace platform {

void FixedAdvanceTextLayout::Layout(std::string_view text, const TextLayoutSettings& s,
                                    std::vector<UiGlyph>& out) const {
  out.clear();
  const float advance = kAdvance * s.fontSize;
  const float lineHeight = kLineHeight * s.fontSize * s.lineSpacing;
  // First pass: the glyphs of each line at x from 0, and the number of lines.
  int line = 0;
  float x = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    const bool lineBreak = c == U'\n';
    out.push_back(UiGlyph{.code = c,
                          .position = Vec2(x, 0),
                          .size = Vec2(lineBreak ? 0 : advance, s.fontSize),
                          .line = line,
                          .visible = !lineBreak && c != U' ' && c != U'\t'});
    if (lineBreak) {
      ++line;
      x = 0;
    } else {
      x += advance;
    }
  }
  // Empty text still counts as one line, and a final '\n' opens another.
  const int lines = line + 1;
  PlaceLines(
      out, s, lineHeight * static_cast<float>(lines),
      [&](std::size_t first, std::size_t end) {
        float width = 0;
        for (std::size_t k = first; k < end; ++k) width += out[k].code != U'\n' ? advance : 0.0f;
        return width;
      },
      [&](float top, int n) { return top - lineHeight * static_cast<float>(n) - (lineHeight + s.fontSize) * 0.5f; });
}

}  // namespace platform
