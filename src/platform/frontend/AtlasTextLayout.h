#pragma once
#include "platform/ui/UiTextLayout.h"

namespace platform {

class FontAtlas;

// The text layout of the drawn font: real advances and kerning from the atlas, so the glyph boxes
// texts report (and text animations turn and scale about) are exactly the quads the interface
// pass draws. A visible character's box is its ink box; a blank's box spans its advance and the
// font size. Font size is the font's full height (ascent to descent) in canvas pixels; lines
// break at '\n' and are font size x the font's line gap factor x lineSpacing apart. Alignment
// places the block of lines in the rectangle as the headless layout does.
class AtlasTextLayout : public UiTextLayout {
 public:
  // Lays out with the metrics of `atlas` (which must outlive the layout).
  explicit AtlasTextLayout(const FontAtlas& atlas) : atlas_(atlas) {}

  void Layout(std::string_view text, const TextLayoutSettings& settings, std::vector<UiGlyph>& out) const override;

  // Canvas pixels per baked atlas pixel at a font size.
  static float ScaleFor(float fontSize);
  // The atlas the layout measures with.
  const FontAtlas& Atlas() const { return atlas_; }

 private:
  const FontAtlas& atlas_;
};

}  // namespace platform
