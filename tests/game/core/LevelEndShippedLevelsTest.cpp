// The shipped levels end as designed: skipping every layer with the developer key completes the
// bridge, the end show runs and the next level of the chain loads at its first layer; a level
// restored with every layer dug ends on its own; and at every depth the dug pit lets the vehicle
// drive out in every direction.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/collection/CollectableLayer.h"
#include "game/collection/CollectionTypes.h"
#include "game/core/CoreTypes.h"
#include "game/core/GameManager.h"
#include "game/core/LevelEnd.h"
#include "game/debug/DebugTypes.h"
#include "game/effects/AmbientTypes.h"
#include "game/effects/AudioTypes.h"
#include "game/player/InputHandler.h"
#include "game/player/MovementController.h"
#include "game/player/PlayerTypes.h"
#include "game/production/Bridge.h"
#include "game/production/ProductionTypes.h"
#include "game/ui/HudTypes.h"
#include "game/ui/IndicatorTypes.h"
#include "game/ui/UiAnimationTypes.h"
#include "game/upgrades/UpgradeTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioTypes.h"
#include "platform/input/InputDevices.h"
#include "platform/input/InputTypes.h"
#include "platform/input/PlayerInput.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiTypes.h"
#include "support/TestWorld.h"

using game::GameManager;
using platform::SceneObject;
using platform::Vec3;
using testing_support::TestWorld;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Chain {
  const char* level;
  const char* next;
  int layers;
};
// The shipped chain: each level leads to the next, the last back to the first.
const Chain kChain[] = {{"level_01", "level_02", 3}, {"level_02", "level_03", 4}, {"level_03", "level_04", 4},
                        {"level_04", "level_05", 4}, {"level_05", "level_06", 5}, {"level_06", "level_07", 5},
                        {"level_07", "level_08", 5}, {"level_08", "level_01", 6}};

template <class T>
T* Find(platform::Scene& scene) {
  for (SceneObject* root : scene.Roots()) {
    if (T* c = root->GetComponentInChildren<T>(true)) return c;
  }
  return nullptr;
}

SceneObject* Root(platform::Scene& scene, const std::string& name) {
  for (SceneObject* root : scene.Roots()) {
    if (root->Name() == name) return root;
  }
  return nullptr;
}

struct ShippedLevelsTest : ::testing::Test {
  void SetUp() override {
    platform::RegisterRenderTypes();
    platform::RegisterUiTypes();
    platform::RegisterAudioTypes();
    platform::RegisterInputTypes();
    platform::RegisterPhysicsTypes();
    game::RegisterCoreTypes();
    game::RegisterCollectionTypes();
    game::RegisterAudioTypes();
    game::RegisterAmbientTypes();
    game::RegisterPlayerTypes();
    game::RegisterProductionTypes();
    game::RegisterUiAnimationTypes();
    game::RegisterHudTypes();
    game::RegisterIndicatorTypes();
    game::RegisterUpgradeTypes();
    game::RegisterDebugTypes();
    platform::AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
  }
  void TearDown() override {
    world.reset();
    platform::AssetDatabase::Get().Reset();
  }

  // A fresh run started in `level`, with `progress` stored as the saved layer index.
  platform::Scene& Start(const char* level, int progress = 0) {
    // A new run: the assets are loaded anew with the new world (their templates live in it).
    world.reset();
    platform::AssetDatabase::Get().Reset();
    platform::AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
    world = std::make_unique<TestWorld>(kFrame);
    if (progress > 0) world->Store().SetInt("Progress", progress);
    platform::AssetDatabase::Get().RegisterScenes(world->World());
    EXPECT_TRUE(world->World().LoadSceneNow(level));
    world->StepFrames(1);
    return world->Scene();
  }
  void Press(platform::Key key) {
    auto& devices = world->World().GetSystem<platform::InputDevices>();
    devices.KeyDown(key);
    world->StepFrames(2);
    devices.KeyUp(key);
    world->StepFrames(2);
  }

  std::unique_ptr<TestWorld> world;
};

