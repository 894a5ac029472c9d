#pragma once
#include <array>

#include "platform/math/Math.h"

namespace platform {

class UiRenderer;

// The developer's frame-time readout (F3): frame time and rate, the share of the frame spent
// drawing, and a bar graph of the last frames, in a small panel at the top left. Its text is
// written into a fixed buffer, so showing it allocates nothing.
class FrameTimeOverlay {
 public:
  // Frames kept for the graph and the averages.
  static constexpr int kHistory = 90;

  // Shows or hides the readout.
  void SetVisible(bool visible) { visible_ = visible; }
  bool Visible() const { return visible_; }
  void Toggle() { visible_ = !visible_; }

  // Notes one frame: seconds from the previous frame's end, and the part of it spent drawing.
  void Record(double frameSeconds, double drawSeconds);
  // Mean frame seconds over the kept frames (0 before any).
  double AverageFrameSeconds() const;
  // Mean drawing seconds over the kept frames.
  double AverageDrawSeconds() const;
  // Adds the panel to an interface pass over a picture of `viewport` pixels.
  void Draw(UiRenderer& ui, const Vec2i& viewport);
  // The readout's first line as last drawn.
  const char* Text() const { return text_.data(); }

 private:
  std::array<float, kHistory> frames_{};
  std::array<float, kHistory> draws_{};
  int count_ = 0;
  int next_ = 0;
  bool visible_ = false;
  std::array<char, 96> text_{};
  std::array<char, 96> detail_{};
};

}  // namespace platform
