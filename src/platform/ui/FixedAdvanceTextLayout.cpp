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
    UiGlyph g;
    g.code = c;
    g.line = line;
    g.position = Vec2(x, 0);
    if (c == U'\n') {
      g.size = Vec2(0, s.fontSize);
      g.visible = false;
      ++line;
      x = 0;
    } else {
      g.size = Vec2(advance, s.fontSize);
      g.visible = c != U' ' && c != U'\t';
      x += advance;
    }
    out.push_back(g);
  }
  const int lines = line + 1;
  const float blockHeight = lineHeight * static_cast<float>(lines);
  const int h = Horizontal(s.alignment), v = Vertical(s.alignment);
  // The top of the first line.
  float top;
  if (v > 0) {
    top = s.rectMax.y;
  } else if (v < 0) {
    top = s.rectMin.y + blockHeight;
  } else {
    top = (s.rectMin.y + s.rectMax.y + blockHeight) * 0.5f;
  }
  // Second pass: each line's width, then place it.
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = start;
    float width = 0;
    while (end < out.size() && out[end].line == out[start].line) {
      if (out[end].code != U'\n') width += advance;
      ++end;
    }
    float left;
    if (h < 0) {
      left = s.rectMin.x;
    } else if (h > 0) {
      left = s.rectMax.x - width;
    } else {
      left = (s.rectMin.x + s.rectMax.x - width) * 0.5f;
    }
    const float y = top - lineHeight * static_cast<float>(out[start].line) - (lineHeight + s.fontSize) * 0.5f;
    for (std::size_t k = start; k < end; ++k) out[k].position = Vec2(left + out[k].position.x, y);
    start = end;
  }
}

}  // namespace platform
