/*
 * Drives a GameManager through small level scenes built in code and checks layer progress,
 * restored saves, level completion and what gets stored when. Values that a level should resume
 * from go into the active save store before the scene loads, because the manager restores them
 * while it is created. BuildLevel wires the manager to its layers and shared assets, and calls to
 * Collected then move the manager on from layer to layer. One frame is stepped after most loads so
 * that first-frame subscribers such as CompletionProbe are in place. The save tests swap in a
 * recording store to see the order of writes as well as the values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "CoreTestSupport.h"
#include "game/collection/Collectable.h"
#include "game/collection/CollectableColoring.h"
#include "game/collection/CollectableLayer.h"
#include "game/collection/CollectionTypes.h"
#include "game/collection/Pickable.h"
#include "game/core/GameManager.h"
#include "game/core/GameScene.h"
#include "game/core/Helper.h"
#include "game/core/Inventory.h"
#include "game/core/MovementSettings.h"
#include "game/core/SceneLoader.h"
#include "game/core/StartGame.h"
#include "game/core/UpgradeHandler.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

using game::CollectableLayer;
using game::GameManager;
using platform::Color;
using platform::Log;
using platform::LogLevel;
using testing_support::TestWorld;

namespace {

// The six colours all differ, so an equality check tells which entry a layer was given. White is
// not among them, so the white expected for an empty colour list cannot have come from here.
const std::vector<Color> kPalette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
                                     {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};

// Takes the first n palette entries. n has to stay within 0 to 6, since the end iterator is
// computed without a check; 0 gives an empty list.
std::vector<Color> Colors(int n) { return {kPalette.begin(), kPalette.begin() + n}; }

// The shared data assets, configured as the shipped files configure them.
struct Assets {
  game::Inventory inventory;
  game::MovementSettings movement;
  game::UpgradeHandler upgrades;
  Assets() {
    game::RegisterCoreTypes();  // fixtures build their assets before SetUp runs
    core_test::SetField(inventory, "BaseCapacity", 20);
    core_test::SetField(movement, "BaseSpeed", 6.0f);
    core_test::SetField(movement, "BaseStearing", 6.0f);
    // The upgrade handler is given the addresses of its sibling members, so an Assets object has
    // to stay where it was built while a level uses it.
    core_test::SetField(upgrades, "inventory", &inventory);
    core_test::SetField(upgrades, "moveSettings", &movement);
    core_test::SetField(upgrades, "speedUpgradeValuePerLevel", 1.1f);
    core_test::SetField(upgrades, "stearingUpgradeValuePerLevel", 1.08f);
    core_test::SetField(upgrades, "capacityUpgradeValuePerLevel", 1.25f);
  }
};

// The level end's way of listening: it subscribes on its first frame and notes what it sees.
class CompletionProbe : public platform::Component {
 public:
  // Subscribing waits for the first frame because callbacks added before the manager's creation
  // are dropped. It also puts this probe behind the manager's own reaction to the event, so Heard
  // sees the state after the reset.
  void OnFirstFrame() override { GameManager::Instance()->LevelComplete.Add<&CompletionProbe::Heard>(this); }
  void Heard() {
    seenIndex = GameManager::Instance()->CurrentIndex();
    seenDone = GameManager::Instance()->PrecentageDone();
    ++calls;
  }
  // The -1 starting values cannot be mistaken for the index 0 and progress 0 that a completed
  // level reports.
  int seenIndex = -1;
  float seenDone = -1;
  int calls = 0;
};

// The movement controller's creation-time reset of the driving values.
class MovementReset : public platform::Component {
 public:
  game::MovementSettings* settings = nullptr;
  void OnCreate() override { settings->Inti(); }
};

// Raw pointers into the loaded scene. They are good only until that scene is left or the component
// is destroyed.
struct Level {
  GameManager* manager = nullptr;
  std::vector<CollectableLayer*> layers;
  CompletionProbe* probe = nullptr;
};

// A level scene: a game manager, then `layerCount` layers of `pieces` pieces, each piece a mesh.
Level BuildLevel(platform::Scene& s, Assets& assets, int layerCount, std::vector<Color> colors, int pieces = 2) {
  Level level;
  auto* managerObject = s.CreateObject("GameManager");
  level.manager = managerObject->AddComponent<GameManager>();
  std::vector<platform::Ref<game::LevelLayer>> refs;
  auto* layersRoot = s.CreateObject("Layers");
  for (int i = 0; i < layerCount; ++i) {
    auto* layerObject = s.CreateObject("Layer" + std::to_string(i), &layersRoot->GetTransform());
    auto* layer = layerObject->AddComponent<CollectableLayer>();
    for (int p = 0; p < pieces; ++p) {
      auto* piece = s.CreateObject("Piece" + std::to_string(p), &layerObject->GetTransform());
      piece->AddComponent<platform::MeshRenderer>();
      piece->AddComponent<game::CollectableColoring>();
      piece->AddComponent<game::Collectable>();
      // The chunk sits below its piece, not beside it, so the layer's direct children are exactly
      // its pieces. Shown, Hidden and PieceColor depend on that.
      s.CreateObject("Chunk", &piece->GetTransform())->AddComponent<game::Pickable>();
    }
    level.layers.push_back(layer);
    // Both lists grow in the same order, so level.layers[i] is the layer the manager knows as
    // index i.
    refs.emplace_back(layer);
  }
  level.probe = s.CreateObject("LevelEnd")->AddComponent<CompletionProbe>();
  // The manager comes first in the hierarchy but gets its fields last, once the layers exist. That
  // works because its creation callback waits until the scene builder has returned.
  core_test::SetField(*level.manager, "collectableLayers", refs);
  core_test::SetField(*level.manager, "layersColors", std::move(colors));
  core_test::SetField(*level.manager, "inventory", &assets.inventory);
  core_test::SetField(*level.manager, "upgrades", &assets.upgrades);
  // This names a scene without registering it. Tests that need level_02 to be loadable add it to
  // the world themselves.
  core_test::SetField(*level.manager, "NextLevel", game::GameScene("level_02"));
  return level;
}

// Stored progress has to be set before this call, since the manager restores during the load. The
// builder fills the result from inside the callback, so the returned pointers are those of the
// loaded scene.
Level LoadLevel(TestWorld& world, Assets& assets, int layerCount, std::vector<Color> colors, int pieces = 2,
                const char* name = "level_01") {
  Level level;
  world.LoadScene(name, [&](platform::Scene& s) { level = BuildLevel(s, assets, layerCount, colors, pieces); });
  return level;
}

// Looks at each piece's own active flag, not at its parents. Shown and Hidden are not opposites: a
// half-hidden layer fails both and a layer without pieces passes both, which is why tests check
// the two together.
bool Shown(const CollectableLayer* layer) {
  for (platform::Transform* piece : layer->GetTransform().Children()) {
    if (!piece->GetObject().ActiveSelf()) return false;
  }
  return true;
}

bool Hidden(const CollectableLayer* layer) {
  for (platform::Transform* piece : layer->GetTransform().Children()) {
    if (piece->GetObject().ActiveSelf()) return false;
  }
  return true;
}

// Reads the first piece as a sample for the whole layer, so the layer needs at least one piece.
Color PieceColor(const CollectableLayer* layer) { return game::Helper::GetColor(*layer->GetTransform().GetChild(0)); }

// Reports one chunk per piece. For the current layer the last report completes it, and the manager
// advances before this returns.
void ClearLayer(CollectableLayer* layer) {
  for (int i = 0; i < layer->PieceCount(); ++i) layer->Collected();
}

std::size_t LayerColourErrors() { return Log::Count(LogLevel::Error, "Layers and colors not same length!"); }

struct GameManagerTest : ::testing::Test {
  void SetUp() override {
    game::RegisterCoreTypes();
    game::RegisterCollectionTypes();
    platform::Register<platform::MeshRenderer>();
    // The scene loader's current scene is static state, so without this reset one test's level
    // would still be known to the next.
    game::SceneLoader::ResetCurrentScene();
  }
  Assets assets;  // outlives the world: its teardown still saves through them
  TestWorld world;
};

TEST_F(GameManagerTest, RestoredIndexTwoOfFiveOpensTwoShowsThreeAndHidesTheRest) {
  // With index 2 of 5, layers 0 and 1 are done, layer 2 is open, layer 3 is visible as a preview
  // but closed, and layer 4 stays hidden. Progress is 2 / 5 = 0.4.
  world.Store().SetInt("Progress", 2);
  Level level = LoadLevel(world, assets, 5, Colors(5));
  world.StepFrames(1);

  const bool shown[] = {false, false, true, true, false};
  const bool open[] = {false, false, true, false, false};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("layer " + std::to_string(i));
    EXPECT_EQ(PieceColor(level.layers[i]), kPalette[i]) << "every layer is coloured";
    EXPECT_EQ(Shown(level.layers[i]), shown[i]);
    EXPECT_EQ(Hidden(level.layers[i]), !shown[i]);
    EXPECT_EQ(level.layers[i]->IsOpen(), open[i]);
  }
  EXPECT_EQ(level.manager->CurrentIndex(), 2);
  EXPECT_FLOAT_EQ(level.manager->PrecentageDone(), 0.4f);
  EXPECT_EQ(level.manager->CurrentLayerColor(), kPalette[2]);
  EXPECT_EQ(LayerColourErrors(), 0u);
}

// With a single layer the index goes from 0 to 1, which equals the layer count and is no valid
// layer any more. Progress is then 1 / 1, and the current colour falls back to the last layer's.
TEST_F(GameManagerTest, OneLayerLevelOpensItAndEndsOnItsColour) {
  Level level = LoadLevel(world, assets, 1, Colors(1), 3);
  world.StepFrames(1);
  EXPECT_TRUE(level.layers[0]->IsOpen());
  EXPECT_TRUE(Shown(level.layers[0]));

  level.layers[0]->Collected();
  level.layers[0]->Collected();
  EXPECT_EQ(level.manager->CurrentIndex(), 0) << "two of three chunks";
  level.layers[0]->Collected();

  EXPECT_EQ(level.manager->CurrentIndex(), 1);
  EXPECT_FLOAT_EQ(level.manager->PrecentageDone(), 1.0f);
  EXPECT_EQ(level.manager->CurrentLayerColor(), kPalette[0]);
}

TEST_F(GameManagerTest, LayersOpenOneAfterAnotherAndTheIndexStopsAtTheEnd) {
  Level level = LoadLevel(world, assets, 3, Colors(3));
  world.StepFrames(1);
  EXPECT_TRUE(Shown(level.layers[1]));
  EXPECT_FALSE(level.layers[1]->IsOpen());
  EXPECT_TRUE(Hidden(level.layers[2]));

  // Clearing layer 0 opens layer 1, which was already visible, and reveals layer 2 as the new
  // preview.
  ClearLayer(level.layers[0]);
  EXPECT_TRUE(level.layers[1]->IsOpen());
  EXPECT_TRUE(Shown(level.layers[2]));
  EXPECT_FALSE(level.layers[2]->IsOpen());
  EXPECT_EQ(level.manager->CurrentLayerColor(), kPalette[1]);

  ClearLayer(level.layers[1]);
  ClearLayer(level.layers[2]);
  EXPECT_EQ(level.manager->CurrentIndex(), 3);
  // The index is already 3, one past the last layer. Further requests must leave it there, or
  // progress would exceed 1 and the colour lookup would run past the list.
  for (int extra = 0; extra < 2; ++extra) level.manager->EnableNextLayer();
  EXPECT_EQ(level.manager->CurrentIndex(), 3);
  EXPECT_FLOAT_EQ(level.manager->PrecentageDone(), 1.0f);
  EXPECT_EQ(level.manager->CurrentLayerColor(), kPalette[2]);
}

TEST_F(GameManagerTest, ALayerClearsOnceEvenIfChunksKeepArriving) {
  // One piece per layer makes the first report complete the layer. If the second report completed
  // it again, the index would end at 2 instead of 1.
  Level level = LoadLevel(world, assets, 3, Colors(3), 1);
  world.StepFrames(1);
  level.layers[0]->Collected();
  level.layers[0]->Collected();  // a chunk counted twice
  EXPECT_EQ(level.manager->CurrentIndex(), 1);
}

TEST_F(GameManagerTest, ColourCountsOtherThanTheLayerCountAreReportedAndNeverReadPastTheEnd) {
  const Color white = Color::White();
  struct Case {
    int colours;
    std::vector<Color> layerColours;  // what the three layers get
    std::size_t errors;
  };
  const std::vector<Case> cases = {
      {3, {kPalette[0], kPalette[1], kPalette[2]}, 0},
      {5, {kPalette[0], kPalette[1], kPalette[2]}, 1},  // the extra colours are never used
      {2, {kPalette[0], kPalette[1], kPalette[1]}, 1},  // the last colour stands in
      {0, {white, white, white}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.colours) + " colours for 3 layers");
    // Each case has its own assets, declared before its world so that they are destroyed after it
    // and the teardown can still save through them.
    Assets caseAssets;
    TestWorld caseWorld;
    Level level = LoadLevel(caseWorld, caseAssets, 3, Colors(c.colours));
    caseWorld.StepFrames(1);
    EXPECT_EQ(LayerColourErrors(), c.errors);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PieceColor(level.layers[i]), c.layerColours[i]) << "layer " << i;
    ClearLayer(level.layers[0]);
    ClearLayer(level.layers[1]);
    // With two layers cleared the index is 2, so this reads the colour of the third layer. For two
    // colours that is the second palette entry again, and for none it is white.
    EXPECT_EQ(level.manager->CurrentLayerColor(), c.layerColours[2]);
    ClearLayer(level.layers[2]);
    EXPECT_EQ(level.manager->CurrentLayerColor(), c.layerColours[2]) << "after the last layer";
  }
}

TEST_F(GameManagerTest, RestoredProgressIsClampedToTheLayers) {
  struct Case {
    int stored, index;
    int openLayer;  // -1: none
  };
  // The valid range is 0 to 3, the layer count included. -3 is raised to 0 and 9 is lowered to 3,
  // which means finished, so no layer opens.
  for (const Case c : std::vector<Case>{{-3, 0, 0}, {1, 1, 1}, {3, 3, -1}, {9, 3, -1}}) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    Assets caseAssets;
    TestWorld caseWorld;
    caseWorld.Store().SetInt("Progress", c.stored);
    Level level = LoadLevel(caseWorld, caseAssets, 3, Colors(3));
    caseWorld.StepFrames(1);
    EXPECT_EQ(level.manager->CurrentIndex(), c.index);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(level.layers[i]->IsOpen(), i == c.openLayer) << "layer " << i;
    if (c.openLayer < 0) {
      for (auto* layer : level.layers) EXPECT_TRUE(Hidden(layer)) << "a finished level opens and shows nothing";
      EXPECT_FLOAT_EQ(level.manager->PrecentageDone(), 1.0f);
    }
  }
}

TEST_F(GameManagerTest, ASavedSceneThatCannotBeResumedStartsTheFirstLevelAtItsFirstLayer) {
  struct Case {
    const char* stored;
    int index;
    std::size_t warnings;
  };
  // Progress 2 is stored in each case, so index 2 shows that the save was resumed and index 0 that
  // it was discarded.
  const std::vector<Case> cases = {
      {"level_01", 2, 0},    // resumed where it was left
      {"level_gone", 0, 1},  // a level of an older build
      {"boot", 0, 1},        // a scene without a game manager
      {"level_02", 0, 0},    // another level's progress never carries over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Warnings are counted per case, so the log has to start empty each time.
    Log::Clear();
    game::SceneLoader::ResetCurrentScene();
    Assets caseAssets;
    TestWorld caseWorld;
    caseWorld.AddScene("level_01", [&](platform::Scene& s) { BuildLevel(s, caseAssets, 3, Colors(3)); });
    caseWorld.AddScene("boot", [](platform::Scene& s) {
      auto* start = s.CreateObject("Start")->AddComponent<game::StartGame>();
      core_test::SetField(*start, "firstLevelScene", game::GameScene("level_01"));
    });
    caseWorld.Store().SetString("Scene", c.stored);
    caseWorld.Store().SetInt("Progress", 2);
    // The boot scene would resume a stored level that exists, so this case goes round it: level_02
    // is played first and level_01 is then requested directly.
    if (std::string_view(c.stored) == "level_02") {
      caseWorld.LoadScene("level_02", [&](platform::Scene& s) { BuildLevel(s, caseAssets, 3, Colors(3)); });
      caseWorld.World().LoadScene("level_01");  // started directly, with level_02's save
    } else {
      caseWorld.World().LoadSceneNow("boot");
    }
    // Scene changes requested during play happen on a later frame, so the checks have to wait
    // until level_01 is in place.
    caseWorld.StepFrames(3);
    EXPECT_EQ(caseWorld.World().ActiveSceneName(), "level_01");
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->CurrentIndex(), c.index);
    // Counts warnings by the stored scene's name, so the message has to mention the scene that
    // could not be resumed.
    EXPECT_EQ(Log::Count(LogLevel::Warning, c.stored), c.warnings);
    caseWorld.World().Quit();
  }
}

TEST_F(GameManagerTest, LevelCompleteResetsTheIndexBeforeAnyOtherCallback) {
  world.Store().SetInt("Progress", 2);
  Level level = LoadLevel(world, assets, 3, Colors(3));
  // Without this frame the probe would not have subscribed and would record no call.
  world.StepFrames(1);
  level.manager->LevelComplete.Raise();
  EXPECT_EQ(level.probe->calls, 1);
  EXPECT_EQ(level.probe->seenIndex, 0);
  // The index was 2 before the raise. Seeing 0 inside the callback proves that the manager had
  // reset before the probe was called.
  EXPECT_FLOAT_EQ(level.probe->seenDone, 0.0f);
  EXPECT_EQ(level.manager->CurrentLayerColor(), kPalette[0]);
}

TEST_F(GameManagerTest, CallbacksAddedBeforeTheManagerIsCreatedAreDroppedWithAWarning) {
  struct Counter {
    int calls = 0;
    void Hear() { ++calls; }
  } early;
  Level level;
  world.LoadScene("level_01", [&](platform::Scene& s) {
    level = BuildLevel(s, assets, 2, Colors(2));
    // The builder runs before the manager's creation callback, so this subscription comes too
    // early. The probe subscribes on the first frame and is still called.
    level.manager->LevelComplete.Add<&Counter::Hear>(&early);
  });
  world.StepFrames(1);
  EXPECT_EQ(Log::Count(LogLevel::Warning, "LevelComplete"), 1u);
  level.manager->LevelComplete.Raise();
  EXPECT_EQ(early.calls, 0);
  EXPECT_EQ(level.probe->calls, 1);
}

TEST_F(GameManagerTest, ANewerManagerRemovesTheOlderOnesComponent) {
  Level level = LoadLevel(world, assets, 2, Colors(2));
  world.StepFrames(1);
  ASSERT_EQ(GameManager::Instance(), level.manager);
  // The older component is about to be destroyed, which leaves level.manager dangling. The Ref
  // turns false instead and can still be tested.
  platform::Ref<GameManager> older(level.manager);

  auto* newer = world.Create("SecondManager")->AddComponent<GameManager>();

  EXPECT_FALSE(older) << "the older component is destroyed";
  EXPECT_TRUE(world.Scene().Find("GameManager")) << "its object stays";
  EXPECT_EQ(GameManager::Instance(), newer);
  platform::Destroy(newer);
  EXPECT_EQ(GameManager::Instance(), nullptr) << "a destroyed manager is never handed out";
}

TEST_F(GameManagerTest, FirstRunStartsEverythingAtZero) {
  Level level = LoadLevel(world, assets, 2, Colors(2));
  world.StepFrames(1);
  EXPECT_EQ(level.manager->CurrentIndex(), 0);
  EXPECT_EQ(assets.inventory.Money(), 0);
  // Upgrade level 0 leaves the base capacity of 20 unscaled.
  EXPECT_EQ(assets.inventory.Capacity(), 20);
  EXPECT_EQ(assets.upgrades.SpeedUpgradeLevel() + assets.upgrades.CapacityUpgradeLevel() +
                assets.upgrades.PowerUpgradeLevel(),
            0);
  EXPECT_GE(world.Store().InitCount(), 1u) << "the manager initialises the store";
}

TEST_F(GameManagerTest, CreationRunsAfterTheMovementResetSoRestoredSpeedLevelsHold) {
  world.Store().SetInt("Speed", 2);
  world.Store().SetInt("Capacity", 1);
  world.Store().SetInt("money", 700);
  world.LoadScene("level_01", [&](platform::Scene& s) {
    BuildLevel(s, assets, 1, Colors(1));
    // The vehicle comes after the manager in the hierarchy, and still resets first.
    s.CreateObject("Loader")->AddComponent<MovementReset>()->settings = &assets.movement;
  });
  // No frame has been stepped, so the restore must have happened within the load. Speed level 2
  // gives 6 * 1.1 * 1.1 = 7.26, and steering follows the same level with 6 * 1.08 * 1.08 = 6.9984.
  // A reset running after the restore would lose both.
  EXPECT_FLOAT_EQ(assets.movement.Speed(), static_cast<float>(6.0 * std::pow(static_cast<double>(1.1f), 2)));
  EXPECT_FLOAT_EQ(assets.movement.Stearing(), static_cast<float>(6.0 * std::pow(static_cast<double>(1.08f), 2)));
  // One capacity level gives 20 * 1.25 = 25.
  EXPECT_EQ(assets.inventory.Capacity(), 25);
  EXPECT_EQ(assets.inventory.Money(), 700);
}

struct GameManagerSaveTest : GameManagerTest {
  void SetUp() override {
    GameManagerTest::SetUp();
    // Seeding goes straight to the inner store, past the journal. Speed and Capacity are left
    // unset so that their first values must come from a save.
    recording.values.SetInt("Progress", 1);
    recording.values.SetInt("Power", 4);
    recording.values.SetInt("money", 1234);
    level = LoadLevel(world, assets, 3, Colors(3));
    world.StepFrames(1);
    // Drops whatever the load itself wrote, so the journal holds just the saves a test triggers.
    recording.journal.clear();
  }
  void ExpectStoredState() {
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(recording.values.GetInt("Speed", -1), 0);
    EXPECT_EQ(recording.values.GetInt("Capacity", -1), 0);
    EXPECT_EQ(recording.values.GetInt("Power", -1), 4);
    EXPECT_EQ(recording.values.GetInt("money", -1), 1234);
    EXPECT_EQ(recording.values.GetInt("Progress", -1), 1);
    EXPECT_EQ(recording.values.GetString("Scene"), "level_01") << "the level being played";
  }
  // These members are built after the base fixture's world, so the recording store replaces the
  // store that was active by then. They are also destroyed before the world: the previous store is
  // back in place, and recording is gone, by the time the world's teardown saves.
  core_test::RecordingSaveStore recording;
  core_test::ActiveStore active{recording};
  Level level;
};

// Joins n full saves into one flat list, so comparing it with the journal checks the number of
// saves, the key order and the batch marks together.
std::vector<std::string> FullSaves(int n) {
  std::vector<std::string> all;
  for (int i = 0; i < n; ++i) {
    for (const std::string& k : core_test::OneFullSave()) all.push_back(k);
  }
  return all;
}

TEST_F(GameManagerSaveTest, PauseAndResumeEachSaveTheWholeStateInOneBatch) {
  world.World().Pause(true);
  EXPECT_EQ(recording.journal, FullSaves(1));
  world.World().Pause(false);
  EXPECT_EQ(recording.journal, FullSaves(2));
  // Clearing the journal in SetUp does not touch this counter, so a total of 2 also means that
  // loading the level opened no batch.
  EXPECT_EQ(recording.values.BatchCount(), 2u);
  ExpectStoredState();
}

TEST_F(GameManagerSaveTest, DisablingTheManagerSaves) {
  // Disabling the component alone is enough to save, with the scene still loaded and the world
  // running.
  level.manager->SetEnabled(false);
  EXPECT_EQ(recording.journal, FullSaves(1));
  ExpectStoredState();
}

TEST_F(GameManagerSaveTest, QuittingSavesBeforeTheSceneIsTornDown) {
  world.World().Quit();
  // The quit notification saves, then the teardown's disable saves the same state again.
  EXPECT_EQ(recording.journal, FullSaves(2));
  ExpectStoredState();
}

TEST_F(GameManagerSaveTest, LeavingACompletedLevelStoresTheNextSceneAtItsFirstLayer) {
  Assets nextAssets;
  // The scene has to be registered before the completion is saved, because a next level that is
  // not in the build is not stored.
  world.AddScene("level_02", [&](platform::Scene& s) { BuildLevel(s, nextAssets, 2, Colors(2)); });
  level.manager->LevelComplete.Raise();
  game::SceneLoader::LoadScene(level.manager->NextLevel);
  EXPECT_TRUE(recording.journal.empty()) << "the load waits for the next frame";
  world.StepFrames(1);
  EXPECT_EQ(world.World().ActiveSceneName(), "level_02");
  EXPECT_EQ(recording.values.GetString("Scene"), "level_02");
  // The level had started at index 1, so 0 shows that the old progress did not follow into
  // level_02.
  EXPECT_EQ(recording.values.GetInt("Progress", -1), 0);
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_EQ(GameManager::Instance()->CurrentIndex(), 0);
  world.World().Quit();  // the next level saves through nextAssets: end it while they live
}

TEST_F(GameManagerSaveTest, EverySaveAfterTheCompletionStoresTheNextLevelAtItsFirstLayer) {
  // An empty scene will do, since level_02 only has to exist and is never loaded here.
  world.AddScene("level_02", [](platform::Scene&) {});
  level.manager->LevelComplete.Raise();
  // The completion put the index back to 0 and this call moves it on again. The saves below must
  // still store 0 for the next level.
  level.manager->EnableNextLayer();  // a chunk still in flight during the end show
  struct Case {
    const char* when;
    std::function<void()> save;
  };
  // The order matters: resume needs the pause before it, and quit comes last because it tears the
  // scene down.
  const std::vector<Case> cases = {
      {"pause", [&] { world.World().Pause(true); }},
      {"resume", [&] { world.World().Pause(false); }},
      {"quit", [&] { world.World().Quit(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    // Both values are spoiled before each save, so a result left over from the previous case
    // cannot pass.
    recording.values.SetString("Scene", "");
    recording.values.SetInt("Progress", -1);
    c.save();
    EXPECT_EQ(recording.values.GetString("Scene"), "level_02");
    EXPECT_EQ(recording.values.GetInt("Progress", -1), 0);
    EXPECT_EQ(recording.values.GetInt("money", -1), 1234) << "the rest is saved as ever";
  }
}

TEST_F(GameManagerSaveTest, ACompletedLevelWhoseNextLevelIsNotInTheBuildKeepsSavingItself) {
  // level_02 is not registered in this test, so the save falls back to the level being played.
  // Progress is 0 and not the restored 1, because the completion has reset the index.
  level.manager->LevelComplete.Raise();
  world.World().Pause(true);
  EXPECT_EQ(recording.values.GetString("Scene"), "level_01");
  EXPECT_EQ(recording.values.GetInt("Progress", -1), 0);
}

TEST_F(GameManagerTest, ClearCurrentLayerHidesItsPiecesAndKeepsItsCount) {
  Level level = LoadLevel(world, assets, 2, Colors(2), 2);
  world.StepFrames(1);
  level.layers[0]->Collected();
  // One of two chunks is counted at this point. If hiding the pieces cleared the count, the next
  // report would make it one of two again and the index would stay at 0.
  level.manager->ClearCurrentLayer();
  EXPECT_TRUE(Hidden(level.layers[0]));
  level.layers[0]->Collected();
  EXPECT_EQ(level.manager->CurrentIndex(), 1) << "the count survived the hiding";
}

}  // namespace
