/*
 * Keeps the picture's size and safe insets in file-level variables shared by all callers; the
 * setters clamp what comes in, so the getters need no checks.
 */
#include "platform/render/Display.h"

#include <algorithm>

namespace platform {
namespace {
Vec2 gSize{540, 960};
Vec2 gInsetMin{0, 0};
Vec2 gInsetMax{0, 0};
}  // namespace

Vec2 Display::Size() { return gSize; }

// The floor of one pixel keeps Aspect() from dividing by zero.
void Display::SetSize(const Vec2& pixels) { gSize = Vec2(std::max(1.0f, pixels.x), std::max(1.0f, pixels.y)); }

float Display::Aspect() { return gSize.x / gSize.y; }

Vec2 Display::SafeInsetMin() { return gInsetMin; }

Vec2 Display::SafeInsetMax() { return gInsetMax; }

void Display::SetSafeInsets(const Vec2& leftBottom, const Vec2& rightTop) {
  gInsetMin = glm::max(leftBottom, Vec2(0, 0));
  gInsetMax = glm::max(rightTop, Vec2(0, 0));
}

}  // namespace platform
