/*
 * Drives the two debug shortcuts, skipping a layer and adding money, through a small level built
 * in code. A simulated key goes from the input devices through PlayerInput to an operation found
 * by name, which then acts on the layers, the bridge or the inventory. The data assets live
 * outside the world and the scene objects inside it, so the pointers in Level hold only until the
 * next Load(). A Probe component counts the money events and the completions of the level.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/collection/Collectable.h"
#include "game/collection/CollectableLayer.h"
#include "game/collection/CollectionTypes.h"
#include "game/collection/Pickable.h"
#include "game/core/CoreTypes.h"
#include "game/core/GameManager.h"
#include "game/core/Inventory.h"
#include "game/core/MovementSettings.h"
#include "game/core/UpgradeHandler.h"
#include "game/debug/DebugTypes.h"
#include "game/debug/LayerDebug.h"
#include "game/debug/MoneyDebug.h"
#include "game/production/Bridge.h"
#include "game/production/BridgeBrick.h"
#include "game/production/ProductionTypes.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputContext.h"
#include "platform/input/InputDevices.h"
#include "platform/input/InputTypes.h"
#include "platform/input/PlayerInput.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeBuilder.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

using game::GameManager;
using platform::InputActionPhase;
using platform::InputContext;
using platform::Key;
using platform::Ref;
using platform::SceneObject;
using testing_support::TestWorld;

namespace {

using testing_support::SetField;

struct Assets {
  game::Inventory inventory;
  game::MovementSettings movement;
  game::UpgradeHandler upgrades;
  Assets() {
    // As a member of the fixture this is constructed before SetUp runs, so it registers the core
    // types itself. SetUp registers them again, which has to stay harmless.
    game::RegisterCoreTypes();
    SetField(inventory, "BaseCapacity", 20);
    // The handler points at its sibling members, so a copied or moved Assets would still refer to
    // the old ones.
    SetField(upgrades, "inventory", &inventory);
    SetField(upgrades, "moveSettings", &movement);
    SetField(upgrades, "speedUpgradeValuePerLevel", 1.1f);
    SetField(upgrades, "stearingUpgradeValuePerLevel", 1.08f);
    SetField(upgrades, "capacityUpgradeValuePerLevel", 1.25f);
  }
};

// Listens to the money and the level's completion.
class Probe : public platform::Component {
 public:
  // Waits for the first frame because the manager has to exist before its event can be subscribed
  // to.
  void OnFirstFrame() override { GameManager::Instance()->LevelComplete.Add<&Probe::Completed>(this); }
  void Completed() { ++completions; }
  // Not attached here: Load() subscribes this to the inventory, which is no part of the scene.
  void MoneyChanged() { ++moneyEvents; }
  int completions = 0;
  int moneyEvents = 0;
};

constexpr int kLayers = 3;
constexpr int kPieces = 2;
// Ten bricks do not divide evenly by three layers, so the bridge tests also cover the rounding up.
constexpr int kBridgeBricks = 10;

// A level of three two-piece layers, a ten-brick bridge, both shortcuts bound to keys L and M.
struct Level {
  GameManager* manager = nullptr;
  std::vector<game::CollectableLayer*> layers;
  game::Bridge* bridge = nullptr;
  game::LayerDebug* layerDebug = nullptr;
  game::MoneyDebug* moneyDebug = nullptr;
  Probe* probe = nullptr;
};

Level BuildLevel(platform::Scene& s, Assets& assets, bool withBridge) {
  Level l;
  l.manager = s.CreateObject("GameManager")->AddComponent<GameManager>();
  std::vector<Ref<game::LevelLayer>> refs;
  for (int i = 0; i < kLayers; ++i) {
    SceneObject* layerObject = s.CreateObject("Layer" + std::to_string(i));
    auto* layer = layerObject->AddComponent<game::CollectableLayer>();
    SetField(*layer, "numberOfDiamondsInLayer", 0);
    for (int p = 0; p < kPieces; ++p) {
      // Pieces are direct children of the layer, which is what Hidden() walks over; the chunk sits
      // one level deeper.
      SceneObject* piece = s.CreateObject("Piece" + std::to_string(p), &layerObject->GetTransform());
      piece->AddComponent<game::Collectable>();
      s.CreateObject("Chunk", &piece->GetTransform())->AddComponent<game::Pickable>();
    }
    l.layers.push_back(layer);
    refs.emplace_back(layer);
  }
  // The order of this list is the order of digging, and the manager's current index counts along
  // it.
  SetField(*l.manager, "collectableLayers", refs);
  SetField(*l.manager, "layersColors", std::vector<platform::Color>{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
  SetField(*l.manager, "inventory", &assets.inventory);
  SetField(*l.manager, "upgrades", &assets.upgrades);

  // Without a bridge l.bridge stays null and the layer shortcut gets no reference either, so tests
  // that load this way must check the pointer.
  if (withBridge) {
    SceneObject* bridgeObject = s.CreateObject("Bridge");
    l.bridge = bridgeObject->AddComponent<game::Bridge>();
    SetField(*l.bridge, "loaderTag", std::string("Loader"));
    for (int i = 0; i < kBridgeBricks; ++i) {
      SceneObject* brick = s.CreateObject("Brick" + std::to_string(i), &bridgeObject->GetTransform());
      brick->AddComponent<platform::MeshRenderer>();
      brick->AddComponent<game::BridgeBrick>();
    }
  }

  SceneObject* debug = s.CreateObject("Debug");
  l.layerDebug = debug->AddComponent<game::LayerDebug>();
  if (l.bridge) SetField(*l.layerDebug, "bridge", Ref<game::Bridge>(l.bridge));
  l.moneyDebug = debug->AddComponent<game::MoneyDebug>();
  SetField(*l.moneyDebug, "inventory", &assets.inventory);

  std::vector<std::string> errors;
  std::optional<platform::InputBindings> bindings = platform::InputBindings::Parse(
      R"({"actions": [{"name": "ClearLayer", "type": "button", "bindings": [{"key": "L"}]},
                      {"name": "AddMoney", "type": "button", "bindings": [{"key": "M"}]}]})",
      "debug bindings", errors);
  EXPECT_TRUE(bindings.has_value());
  auto* input = s.CreateObject("PlayerInput")->AddComponent<platform::PlayerInput>();
  input->SetBindings(*bindings);
  // The handler is looked up by operation name, so a misspelt or unregistered name shows up here
  // as false.
  EXPECT_TRUE(input->AddHandler("ClearLayer", *l.layerDebug, "Clear"));
  EXPECT_TRUE(input->AddHandler("AddMoney", *l.moneyDebug, "AddMoney"));

  l.probe = s.CreateObject("Probe")->AddComponent<Probe>();
  return l;
}

struct DebugActionsTest : ::testing::Test {
  void SetUp() override {
    game::RegisterCoreTypes();
    game::RegisterCollectionTypes();
    game::RegisterProductionTypes();
    game::RegisterDebugTypes();
    platform::RegisterRenderTypes();
    platform::RegisterInputTypes();
  }

  Level Load(bool withBridge = true) {
    // A fresh run each time: the last level's teardown would have saved its layer index.
    world.reset();
    // The old world is destroyed in a step of its own. Assigning the new one directly would
    // construct it first and tear the old one down afterwards, with its save still to come.
    world = std::make_unique<TestWorld>(0.02f);
    Level l;
    world->LoadScene("level_01", [&](platform::Scene& s) { l = BuildLevel(s, assets, withBridge); });
    // The probe exists only once the scene has been built, so this cannot happen earlier.
    assets.inventory.MoneyChanged.Add<&Probe::MoneyChanged>(l.probe);
    // Runs the first-frame step, in which the probe subscribes to the completion.
    world->StepFrames(1);
    return l;
  }
  // One key press: down for a few frames, then up.
  void Press(Key key) {
    platform::InputDevices& devices = world->World().GetSystem<platform::InputDevices>();
    // The key stays down for three frames, so an action repeated per frame or per phase would show
    // up as a wrong total.
    devices.KeyDown(key);
    world->StepFrames(3);
    devices.KeyUp(key);
    world->StepFrames(1);
  }
  // Looks at the active flag of the direct children only. A layer without children counts as
  // hidden.
  static bool Hidden(const game::CollectableLayer* layer) {
    for (const platform::Transform* piece : layer->GetTransform().Children()) {
      if (piece->GetObject().ActiveSelf()) return false;
    }
    return true;
  }

  Assets assets;  // outlives the world: its teardown still saves through them
  std::unique_ptr<TestWorld> world;
};

TEST_F(DebugActionsTest, OneKeyPressAddsTheMoneyOnceNotOncePerPhase) {
  Level l = Load();
  assets.inventory.SetMoney(250);
  // Setting the balance above raised an event of its own, so the count starts again here.
  l.probe->moneyEvents = 0;
  Press(Key::M);
  EXPECT_EQ(assets.inventory.Money(), 1250);
  EXPECT_EQ(l.probe->moneyEvents, 1);
  Press(Key::M);
  EXPECT_EQ(assets.inventory.Money(), 2250);
}

// Only the performed phase acts; the started and canceled callbacks of the same press do nothing.
TEST_F(DebugActionsTest, OnlyThePerformedPhaseActs) {
  struct Case {
    InputActionPhase phase;
    bool acts;
  };
  for (const Case c : {Case{InputActionPhase::Started, false}, Case{InputActionPhase::Performed, true},
                       Case{InputActionPhase::Canceled, false}}) {
    SCOPED_TRACE(static_cast<int>(c.phase));
    Level l = Load();
    assets.inventory.SetMoney(0);
    // Started and performed both carry a pressed button, so the value alone cannot tell them apart
    // and the handlers have to look at the phase.
    const InputContext context = InputContext::ForButton(c.phase != InputActionPhase::Canceled, c.phase);
    // The handlers are called directly, since a real key press would run through several phases at
    // once.
    l.moneyDebug->AddMoney(context);
    l.layerDebug->Clear(context);
    EXPECT_EQ(assets.inventory.Money(), c.acts ? 1000 : 0);
    EXPECT_EQ(l.manager->CurrentIndex(), c.acts ? 1 : 0);
  }
}

TEST_F(DebugActionsTest, MoneyStopsAtTheLargestBalanceAndNeverGoesBelowZero) {
  struct Case {
    int balance;
    int add;
    int expected;
  };
  // The first sum would overflow an int by 990 and must stop at INT_MAX; the second would be -700
  // and must stop at 0.
  for (const Case c : {Case{INT_MAX - 10, 1000, INT_MAX}, Case{300, -1000, 0}, Case{300, 0, 300}}) {
    SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.add));
    Level l = Load();
    SetField(*l.moneyDebug, "moneyToAdd", c.add);
    assets.inventory.SetMoney(c.balance);
    Press(Key::M);
    EXPECT_EQ(assets.inventory.Money(), c.expected);
  }
}

TEST_F(DebugActionsTest, SkippingALayerHidesItOpensTheNextAndLetsTheBridgeCatchUp) {
  Level l = Load();
  // A load that is neither 0 nor a piece count, so a skip that collected the pieces or emptied the
  // inventory would be noticed.
  assets.inventory.SetCollected(7);
  const int money = assets.inventory.Money();
  // The starting point of the same formula: no layer cleared gives 0 bricks, plus 1.
  ASSERT_EQ(l.bridge->ProgressIndex(), 1);

  Press(Key::L);
  EXPECT_EQ(l.manager->CurrentIndex(), 1);
  EXPECT_TRUE(Hidden(l.layers[0]));
  EXPECT_TRUE(l.layers[1]->IsOpen());
  EXPECT_FALSE(Hidden(l.layers[2])) << "the layer after the next is shown";
  EXPECT_EQ(assets.inventory.Collected(), 7) << "the skipped pieces are not loaded";
  EXPECT_EQ(assets.inventory.Money(), money);
  // ceil(1/3 of 10) + 1
  EXPECT_EQ(l.bridge->ProgressIndex(), 5);
  EXPECT_EQ(l.probe->completions, 0);
}

TEST_F(DebugActionsTest, SkippingTheLastLayerCompletesTheLevelOnce) {
  Level l = Load();
  Press(Key::L);
  Press(Key::L);
  // Two of three layers are gone; completion must wait for the last one.
  EXPECT_EQ(l.probe->completions, 0);
  Press(Key::L);
  EXPECT_TRUE(l.bridge->IsComplete());
  EXPECT_EQ(l.probe->completions, 1);
  // The index does not stay at kLayers here, unlike in the test below, where the layers are dug
  // and the bridge is still unfinished.
  EXPECT_EQ(l.manager->CurrentIndex(), 0) << "the completion resets the layer index";
}

// With every layer dug and the bridge still waiting for its bricks there is no layer to skip: the
// shortcut leaves the level as it is instead of completing the bridge for free.
TEST_F(DebugActionsTest, WithEveryLayerClearedTheShortcutDoesNothing) {
  struct Case {
    const char* name;
    bool withBridge;
  };
  for (const Case c : {Case{"with a bridge", true}, Case{"without a bridge", false}}) {
    SCOPED_TRACE(c.name);
    Level l = Load(c.withBridge);
    for (game::CollectableLayer* layer : l.layers) {
      // Reports the pieces as collected without hiding them, so a hidden piece later on could only
      // come from the shortcut. Two reports clear a layer of two pieces.
      for (int p = 0; p < kPieces; ++p) layer->Collected();
    }
    // One past the last layer: the state in which there is nothing left to skip.
    ASSERT_EQ(l.manager->CurrentIndex(), kLayers);
    const int progress = l.bridge ? l.bridge->ProgressIndex() : 0;

    Press(Key::L);
    EXPECT_EQ(l.manager->CurrentIndex(), kLayers);
    EXPECT_FALSE(Hidden(l.layers[kLayers - 1])) << "the last layer is left as it was";
    EXPECT_EQ(l.probe->completions, 0);
    if (l.bridge) {
      EXPECT_EQ(l.bridge->ProgressIndex(), progress);
    }
  }
}

TEST_F(DebugActionsTest, WithoutABridgeTheLayerIsStillSkipped) {
  // The shortcut has no bridge to bring forward here and must still hide the layer and open the
  // next.
  Level l = Load(false);
  Press(Key::L);
  EXPECT_EQ(l.manager->CurrentIndex(), 1);
  EXPECT_TRUE(Hidden(l.layers[0]));
  EXPECT_TRUE(l.layers[1]->IsOpen());
}

}  // namespace
