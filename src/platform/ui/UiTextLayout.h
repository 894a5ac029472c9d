#pragma once
#include <string_view>
#include <vector>

#include "platform/ui/TextLayoutSettings.h"
#include "platform/ui/UiGlyph.h"

namespace platform {

// Turns a text's characters into glyph boxes. The headless build uses fixed advances; the front
// end installs one backed by its font atlas (UiText::SetLayout).
class UiTextLayout {
 public:
  virtual ~UiTextLayout() = default;
  // Replaces `out` with one glyph per character (UTF-8 code point) of `text`, in order. Must not
  // allocate once `out` has room.
  virtual void Layout(std::string_view text, const TextLayoutSettings& settings, std::vector<UiGlyph>& out) const = 0;

  // Decodes the next UTF-8 code point at `i` and moves past it (a broken byte reads as U+FFFD).
  static char32_t NextCodePoint(std::string_view text, std::size_t& i);
  // Number of code points in `text`.
  static int CountCodePoints(std::string_view text);
  // Horizontal place of an alignment: -1 left, 0 centre, 1 right.
  static int Horizontal(TextAlignment a);
  // Vertical place of an alignment: -1 bottom, 0 centre, 1 top.
  static int Vertical(TextAlignment a);

 protected:
  // The second pass of every layout: glyphs laid out along their lines (x from the line's start),
  // in line order, are placed in the settings' rectangle. The block of lines, `blockHeight` high,
  // is aligned in it vertically, and each line on its own by its width, `lineWidth(first, end)`
  // for its glyphs [first, end) (asked line by line, in order); line n's glyphs then move right by
  // the line's left edge and up by `lineY(top, n)`, `top` being the block's top.
  template <class LineWidth, class LineY>
  static void PlaceLines(std::vector<UiGlyph>& glyphs, const TextLayoutSettings& s, float blockHeight,
                         LineWidth&& lineWidth, LineY&& lineY) {
    const int h = Horizontal(s.alignment), v = Vertical(s.alignment);
    float top;
    if (v > 0) {
      top = s.rectMax.y;
    } else if (v < 0) {
      top = s.rectMin.y + blockHeight;
    } else {
      top = (s.rectMin.y + s.rectMax.y + blockHeight) * 0.5f;
    }
    std::size_t start = 0;
    while (start < glyphs.size()) {
      std::size_t end = start;
      while (end < glyphs.size() && glyphs[end].line == glyphs[start].line) ++end;
      const float width = lineWidth(start, end);
      float left;
      if (h < 0) {
        left = s.rectMin.x;
      } else if (h > 0) {
        left = s.rectMax.x - width;
      } else {
        left = (s.rectMin.x + s.rectMax.x - width) * 0.5f;
      }
      const float y = lineY(top, glyphs[start].line);
      for (std::size_t i = start; i < end; ++i) glyphs[i].position += Vec2(left, y);
      start = end;
    }
  }
};

}  // namespace platform