TEST_F(ShippedLevelsTest, SkippingEveryLayerEndsTheLevelAndLoadsTheNextOneAtItsFirstLayer) {
  for (const Chain& c : kChain) {
    SCOPED_TRACE(c.level);
    platform::Scene& scene = Start(c.level);
    GameManager* manager = GameManager::Instance();
    auto* end = Find<game::LevelEnd>(scene);
    auto* bridge = Find<game::Bridge>(scene);
    SceneObject* input = Root(scene, "PlayerInput");
    ASSERT_TRUE(manager && end && bridge && input);
    ASSERT_EQ(manager->LayerCount(), c.layers);

    for (int i = 0; i < c.layers; ++i) {
      EXPECT_FALSE(end->Ended()) << "after " << i << " skipped layers";
      Press(platform::Key::L);
    }
    EXPECT_TRUE(bridge->IsComplete());
    EXPECT_TRUE(end->Ended());
    EXPECT_FALSE(input->ActiveSelf()) << "no input during the show";
    world->StepFrames(1);
    platform::VirtualCamera* live = platform::CameraBrain::Current()->LiveCamera();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->GetObject().Name(), "EndCamera");

    world->Simulate(9.0f + 0.1f);
    EXPECT_EQ(world->World().ActiveSceneName(), c.next);
    EXPECT_EQ(world->Store().GetString("Scene"), c.next);
    EXPECT_EQ(world->Store().GetInt("Progress", -1), 0);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->CurrentIndex(), 0);
  }
}

// A run that stopped after the last layer was dug but before the bridge was built comes back to a
// bridge that is complete at once: the end must already be listening in that first frame.
TEST_F(ShippedLevelsTest, ALevelRestoredWithEveryLayerDugEndsInItsFirstFrame) {
  for (const Chain& c : kChain) {
    SCOPED_TRACE(c.level);
    platform::Scene& scene = Start(c.level, c.layers);
    auto* end = Find<game::LevelEnd>(scene);
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->Ended());
    world->Simulate(9.1f);
    EXPECT_EQ(world->World().ActiveSceneName(), c.next);
  }
}

// The layers are terraced so the dug pit never traps the vehicle: at every depth, driving straight
// out in any of the four directions reaches the ground around the pit.
TEST_F(ShippedLevelsTest, AtEveryDepthTheVehicleDrivesOutOfThePitInEveryDirection) {
  struct Heading {
    const char* name;
    Vec3 input;
  };
  const Heading headings[] = {{"north", {0, 0, 1}}, {"south", {0, 0, -1}}, {"east", {1, 0, 0}}, {"west", {-1, 0, 0}}};
  for (const Chain& c : kChain) {
    for (int depth = 0; depth < c.layers; ++depth) {
      for (const Heading& h : headings) {
        SCOPED_TRACE(std::string(c.level) + ", layer " + std::to_string(depth) + ", driving " + h.name);
        platform::Scene& scene = Start(c.level);
        auto* steer = platform::AssetDatabase::Get().LoadDataAsset<game::InputHandler>("InputHandler");
        ASSERT_NE(steer, nullptr);
        steer->RawInput = Vec3(0, 0, 0);
        for (int i = 0; i < depth; ++i) Press(platform::Key::L);
        ASSERT_EQ(GameManager::Instance()->CurrentIndex(), depth);

        // Into the middle of the pit, onto whatever is solid under the open layer.
        SceneObject* vehicle = Root(scene, "Vehicle");
        auto* top = Find<game::CollectableLayer>(scene);
        ASSERT_TRUE(vehicle && top);
        // A level that starts on foot parks the loader until the worker boards: drive it as boarded.
        vehicle->GetComponent<game::MovementController>()->SetEnabled(true);
        Vec3 lo(1e9f), hi(-1e9f);
        for (platform::Transform* piece : top->GetTransform().Children()) {
          lo = glm::min(lo, piece->Position());
          hi = glm::max(hi, piece->Position());
        }
        const Vec3 middle = (lo + hi) * 0.5f;
        vehicle->GetTransform().SetPosition(Vec3(middle.x, 0.05f, middle.z));
        world->StepFrames(30);
        ASSERT_LT(vehicle->GetTransform().Position().y, -0.05f) << "the vehicle sank into the pit";

        steer->RawInput = h.input;
        bool out = false;
        for (int f = 0; f < 60 * 8 && !out; ++f) {
          world->StepFrames(1);
          const Vec3 p = vehicle->GetTransform().Position();
          const bool beyond = p.x < lo.x - 0.6f || p.x > hi.x + 0.6f || p.z < lo.z - 0.6f || p.z > hi.z + 0.6f;
          out = beyond && p.y > -0.05f;
        }
        steer->RawInput = Vec3(0, 0, 0);
        EXPECT_TRUE(out) << "stuck at " << vehicle->GetTransform().Position().x << ", "
                         << vehicle->GetTransform().Position().y << ", " << vehicle->GetTransform().Position().z;
      }
    }
  }
}

}  // namespace
