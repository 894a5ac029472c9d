// The bridge: its built part restored from the layers dug, deliveries from the vehicle's stack
// jumping onto the bridge bricks from the far end, the building camera, and the level's completion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/alloc/CountingAllocator.h"

using testing_support::AllocationScope;
#include "ProductionTestKit.h"
#include "game/collection/CollectableLayer.h"
#include "game/core/Helper.h"
#include "game/production/BrickColoring.h"
#include "game/production/BrickPickup.h"
#include "game/production/Bridge.h"
#include "game/production/BridgeBrick.h"
#include "game/production/Loader.h"
#include "game/production/LoaderPlace.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ValidationReport.h"
#include "platform/render/VirtualCamera.h"
#include "platform/tween/Ease.h"

using namespace production_test;
using platform::Transform;
using testing_support::TestWorld;

namespace {

const Vec3 kBridgeAt{0, 0, 30};
const Vec3 kYardAt{0, 0, 10};
const Vec3 kAway{0, 0, -50};
const Color kStart{0.2f, 0.2f, 0.2f, 1};
const Color kLayerColors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};

// Adds itself to the level's completion on its first frame, as the level end does.
class CompletionListener : public platform::Component {
 public:
  int heard = 0;
  void OnFirstFrame() override {
    if (game::GameManager* m = game::GameManager::Instance()) m->LevelComplete.Add<&CompletionListener::Heard>(this);
  }
  void Heard() { ++heard; }
};

void RegisterBridgeTypes() {
  RegisterTypes();
  platform::Register<game::CollectableLayer>();
  platform::Register<CompletionListener>();
}

struct BridgeSetup {
  int bricks = 10;
  int layers = 4;
  int cleared = 0;  // the restored "Progress"
  bool manager = true;
  int loadingPerFrame = 1;
  float stackSpeed = 1.0f;
  float jumpHeight = 2.0f;
  float startEndDelay = 1.5f;
  float holderHeight = 1.0f;
  bool yard = false;  // a yard with its pickup too, making bricks that take the layer colour
};

// A level with a game manager over empty layers, the bridge with its bricks, finished form and
// building camera, a vehicle with its stack, and a listener that hears the completion.
struct BridgeLevel {
  TestWorld tw;
  game::GameManager* manager = nullptr;
  platform::SceneObject* bridgeObject = nullptr;
  game::Bridge* bridge = nullptr;
  std::vector<game::BridgeBrick*> bricks;
  std::vector<SoundProbe*> sounds;
  platform::SceneObject* completed = nullptr;
  platform::SceneObject* cameraObject = nullptr;
  platform::SceneObject* vehicle = nullptr;
  platform::SceneObject* holder = nullptr;
  game::Loader* loader = nullptr;
  CompletionListener* listener = nullptr;
  platform::TemplateRef brick;
  Yard yard;
  int unloads = 0;
  std::vector<bool> cameraTrace;  // the building camera's state after each Step

