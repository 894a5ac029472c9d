#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Pictures of the drawn frame: read from the back buffer after drawing and before the swap
// (after it, the back buffer's content is undefined), stored top row first as PNG.
class Screenshot {
 public:
  // Reads the current read framebuffer's back buffer into `rgba` (width x height x 4 bytes, top
  // row first, alpha forced opaque).
  static void ReadBackBuffer(int width, int height, std::vector<std::uint8_t>& rgba);
  // Writes RGBA pixels (top row first) as a PNG; false with the reason.
  static bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                       std::string& error);
};

}  // namespace platform
