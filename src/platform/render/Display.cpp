#include "platform/render/Display.h"

#include <algorithm>

namespace platform {
namespace {
Vec2 gSize{540, 960};
}

Vec2 Display::Size() { return gSize; }

void Display::SetSize(const Vec2& pixels) { gSize = Vec2(std::max(1.0f, pixels.x), std::max(1.0f, pixels.y)); }

float Display::Aspect() { return gSize.x / gSize.y; }

}  // namespace platform