  explicit BridgeLevel(const BridgeSetup& setup = {}) {
    RegisterBridgeTypes();
    cameraTrace.reserve(4096);  // the trace itself must not count as the game allocating
    tw.Store().SetInt("Progress", setup.cleared);
    if (setup.yard) brick = BrickTemplate();
    tw.LoadScene("bridge", [&](platform::Scene& s) {
      if (setup.manager) {
        platform::SceneObject* m = s.CreateObject("GameManager");
        std::vector<platform::Ref<game::LevelLayer>> layers;
        std::vector<Color> colors;
        for (int i = 0; i < setup.layers; ++i) {
          layers.emplace_back(s.CreateObject("Layer", &m->GetTransform())->AddComponent<game::CollectableLayer>());
          colors.push_back(kLayerColors[i]);
        }
        manager = m->AddComponent<game::GameManager>();
        SetField(*manager, "collectableLayers", layers);
        SetField(*manager, "layersColors", colors);
      }

      bridgeObject = s.CreateObject("Bridge");
      bridgeObject->GetTransform().SetPosition(kBridgeAt);
      auto* volume = bridgeObject->AddComponent<platform::BoxCollider>();
      volume->SetSize({3, 2, 3});
      volume->SetIsTrigger(true);
      platform::SceneObject* row = s.CreateObject("Bricks", &bridgeObject->GetTransform());
      for (int i = 0; i < setup.bricks; ++i) {
        platform::SceneObject* b = s.CreateObject("BridgeBrick", &row->GetTransform());
        b->GetTransform().SetLocalPosition({0, setup.holderHeight, 4.0f + static_cast<float>(i)});
        b->AddComponent<platform::MeshRenderer>();
        sounds.push_back(b->AddComponent<SoundProbe>());
        bricks.push_back(b->AddComponent<game::BridgeBrick>());
      }
      completed = s.CreateObject("CompletedBridge");
      cameraObject = s.CreateObject("BuildingCamera");
      auto* camera = cameraObject->AddComponent<platform::VirtualCamera>();
      bridge = bridgeObject->AddComponent<game::Bridge>();
      SetField(*bridge, "loaderTag", std::string("Loader"));
      SetField(*bridge, "completedBridge", platform::Ref<Transform>(&completed->GetTransform()));
      SetField(*bridge, "stackSpeed", setup.stackSpeed);
      SetField(*bridge, "jumpHeight", setup.jumpHeight);
      SetField(*bridge, "loadingPerFrame", setup.loadingPerFrame);
      SetField(*bridge, "animationType", platform::Ease::Linear);
      SetField(*bridge, "startColor", kStart);
      SetField(*bridge, "buidlingCamera", platform::Ref<platform::VirtualCamera>(camera));
      SetField(*bridge, "startEndDelay", setup.startEndDelay);

      if (setup.yard) {
        GridSetup grid;
        grid.at = kYardAt;
        yard = MakeYard(s, grid, brick);
        auto* yardVolume = yard.object->AddComponent<platform::BoxCollider>();
        yardVolume->SetSize({3, 2, 3});
        yardVolume->SetIsTrigger(true);
        auto* pickup = yard.object->AddComponent<game::BrickPickup>();
        SetField(*pickup, "unloaderTag", std::string("Loader"));
        SetField(*pickup, "brickPerFrameCollection", 10);
      }

      vehicle = s.CreateObject("Vehicle");
      vehicle->GetTransform().SetPosition(kAway);
      vehicle->AddComponent<platform::KinematicBody>();
      platform::SceneObject* body = s.CreateObject("Body", &vehicle->GetTransform());
      body->SetTag("Loader");
      body->AddComponent<platform::BoxCollider>();
      holder = s.CreateObject("Holder", &vehicle->GetTransform());
      holder->GetTransform().SetLocalPosition({0, setup.holderHeight, 0});
      loader = body->AddComponent<game::Loader>();
      SetField(*loader, "holder", platform::Ref<Transform>(&holder->GetTransform()));
      SetField(*loader, "offset", Vec3(0.5f, 0, 0.5f));  // one flat layer: every brick at the holder's height
      SetField(*loader, "layout", Vec2i(10, 10));
      SetField(*loader, "loadAnimationDuration", 0.1f);
      SetField(*loader, "loadAnimationType", platform::Ease::Linear);

      // After the bridge in the hierarchy, at the default order, like the level end.
      listener = s.CreateObject("LevelEnd")->AddComponent<CompletionListener>();
    });
    loader->Unload.Add(platform::Delegate<>::Raw(this, &BridgeLevel::HeardUnload, nullptr));
  }
  ~BridgeLevel() { loader->Unload.Remove(platform::Delegate<>::Raw(this, &BridgeLevel::HeardUnload, nullptr)); }
  static void HeardUnload(void* self) { ++static_cast<BridgeLevel*>(self)->unloads; }

  // The brick template with its colouring, as the levels ship it.
  platform::TemplateRef BrickTemplate() {
    platform::TemplateRef t = MakeBrickTemplate(tw);
    t.prototype->AddComponent<game::BrickColoring>();
    return t;
  }

