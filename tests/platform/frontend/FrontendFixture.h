#pragma once
// A hidden 540 x 960 window on SDL's offscreen driver (EGL, no X server) attached to a test world.
// Tests that draw derive from it; where no window or GL context can be made they are skipped.
// DIG_GL_DEBUG=1 prints the driver's error messages.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/frontend/Frontend.h"
#include "platform/math/Math.h"
#include "support/TestWorld.h"

namespace platform::frontend_test {

// One pixel of a picture read back from the frame.
struct Rgb {
  int r = 0, g = 0, b = 0;
};

class FrontendFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    FrontendOptions o;
    o.hidden = true;
    o.audio = false;
    o.vsync = false;
    if (!frontend.Open(o)) {
      if (frontend.DisplayUnavailable()) GTEST_SKIP() << "no offscreen GL window here: " << frontend.LastError();
      FAIL() << frontend.LastError();
    }
    if (std::getenv("DIG_GL_DEBUG")) {
      glEnable(GL_DEBUG_OUTPUT);
      glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
      glDebugMessageCallback(
          [](GLenum, GLenum type, GLuint, GLenum, GLsizei, const GLchar* m, const void*) {
            if (type == GL_DEBUG_TYPE_ERROR) fprintf(stderr, "GL: %s\n", m);
          },
          nullptr);
    }
  }

  // Runs one world frame (which draws) and reads the picture back.
  // With DIG_FRONTEND_SHOTS=<folder> each drawn frame is also saved there, to look at.
  void DrawFrame() {
    world.StepFrames(1);
    frontend.ReadPixels(pixels, width, height);
    if (const char* dir = std::getenv("DIG_FRONTEND_SHOTS")) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      frontend.SaveScreenshot(std::string(dir) + "/" + info->name() + "_" + std::to_string(shots++) + ".png");
    }
  }
  // The pixel at screen point (x, y), origin bottom left as the game counts.
  Rgb At(int x, int y) const {
    const int row = height - 1 - y;
    const std::size_t i =
        (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  Rgb At(const Vec2& p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }

  testing_support::TestWorld world;  // made first, so the front end attaches to it and closes first
  Frontend frontend;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
  int shots = 0;
};

}  // namespace platform::frontend_test
