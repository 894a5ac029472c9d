#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/Process.h"

namespace {

namespace fs = std::filesystem;

struct ScreenLayoutTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    char tmpl[] = "/tmp/digbridge-layout-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir); }
};

// Phones tall and taller, a small and a large landscape window: in each shipped level, while the
// vehicle digs under the follow camera, the interface is inside the screen and the upgrade panel,
// where it opens, leaves the vehicle in sight.
TEST_F(ScreenLayoutTest, ThePanelStaysInsideEveryScreenAndOffTheVehicle) {
  struct Size {
    int w, h;
  } sizes[] = {{540, 960}, {1080, 2340}, {1170, 2532}, {1280, 720}, {1920, 1080}};
  for (const char* level : {"level_01", "level_02"}) {
    for (const Size& s : sizes) {
      const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
      SCOPED_TRACE(std::string(level) + " at " + size);
      const fs::path dump = dir / ("dump_" + size + ".json");
      const testing_support::CommandResult r = testing_support::RunCommand(
          std::string(DIG_BINARY) + " --headless --autoplay --seconds 2 --scene " + level + " --size " + size +
          " --save " + (dir / "save.db").string() + " --dump " + dump.string());
      ASSERT_EQ(r.code, 0) << r.out;
      const auto d = nlohmann::json::parse(testing_support::ReadFile(dump.string()));
      ASSERT_TRUE(d.contains("ui")) << d.dump();
      const auto& ui = d["ui"];
      EXPECT_EQ(ui["screen"], nlohmann::json::array({s.w, s.h}));
      for (const char* name : {"money", "upgradePanel"}) {
        SCOPED_TRACE(name);
        const auto& rect = ui["rects"][name];
        ASSERT_EQ(rect.size(), 4u) << ui.dump();
        const float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + w, s.w + 0.5f);
        EXPECT_LE(y + h, s.h + 0.5f);
      }
      ASSERT_EQ(ui["rects"]["joystick"].size(), 4u) << ui.dump();
      ASSERT_EQ(ui["vehicleScreen"].size(), 2u) << ui.dump();
      const float vx = ui["vehicleScreen"][0], vy = ui["vehicleScreen"][1];
      EXPECT_TRUE(vx > 0 && vx < s.w && vy > 0 && vy < s.h) << ui.dump();
      // The vehicle's body reaches about a tenth of the shorter side around its middle.
      const float body = 0.1f * static_cast<float>(std::min(s.w, s.h));
      const auto& panel = ui["rects"]["upgradePanel"];
      const float px = panel[0], py = panel[1], pw = panel[2], ph = panel[3];
      const float gapX = std::max({px - vx, vx - (px + pw), 0.0f});
      const float gapY = std::max({py - vy, vy - (py + ph), 0.0f});
      EXPECT_GE(std::max(gapX, gapY), body) << ui.dump();
    }
  }
}

}  // namespace