  // Puts a brick of this colour (none: a brick without a look) into the stack and lets it settle.
  Transform& Carry(const Color* color) {
    platform::SceneObject* o = tw.Create("CarriedBrick");
    o->GetTransform().SetPosition(vehicle->GetTransform().Position());
    if (color) game::Helper::SetColor(*o->AddComponent<platform::MeshRenderer>(), *color);
    loader->CollectItem(o->GetTransform());
    tw.Simulate(0.2f);
    return o->GetTransform();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      tw.StepFrames(1);
      cameraTrace.push_back(cameraObject->ActiveSelf());
    }
  }
  void Enter() {
    vehicle->GetTransform().SetPosition(kBridgeAt);
    Step();
  }
  void Leave() {
    vehicle->GetTransform().SetPosition(kAway);
    Step();
  }
  Color ColorOf(int i) const { return game::Helper::GetColor(bricks[static_cast<std::size_t>(i)]->GetTransform()); }
  bool BrickShown(int i) const { return bricks[static_cast<std::size_t>(i)]->GetObject().ActiveSelf(); }
  // Steps until the progress moves, at most `limit` frames; returns the frames stepped.
  int StepUntilProgress(int limit) {
    const int before = bridge->ProgressIndex();
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (bridge->ProgressIndex() != before) return i;
    }
    return -1;
  }
};

TEST(Bridge, RestoresItsBuiltPartFromTheShareOfLayersDug) {
  struct Case {
    int bricks;
    int layers;
    int cleared;
    int progressIndex;
  };
  const Case cases[] = {
      {10, 4, 0, 1}, {10, 4, 2, 6},  // ceil(0.5 × 10) + 1
      {10, 4, 3, 9},                 // ceil(7.5) + 1: one brick left to build
      {9, 3, 1, 4},                  // in single precision a third of 9 is exactly 3
      {9, 3, 2, 7},  {10, 3, 1, 5},  // ceil(3.33) + 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cleared << " of " << c.layers << " layers, " << c.bricks << " bricks");
    BridgeSetup setup;
    setup.bricks = c.bricks;
    setup.layers = c.layers;
    setup.cleared = c.cleared;
    BridgeLevel level(setup);
    // Created: every brick in the start colour, finished form and camera hidden.
    for (int i = 0; i < c.bricks; ++i) EXPECT_EQ(level.ColorOf(i), kStart);
    EXPECT_FALSE(level.completed->ActiveSelf());
    EXPECT_FALSE(level.cameraObject->ActiveSelf());

    level.Step();
    EXPECT_EQ(level.bridge->ProgressIndex(), c.progressIndex);
    EXPECT_FALSE(level.bridge->IsComplete());
    // Built from the far end, all in the colour of the layer now open.
    for (int i = 0; i < c.bricks; ++i) {
      SCOPED_TRACE(i);
      const bool built = i >= c.bricks - (c.progressIndex - 1);
      EXPECT_EQ(level.ColorOf(i), built ? kLayerColors[c.cleared] : kStart);
      EXPECT_TRUE(level.BrickShown(i));
    }
    EXPECT_EQ(level.listener->heard, 0);
  }
}

TEST(Bridge, ALevelRestoredWithEveryLayerDugCompletesInItsFirstFrameForTheLevelEnd) {
  BridgeSetup setup;
  setup.cleared = setup.layers;
  BridgeLevel level(setup);
  level.Step();
  EXPECT_EQ(level.bridge->ProgressIndex(), 11);
  EXPECT_TRUE(level.bridge->IsComplete());
  // Heard by a component that adds itself on its first frame, even one after the bridge.
  EXPECT_EQ(level.listener->heard, 1);
  EXPECT_EQ(level.manager->CurrentIndex(), 0);  // the manager's own reset ran first
  EXPECT_TRUE(level.completed->ActiveSelf());
  for (int i = 0; i < setup.bricks; ++i) EXPECT_FALSE(level.BrickShown(i)) << i;
  level.Step(10);
  EXPECT_EQ(level.listener->heard, 1);
}

