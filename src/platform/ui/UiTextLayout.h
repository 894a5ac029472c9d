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
};

}  // namespace platform
