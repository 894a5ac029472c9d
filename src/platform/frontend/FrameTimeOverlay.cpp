/*
 * Keeps the latest frame timings in a ring and draws them as two text lines and a bar graph.
 * Record overwrites the oldest entry once the ring is full; the averages and Draw read the same
 * arrays through count_ and next_. Recording goes on while the panel is hidden, so the graph is
 * already filled when it is shown.
 */
#include "platform/frontend/FrameTimeOverlay.h"

#include <algorithm>
#include <cstdio>

#include "platform/frontend/UiRenderer.h"

namespace platform {

void FrameTimeOverlay::Record(double frameSeconds, double drawSeconds) {
  frames_[static_cast<std::size_t>(next_)] = static_cast<float>(frameSeconds);
  draws_[static_cast<std::size_t>(next_)] = static_cast<float>(drawSeconds);
  next_ = (next_ + 1) % kHistory;
  count_ = std::min(count_ + 1, kHistory);
}

double FrameTimeOverlay::AverageFrameSeconds() const {
  double sum = 0;
  // Until the ring wraps, the filled slots are 0 to count_ - 1, and afterwards all are filled; a
  // sum does not care about their order.
  for (int i = 0; i < count_; ++i) sum += frames_[static_cast<std::size_t>(i)];
  return count_ ? sum / count_ : 0.0;
}

double FrameTimeOverlay::AverageDrawSeconds() const {
  double sum = 0;
  for (int i = 0; i < count_; ++i) sum += draws_[static_cast<std::size_t>(i)];
  return count_ ? sum / count_ : 0.0;
}

void FrameTimeOverlay::Draw(UiRenderer& ui, const Vec2i& viewport) {
  if (!visible_) return;
  const double frame = AverageFrameSeconds(), draw = AverageDrawSeconds();
  std::snprintf(text_.data(), text_.size(), "%.1f ms  %.0f fps", frame * 1000.0, frame > 0 ? 1.0 / frame : 0.0);
  std::snprintf(detail_.data(), detail_.size(), "draw %.1f ms (%.0f%%)", draw * 1000.0,
                frame > 0 ? 100.0 * draw / frame : 0.0);
  // Laid out for the 960-pixel-high reference screen and scaled with the picture.
  const float s = static_cast<float>(viewport.y) / 960.0f;
  const Vec2 top(10 * s, static_cast<float>(viewport.y) - 10 * s);
  const Vec2 size(250 * s, 110 * s);
  ui.AddRect(Vec2(top.x, top.y - size.y), Vec2(top.x + size.x, top.y), 10 * s, Color(0, 0, 0, 0.6f));
  ui.AddLabel(text_.data(), Vec2(top.x + 12 * s, top.y - 40 * s), Vec2(top.x + size.x, top.y - 6 * s), 26 * s,
              TextAlignment::Left, Color(1, 1, 1, 1));
  ui.AddLabel(detail_.data(), Vec2(top.x + 12 * s, top.y - 68 * s), Vec2(top.x + size.x, top.y - 40 * s), 20 * s,
              TextAlignment::Left, Color(0.8f, 0.9f, 1, 1));
  // One bar per kept frame, oldest on the left; 33 ms fills the graph, green under 17 ms.
  const float barW = (size.x - 24 * s) / kHistory;
  const float graphH = 30 * s;
  const float base = top.y - size.y + 8 * s;
  for (int i = 0; i < count_; ++i) {
    // Adding kHistory keeps the index from going negative. With 3 frames kept, next_ is 3 and i =
    // 0 gives 90 % 90 = slot 0; with a full ring and next_ = 5 it gives slot 5, the oldest.
    const int idx = (next_ - count_ + i + kHistory) % kHistory;
    const float ms = frames_[static_cast<std::size_t>(idx)] * 1000.0f;
    const float h = std::min(ms / 33.3f, 1.0f) * graphH;
    const Color c = ms < 17.0f ? Color(0.3f, 0.9f, 0.4f, 0.9f) : Color(1.0f, 0.5f, 0.2f, 0.9f);
    const float x = top.x + 12 * s + barW * static_cast<float>(i);
    // Bars take 80% of their step to leave gaps, and are at least one pixel high so that very
    // short frames still show.
    ui.AddRect(Vec2(x, base), Vec2(x + barW * 0.8f, base + std::max(h, 1.0f)), 0, c);
  }
}

}  // namespace platform
