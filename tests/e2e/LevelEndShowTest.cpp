// The end of every shipped level as the player sees it: the level-complete banner comes, the load
// count and the joystick go (a finger was steering when the bridge was finished), and the end
// camera shows the vehicle beside the finished bridge on a portrait and a landscape screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/AllTypes.h"
#include "game/debug/LayerDebug.h"
#include "game/production/Bridge.h"
#include "game/ui/JoysticVizualizer.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/InputContext.h"
#include "platform/input/InputDevices.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "support/Process.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;

std::vector<std::string> ShippedLevels() {
  std::vector<std::string> out;
  const auto index =
      nlohmann::json::parse(testing_support::ReadFile(std::string(DIG_ASSETS_DIR) + "/scenes/index.json"));
  for (const auto& e : index["scenes"]) {
    if (e["name"] != "boot") out.push_back(e["name"]);
  }
  return out;
}

SceneObject* Root(Scene& scene, const char* name) {
  for (SceneObject* root : scene.Roots()) {
    if (root->Name() == name) return root;
  }
  return nullptr;
}

TEST(LevelEndShowTest, TheBannerComesTheJoystickGoesAndTheEndCameraShowsVehicleAndBridge) {
  app::RegisterAllTypes();
  AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
  for (const Vec2 screen : {Vec2(540, 960), Vec2(1280, 720)}) {
    Display::SetSize(screen);
    for (const std::string& level : ShippedLevels()) {
      SCOPED_TRACE(level + " at " + std::to_string(static_cast<int>(screen.x)));
      testing_support::TestWorld tw;
      AssetDatabase::Get().RegisterScenes(tw.World());
      InputDevices& devices = tw.World().GetSystem<InputDevices>();
      ASSERT_TRUE(tw.World().LoadSceneNow(level));
      tw.StepFrames(2);
      Scene& scene = tw.Scene();
      SceneObject* hud = Root(scene, "Hud");
      ASSERT_NE(hud, nullptr);
      game::JoysticVizualizer* joystick = hud->GetComponentInChildren<game::JoysticVizualizer>(true);
      ASSERT_NE(joystick, nullptr);
      // A finger down and steering off the interface...
      devices.MouseDown(screen * Vec2(0.5f, 0.6f));
      tw.StepFrames(1);
      devices.MouseMoved(screen * Vec2(0.5f, 0.6f) + Vec2(40, 60));
      tw.StepFrames(2);
      ASSERT_TRUE(joystick->Shown());
      // ... while the developer's key digs every layer and the bridge catches up.
      game::LayerDebug* dig = nullptr;
      game::Bridge* bridge = nullptr;
      for (SceneObject* root : scene.Roots()) {
        if (!dig) dig = root->GetComponentInChildren<game::LayerDebug>(true);
        if (!bridge) bridge = root->GetComponentInChildren<game::Bridge>(true);
      }
      ASSERT_TRUE(dig && bridge);
      for (int i = 0; i < 32 && !bridge->IsComplete(); ++i) {
        dig->Clear(InputContext::ForButton(true, InputActionPhase::Performed));
        tw.StepFrames(1);
      }
      ASSERT_TRUE(bridge->IsComplete());
      tw.Simulate(3.0f);  // the end camera has blended in

      const Transform* banner = hud->GetTransform().Find("LevelComplete");
      const Transform* load = hud->GetTransform().Find("LoadCount");
      ASSERT_TRUE(banner && load);
      EXPECT_TRUE(banner->GetObject().ActiveInHierarchy());
      EXPECT_FALSE(load->GetObject().ActiveInHierarchy());
      EXPECT_FALSE(joystick->Shown());

      SceneObject* vehicle = Root(scene, "Vehicle");
      ASSERT_NE(vehicle, nullptr);
      const Camera* camera = Camera::Main();
      ASSERT_NE(camera, nullptr);
      for (const Vec3 at : {vehicle->GetTransform().Position(), bridge->GetTransform().Position()}) {
        const Vec3 s = camera->WorldToScreenPoint(at, screen);
        EXPECT_GT(s.z, 0);
        EXPECT_TRUE(s.x >= 0 && s.x <= screen.x && s.y >= 0 && s.y <= screen.y) << s.x << ", " << s.y;
      }
    }
  }
  Display::SetSize({540, 960});
}

}  // namespace
