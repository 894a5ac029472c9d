/*
 * Decodes UTF-8 for the text layouts and splits an alignment into a horizontal and a vertical
 * sign, which PlaceLines uses to position lines.
 */
#include "platform/ui/UiTextLayout.h"

namespace platform {

char32_t UiTextLayout::NextCodePoint(std::string_view s, std::size_t& i) {
  // The caller must ensure i < s.size(); at least one byte is consumed, so loops like
  // CountCodePoints always end.
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra;
  char32_t cp;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    return 0xFFFD;  // a stray continuation byte
  }
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so a character that follows a cut-off sequence is still
    // decoded.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

int UiTextLayout::CountCodePoints(std::string_view s) {
  int n = 0;
  for (std::size_t i = 0; i < s.size();) {
    NextCodePoint(s, i);
    ++n;
  }
  return n;
}

int UiTextLayout::Horizontal(TextAlignment a) {
  switch (a) {
    case TextAlignment::TopLeft:
    case TextAlignment::Left:
    case TextAlignment::BottomLeft:
      return -1;
    case TextAlignment::TopRight:
    case TextAlignment::Right:
    case TextAlignment::BottomRight:
      return 1;
    default:
      return 0;
  }
}
int UiTextLayout::Vertical(TextAlignment a) {
  switch (a) {
    case TextAlignment::TopLeft:
    case TextAlignment::Top:
    case TextAlignment::TopRight:
      return 1;
    case TextAlignment::BottomLeft:
    case TextAlignment::Bottom:
    case TextAlignment::BottomRight:
      return -1;
    default:
      return 0;
  }
}

}  // namespace platform