TEST(Bridge, DeliveriesBuildFromTheFarEndAndTheNinthOfTenCompletesTheLevelOnce) {
  BridgeSetup setup;
  setup.startEndDelay = 0.1f;
  setup.stackSpeed = 0.01f;  // each jump lands before the next brick is sent
  BridgeLevel level(setup);
  level.Step();
  // Nine bricks of nine colours; the first one in has no look at all.
  std::vector<Color> colors;
  std::vector<Transform*> carried;
  for (int i = 0; i < 9; ++i) {
    colors.push_back({0.1f * static_cast<float>(i), 0.5f, 1.0f - 0.1f * static_cast<float>(i), 1});
    carried.push_back(&level.Carry(i == 0 ? nullptr : &colors.back()));
  }
  ASSERT_EQ(level.loader->CarriedCount(), 9);

  level.Enter();
  for (int k = 0; k < 8; ++k) {
    ASSERT_GT(level.StepUntilProgress(20), 0) << k;
    EXPECT_FALSE(level.bridge->IsComplete());
  }
  EXPECT_EQ(level.listener->heard, 0);
  ASSERT_GT(level.StepUntilProgress(5), 0);
  EXPECT_EQ(level.bridge->ProgressIndex(), 10);
  EXPECT_TRUE(level.bridge->IsComplete());
  EXPECT_EQ(level.listener->heard, 1);
  EXPECT_TRUE(level.completed->ActiveSelf());
  for (int i = 0; i < setup.bricks; ++i) EXPECT_FALSE(level.BrickShown(i)) << i;

  level.Step(60);
  EXPECT_EQ(level.listener->heard, 1);
  EXPECT_FALSE(level.cameraObject->ActiveSelf());
  // Last in, first out: the top brick went to the far end (index 9), the first one to index 1,
  // and index 0 never received one. The brick that completed the bridge was still in the air
  // when the finished bridge came: it never lands on it, it is back in its pool at once.
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    const int target = 9 - k;
    const int source = 8 - k;
    const bool landed = source != 0;
    EXPECT_EQ(level.ColorOf(target), landed ? colors[static_cast<std::size_t>(source)] : kStart);
    EXPECT_FALSE(carried[static_cast<std::size_t>(source)]->GetObject().ActiveSelf());
    EXPECT_EQ(level.sounds[static_cast<std::size_t>(target)]->plays, landed ? 1 : 0);
  }
  EXPECT_EQ(level.ColorOf(0), kStart);
  EXPECT_EQ(level.sounds[0]->plays, 0);
}

TEST(Bridge, TheCameraShowsAStartPauseThenOneJumpPerFrameAndGoesOffWhenTheStackRunsOut) {
  BridgeLevel level;
  level.Step();
  const Color c{0.5f, 0.5f, 0.5f, 1};
  for (int i = 0; i < 3; ++i) level.Carry(&c);
  level.Enter();
  EXPECT_TRUE(level.cameraObject->ActiveSelf());
  EXPECT_EQ(level.unloads, 1);  // the first brick is in hand at once
  EXPECT_EQ(level.loader->CarriedCount(), 2);

  // 1.5 s of pause (75 frames of 0.02 s), then the first jump.
  const int pause = level.StepUntilProgress(100);
  EXPECT_NEAR(pause, 75, 1);
  EXPECT_EQ(level.bridge->ProgressIndex(), 2);
  level.Step();
  EXPECT_EQ(level.bridge->ProgressIndex(), 3);
  level.Step();
  EXPECT_EQ(level.bridge->ProgressIndex(), 4);
  EXPECT_EQ(level.unloads, 4);  // the fourth request found the stack empty
  EXPECT_TRUE(level.cameraObject->ActiveSelf());
  level.Step();
  EXPECT_FALSE(level.cameraObject->ActiveSelf());
  EXPECT_EQ(level.bridge->ProgressIndex(), 4);
  EXPECT_FALSE(level.bridge->Loading());
  EXPECT_EQ(level.tw.World().Tasks().CountOf(level.bridge), 0u);
  // The camera was on from the entry to the step after the last jump, without a gap.
  const std::size_t on = static_cast<std::size_t>(std::count(level.cameraTrace.begin(), level.cameraTrace.end(), true));
  EXPECT_EQ(on, static_cast<std::size_t>(1 + pause + 2));
}

