// Level 1 drawn as a player sees it: the autopilot plays a few seconds on SDL's offscreen driver
// (EGL, no X server; Mesa's software rasteriser is enough) and the picture is checked — not
// blank, the open layer's colour and the vehicle's yellow where they belong, the interface's text
// drawn at the top.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/lib/AllTypes.h"
#include "app/lib/Autopilot.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/frontend/Frontend.h"
#include "platform/input/InputDevices.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;

struct Rgb {
  int r, g, b;
};

struct Picture {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;

  // Pixels near a colour inside a region given in fractions of the picture (y from the top).
  int Count(Rgb c, int tolerance, float x0, float y0, float x1, float y1) const {
    int n = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
        // Rows come top first, as in the saved picture.
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        if (std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance)
          ++n;
      }
    }
    return n;
  }
  int Distinct() const {
    std::vector<bool> seen(1 << 15, false);
    int n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
      const int key = (rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3);
      if (!seen[key]) {
        seen[key] = true;
        ++n;
      }
    }
    return n;
  }
};

TEST(LevelDrawTest, LevelOneUnderTheAutopilotShowsTheLayerTheVehicleAndTheInterface) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  app::RegisterAllTypes();
  AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
  testing_support::TestWorld tw(1.0f / 60.0f);
  AssetDatabase::Get().RegisterScenes(tw.World());
  Frontend window;
  FrontendOptions options;
  options.hidden = true;
  options.vsync = false;
  options.audio = false;
  if (!window.Open(options)) GTEST_SKIP() << "no drawing context here: " << window.LastError();
  ASSERT_TRUE(tw.World().LoadSceneNow("level_01"));
  app::Autopilot pilot;
  pilot.Start(tw.World().GetSystem<InputDevices>());
  for (int i = 0; i < 240; ++i) {
    window.PumpEvents();
    tw.StepFrames(1);
    window.Present();
  }
  pilot.Stop();
  Picture pic;
  tw.StepFrames(1);
  window.ReadPixels(pic.rgba, pic.width, pic.height);
  window.Close();
  ASSERT_EQ(pic.width, 540);
  ASSERT_EQ(pic.height, 960);

  EXPECT_GT(pic.Distinct(), 200) << "a blank or flat picture";
  // The open layer's colour (#FFD166), lit, somewhere on the ground.
  EXPECT_GT(pic.Count({255, 209, 102}, 40, 0, 0, 1, 1), 2000);
  // The vehicle's yellow (#F5B700), which the follow camera keeps near the middle of the screen.
  EXPECT_GT(pic.Count({245, 183, 0}, 50, 0.2f, 0.3f, 0.8f, 0.8f), 800);
  // The money counter's text: near-white glyphs in the top band of the screen.
  EXPECT_GT(pic.Count({250, 250, 250}, 12, 0.2f, 0.0f, 0.8f, 0.12f), 60);
}

}  // namespace
