#pragma once
#include "platform/ui/UiTextLayout.h"

namespace platform {

// A font-free layout for headless runs: every character is `advance` x font size wide and one
// font size high, lines are `lineHeight` x font size apart and break only at '\n'.
class FixedAdvanceTextLayout : public UiTextLayout {
 public:
  static constexpr float kAdvance = 0.6f;
  static constexpr float kLineHeight = 1.2f;

  void Layout(std::string_view text, const TextLayoutSettings& settings, std::vector<UiGlyph>& out) const override;
};

}  // namespace platform