TEST(Bridge, CompletingWithBricksLeftKeepsTheOneInHandOnTheVehicle) {
  struct Case {
    int loadingPerFrame;
    int stack;
  };
  // One brick left to build in both: 3 of 4 layers dug on a bridge of 10.
  const Case cases[] = {{1, 2}, {3, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.loadingPerFrame << " per frame, " << c.stack << " in the stack");
    BridgeSetup setup;
    setup.cleared = 3;
    setup.loadingPerFrame = c.loadingPerFrame;
    BridgeLevel level(setup);
    level.Step();
    ASSERT_EQ(level.bridge->ProgressIndex(), 9);
    const Color color{0.3f, 0.6f, 0.9f, 1};
    std::vector<Transform*> carried;
    for (int i = 0; i < c.stack; ++i) carried.push_back(&level.Carry(&color));

    level.Enter();
    ASSERT_GT(level.StepUntilProgress(100), 0);
    EXPECT_TRUE(level.bridge->IsComplete());
    EXPECT_EQ(level.bridge->ProgressIndex(), 10);  // only one jump in that step
    EXPECT_EQ(level.listener->heard, 1);
    EXPECT_EQ(level.unloads, 2);
    // The brick sent off does not fly on over the finished bridge: it is back in its pool at once.
    EXPECT_FALSE(carried[static_cast<std::size_t>(c.stack - 1)]->GetObject().ActiveSelf());
    // The next brick was already taken into hand; it stays on the vehicle, out of the stack.
    Transform* inHand = carried[static_cast<std::size_t>(c.stack - 2)];
    EXPECT_EQ(level.loader->CarriedCount(), c.stack - 2);

    // The camera stays for the end pause, then goes off.
    level.Step(70);
    EXPECT_TRUE(level.cameraObject->ActiveSelf());
    level.Step(10);
    EXPECT_FALSE(level.cameraObject->ActiveSelf());
    EXPECT_EQ(level.listener->heard, 1);
    EXPECT_TRUE(inHand->GetObject().ActiveSelf());
    EXPECT_TRUE(inHand->IsChildOf(level.vehicle->GetTransform()));
    EXPECT_EQ(level.loader->CarriedCount(), c.stack - 2);
  }
}

TEST(Bridge, LeavingStopsAtOnceAndPutsTheBrickInHandBackOnTopOfTheStack) {
  struct Case {
    const char* name;
    int jumpsBeforeLeaving;
  };
  const Case cases[] = {{"during the start pause", 0}, {"half-way", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeLevel level;
    level.Step();
    std::vector<Transform*> carried;
    std::vector<Color> colors;
    for (int i = 0; i < 5; ++i) colors.push_back({0.2f * static_cast<float>(i), 1, 0, 1});
    for (int i = 0; i < 5; ++i) carried.push_back(&level.Carry(&colors[static_cast<std::size_t>(i)]));
    level.Enter();
    level.Step(10);
    if (c.jumpsBeforeLeaving > 0) {
      ASSERT_GT(level.StepUntilProgress(100), 0);
      level.Step(c.jumpsBeforeLeaving - 1);
    }
    ASSERT_EQ(level.bridge->ProgressIndex(), 1 + c.jumpsBeforeLeaving);
    ASSERT_EQ(level.loader->CarriedCount(), 5 - c.jumpsBeforeLeaving - 1);  // one more in hand

    level.Leave();
    EXPECT_FALSE(level.cameraObject->ActiveSelf());
    EXPECT_FALSE(level.bridge->Loading());
    // Nothing is lost: the brick in hand is the stack's top again.
    const int left = 5 - c.jumpsBeforeLeaving;
    EXPECT_EQ(level.loader->CarriedCount(), left);
    EXPECT_EQ(level.loader->Places()[static_cast<std::size_t>(left - 1)].Item.Get(),
              carried[static_cast<std::size_t>(left - 1)]);

    // Jumps already under way land; nothing more leaves the stack.
    level.Step(80);
    EXPECT_EQ(level.bridge->ProgressIndex(), 1 + c.jumpsBeforeLeaving);
    EXPECT_EQ(level.loader->CarriedCount(), left);
    for (int k = 0; k < c.jumpsBeforeLeaving; ++k) {
      EXPECT_EQ(level.ColorOf(9 - k), colors[static_cast<std::size_t>(4 - k)]) << k;
      EXPECT_FALSE(carried[static_cast<std::size_t>(4 - k)]->GetObject().ActiveSelf()) << k;
    }
    for (int i = 0; i < left; ++i)
      EXPECT_TRUE(carried[static_cast<std::size_t>(i)]->IsChildOf(level.vehicle->GetTransform())) << i;

    // A later visit goes on where this one stopped.
    level.Enter();
    level.Step(75 + left + 60);
    EXPECT_EQ(level.bridge->ProgressIndex(), 6);
    EXPECT_EQ(level.loader->CarriedCount(), 0);
    EXPECT_EQ(level.ColorOf(4 + left), colors[static_cast<std::size_t>(left - 1)]);  // the top, first
    EXPECT_EQ(level.ColorOf(5), colors[0]);
  }
}

TEST(Bridge, AnEmptyStackAtEntryLeavesTheCameraOff) {
  BridgeLevel level;
  level.Step();
  level.Enter();
  level.Step(100);
  EXPECT_EQ(level.unloads, 1);
  EXPECT_FALSE(level.bridge->Loading());
  EXPECT_EQ(std::count(level.cameraTrace.begin(), level.cameraTrace.end(), true), 0);
  EXPECT_EQ(level.bridge->ProgressIndex(), 1);
  // Another tag, or the vehicle's tag without a stack, never asks at all.
  level.Leave();
  level.vehicle->GetTransform().GetChild(0)->GetObject().SetTag("Player");
  level.Enter();
  EXPECT_EQ(level.unloads, 1);
}

TEST(Bridge, ACarriedBrickJumpsFromItsHeightWithItsHeightAddedToTheJump) {
  BridgeSetup setup;
  setup.holderHeight = 1.5f;  // carried and bridge bricks both stand 1.5 high
  setup.jumpHeight = 2.0f;
  setup.startEndDelay = 0.1f;
  BridgeLevel level(setup);
  level.Step();
  const Color c{1, 1, 1, 1};
  Transform& brick = level.Carry(&c);
  ASSERT_NEAR(brick.Position().y, 1.5f, 1e-4f);
  level.Enter();
  ASSERT_GT(level.StepUntilProgress(20), 0);
  EXPECT_EQ(brick.Parent(), nullptr);  // off the vehicle
  float highest = 0;
  for (int i = 0; i < 60 && brick.GetObject().ActiveSelf(); ++i) {
    highest = std::max(highest, brick.Position().y);
    level.Step();
  }
  // The jump power is 1.5 + 2, on top of the straight line at 1.5.
  EXPECT_NEAR(highest, 1.5f + 3.5f, 0.01f);
  EXPECT_FALSE(brick.GetObject().ActiveSelf());
}

TEST(Bridge, ABridgeBrickAskedForASecondLandingLandsTheFirstAtOnce) {
  BridgeLevel level;
  level.Step();
  const Color first{1, 0, 0, 1};
  const Color second{0, 0, 1, 1};
  Transform& a = level.Carry(&first);
  Transform& b = level.Carry(&second);
  level.bricks[5]->Move(*level.loader->Load(), 2, 1, platform::Ease::Linear);
  level.Step(10);
  level.bricks[5]->Move(*level.loader->Load(), 2, 1, platform::Ease::Linear);
  EXPECT_FALSE(b.GetObject().ActiveSelf());
  EXPECT_EQ(level.ColorOf(5), second);
  level.Step(60);
  EXPECT_FALSE(a.GetObject().ActiveSelf());
  EXPECT_EQ(level.ColorOf(5), first);
  EXPECT_EQ(level.sounds[5]->plays, 2);
}

TEST(Bridge, TheWholeRoadFromYardToBridgeReusesTheBricksInTheLayerColourAndAllocatesNothing) {
  BridgeSetup setup;
  setup.bricks = 40;
  setup.cleared = 1;  // layer 1 open: bricks come out green
  setup.startEndDelay = 0.1f;
  setup.stackSpeed = 0.3f;
  setup.yard = true;
  BridgeLevel level(setup);
  level.Step();
  const int startIndex = level.bridge->ProgressIndex();

  auto round = [&] {
    for (int i = 0; i < 6; ++i) level.yard.production->Produce();
    level.Step(60);
    level.vehicle->GetTransform().SetPosition(kYardAt);
    level.Step(3);
    level.vehicle->GetTransform().SetPosition(kBridgeAt);
    level.Step(40);
    level.vehicle->GetTransform().SetPosition(kAway);
    level.Step(2);
  };
  round();  // warm-up: the pool, the stack's places, tween records and overlap lists grow here
  ASSERT_EQ(level.bridge->ProgressIndex(), startIndex + 6);
  const std::size_t pool = level.yard.production->ProductPool.size();
  EXPECT_EQ(pool, 6u);
  EXPECT_EQ(level.ColorOf(40 - startIndex), kLayerColors[1]);

  AllocationScope scope;
  round();
  round();
  // Bricks back from the bridge, the stack's places, the camera and the jumps are all reused.
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(level.bridge->ProgressIndex(), startIndex + 18);
  EXPECT_EQ(level.yard.production->ProductPool.size(), pool);
  EXPECT_EQ(level.loader->Places().size(), 6u);
  for (int k = 0; k < 18; ++k) EXPECT_EQ(level.ColorOf(40 - startIndex - k), kLayerColors[1]) << k;
}

TEST(Bridge, ABrickTakesTheLayerColourEachTimeItIsSwitchedOn) {
  BridgeSetup setup;
  setup.cleared = 2;
  BridgeLevel level(setup);
  level.Step();
  platform::SceneObject* o = level.tw.Create("Brick");
  auto* look = o->AddComponent<platform::MeshRenderer>();
  auto* coloring = o->AddComponent<game::BrickColoring>();
  EXPECT_EQ(coloring->Color(), kLayerColors[2]);
  EXPECT_EQ(game::Helper::GetColor(o->GetTransform()), kLayerColors[2]);
  level.manager->EnableNextLayer();
  EXPECT_EQ(coloring->Color(), kLayerColors[2]);  // nothing changes while it stays on
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(coloring->Color(), kLayerColors[3]);
  (void)look;
}

std::vector<std::string> Faults(const platform::Referenceable& object) {
  platform::ValidationReport report;
  const platform::TypeInfo* type = platform::TypeRegistry::Get().TypeOf(object);
  EXPECT_NE(type, nullptr);
  if (type && type->validate) type->validate(object, report);
  std::vector<std::string> out;
  for (const auto& e : report.Entries()) {
    out.push_back(e.field + (e.severity == platform::ValidationReport::Severity::Error ? ": error" : ": warning"));
  }
  return out;
}

TEST(Bridge, RefusesADeliveryThatWouldNeverSendABrickAndWarnsOfABridgeDoneAtOnce) {
  struct Case {
    int bricks;
    int loadingPerFrame;
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      {10, 1, {}},
      {2, 3, {}},
      {10, 0, {"loadingPerFrame: error"}},
      {10, -1, {"loadingPerFrame: error"}},
      {1, 1, {": warning"}},
      {0, 1, {": warning"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bricks << " bricks, " << c.loadingPerFrame << " per frame");
    BridgeSetup setup;
    setup.bricks = c.bricks;
    setup.loadingPerFrame = c.loadingPerFrame;
    BridgeLevel level(setup);
    EXPECT_EQ(Faults(*level.bridge), c.faults);
  }
}

// The stack, the pickup and the bridge as a level file writes them, each case spoiling one value.
TEST(Bridge, ALevelFileNamesEveryFieldAndIsRefusedByNameForValuesTheGameCannotRunWith) {
  RegisterBridgeTypes();
  platform::AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
  auto scene = [](const std::string& layout, const std::string& perFrame, const std::string& perStep) {
    return R"({"objects": [
      {"name": "Vehicle", "children": [{"name": "Holder"}, {"name": "Body", "tag": "Loader", "components": [
        {"type": "MeshRenderer"},
        {"type": "Loader", "fields": {"holder": {"ref": "Vehicle/Holder"}, "centerOffset": [0, 1, 0],
          "offset": [0.5, 0.3, 0.5], "rotation": [0, 0, 0], "layout": )" +
           layout +
           R"(, "loadAnimationDuration": 0.25, "loadAnimationType": "OutBack", "brick": {"ref": "Vehicle/Body"}}}]}]},
      {"name": "Start"}, {"name": "End"},
      {"name": "Yard", "components": [{"type": "Production", "fields": {"moneyLayout": [3, 2],
        "startProductionPoint": {"ref": "Start"}, "endOfProductionLine": {"ref": "End"}}},
        {"type": "BrickPickup", "fields": {"unloaderTag": "Loader", "brickPerFrameCollection": )" +
           perStep + R"(}}]},
      {"name": "Finished"}, {"name": "BuildingCamera", "components": [{"type": "VirtualCamera"}]},
      {"name": "Bridge", "components": [{"type": "Bridge", "fields": {"loaderTag": "Loader",
        "completedBridge": {"ref": "Finished"}, "stackSpeed": 0.4, "jumpHeight": 1.5, "loadingPerFrame": )" +
           perFrame +
           R"(, "animationType": "InOutSine", "startColor": "#808080", "buidlingCamera": {"ref": "BuildingCamera"},
        "startEndDelay": 1}}],
        "children": [{"name": "A", "components": [{"type": "BridgeBrick"}]}, {"name": "B", "components": [{"type": "BridgeBrick"}]}]},
      {"name": "Brick", "components": [{"type": "BrickColoring"}]}]})";
  };
  struct Case {
    const char* name;
    std::string layout, perFrame, perStep;
    std::vector<std::string> messages;  // each must appear in the refusal; none: only the yard's template is missing
  };
  const Case cases[] = {
      {"as designed", "[2, 3]", "2", "3", {}},
      {"a stack of rows of no places",
       "[0, 3]",
       "2",
       "3",
       {"Vehicle/Body › Loader: field \"layout\": must be at least 1 in both parts, is (0, 3)"}},
      {"a stack of layers of no rows",
       "[2, 0]",
       "2",
       "3",
       {"field \"layout\": must be at least 1 in both parts, is (2, 0)"}},
      {"a bridge sending nothing",
       "[2, 3]",
       "0",
       "3",
       {"Bridge › Bridge: field \"loadingPerFrame\": must be at least 1, is 0"}},
      {"a pickup taking nothing",
       "[2, 3]",
       "2",
       "0",
       {"Yard › BrickPickup: field \"brickPerFrameCollection\": must be at least 1, is 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    platform::Scene scratch("scratch");
    std::string error;
    EXPECT_FALSE(platform::AssetDatabase::Get().BuildScene(scratch, scene(c.layout, c.perFrame, c.perStep),
                                                           "level.json", error));
    for (const std::string& m : c.messages) EXPECT_NE(error.find(m), std::string::npos) << error;
    if (c.messages.empty()) {
      EXPECT_NE(error.find("Yard › Production: field \"product\": is not set"), std::string::npos) << error;
      for (const char* mine : {"Loader", "BrickPickup", "Bridge ›", "BridgeBrick", "BrickColoring"}) {
        EXPECT_EQ(error.find(mine), std::string::npos) << mine << ": " << error;
      }
    }
  }
  platform::AssetDatabase::Get().Reset();
}

}  // namespace
