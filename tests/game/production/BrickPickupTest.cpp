// The yard's pickup: bricks move from a real yard into the vehicle's stack while the vehicle's
// collider is inside the yard's volume, newest place first, a set number per frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProductionTestKit.h"
#include "game/production/BrickPickup.h"
#include "game/production/Loader.h"
#include "game/production/LoaderPlace.h"
#include "platform/assets/ValidationReport.h"
#include "platform/tween/Ease.h"

using namespace production_test;
using platform::Transform;
using testing_support::TestWorld;

namespace {

const Vec3 kYardAt{0, 0, 10};
const Vec3 kAway{0, 0, -50};

struct PickupSetup {
  int perStep = 1;
  bool sound = true;
  std::string vehicleTag = "Loader";
  bool vehicleHasLoader = true;
  float settle = 0.25f;
  float productionDuration = 1.0f;
};

// A yard with its pickup volume, and a vehicle whose "Loader" box carries the stack.
struct PickupLevel {
  TestWorld tw;
  platform::TemplateRef brick;
  Yard yard;
  game::BrickPickup* pickup = nullptr;
  SoundProbe* sound = nullptr;
  platform::SceneObject* vehicle = nullptr;
  platform::SceneObject* body = nullptr;
  platform::SceneObject* holder = nullptr;
  game::Loader* loader = nullptr;
  int collected = 0;

  explicit PickupLevel(const PickupSetup& setup = {}) {
    RegisterTypes();
    brick = MakeBrickTemplate(tw);
    tw.LoadScene("pickup", [&](platform::Scene& s) {
      GridSetup grid;
      grid.at = kYardAt;
      grid.duration = setup.productionDuration;
      yard = MakeYard(s, grid, brick);
      auto* volume = yard.object->AddComponent<platform::BoxCollider>();
      volume->SetSize({3, 2, 3});
      volume->SetIsTrigger(true);
      if (setup.sound) sound = yard.object->AddComponent<SoundProbe>();
      pickup = yard.object->AddComponent<game::BrickPickup>();
      SetField(*pickup, "unloaderTag", std::string("Loader"));
      SetField(*pickup, "brickPerFrameCollection", setup.perStep);

      vehicle = s.CreateObject("Vehicle");
      vehicle->GetTransform().SetPosition(kAway);
      vehicle->AddComponent<platform::KinematicBody>();
      body = s.CreateObject("Body", &vehicle->GetTransform());
      body->SetTag(setup.vehicleTag);
      body->AddComponent<platform::BoxCollider>();
      holder = s.CreateObject("Holder", &vehicle->GetTransform());
      holder->GetTransform().SetLocalPosition({0, 1, -1});
      if (setup.vehicleHasLoader) {
        loader = body->AddComponent<game::Loader>();
        SetField(*loader, "holder", platform::Ref<Transform>(&holder->GetTransform()));
        SetField(*loader, "offset", Vec3(0.5f, 0.3f, 0.5f));
        SetField(*loader, "layout", Vec2i(2, 2));
        SetField(*loader, "loadAnimationDuration", setup.settle);
        SetField(*loader, "loadAnimationType", platform::Ease::Linear);
      }
    });
    if (loader) loader->Collected.Add(platform::Delegate<>::Raw(this, &PickupLevel::Heard, nullptr));
    tw.StepFrames(1);
  }
  ~PickupLevel() {
    if (loader) loader->Collected.Remove(platform::Delegate<>::Raw(this, &PickupLevel::Heard, nullptr));
  }
  static void Heard(void* self) { ++static_cast<PickupLevel*>(self)->collected; }

  // Makes n bricks and lets them reach their places.
  void Produce(int n) {
    for (int i = 0; i < n; ++i) yard.production->Produce();
    tw.Simulate(1.1f);
  }
  void Enter() {
    vehicle->GetTransform().SetPosition(kYardAt);
    tw.StepFrames(1);
  }
  void Leave() {
    vehicle->GetTransform().SetPosition(kAway);
    tw.StepFrames(1);
  }
  int Carried() const { return loader ? loader->CarriedCount() : 0; }
  std::size_t Tasks() { return tw.World().Tasks().CountOf(pickup); }
  TestWorld& W() { return tw; }
};

TEST(BrickPickup, MovesItsSetNumberOfBricksPerFrameAndEndsOnceTheYardIsEmpty) {
  struct Case {
    int perStep;
    int bricks;
    bool sound;
    std::vector<int> carriedAfterEachFrame;  // from the frame the vehicle drives in
  };
  const Case cases[] = {
      {3, 5, true, {3, 5, 5}},
      {1, 3, true, {1, 2, 3, 3}},
      {5, 2, false, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.perStep << " per frame, " << c.bricks << " bricks");
    PickupSetup setup;
    setup.perStep = c.perStep;
    setup.sound = c.sound;
    PickupLevel level(setup);
    level.Produce(c.bricks);
    ASSERT_EQ(level.yard.Held(), c.bricks);

    std::vector<int> carried;
    level.Enter();
    carried.push_back(level.Carried());
    for (std::size_t i = 1; i < c.carriedAfterEachFrame.size(); ++i) {
      level.W().StepFrames(1);
      carried.push_back(level.Carried());
    }
    EXPECT_EQ(carried, c.carriedAfterEachFrame);
    EXPECT_EQ(level.yard.Held(), 0);
    EXPECT_EQ(level.collected, c.bricks);
    EXPECT_EQ(level.sound ? level.sound->plays : 0, c.sound ? c.bricks : 0);
    // The yard ran empty in the last step that took a brick; the task is gone by the next one.
    EXPECT_FALSE(level.pickup->Loading());
    level.W().StepFrames(1);
    EXPECT_EQ(level.Tasks(), 0u);
  }
}

TEST(BrickPickup, TakesTheNewestYardPlaceFirst) {
  PickupLevel level;
  level.Produce(5);
  std::vector<Transform*> yardBricks;
  for (int i = 0; i < 5; ++i) yardBricks.push_back(&level.yard.At(i)->GetTransform());
  level.Enter();
  level.W().StepFrames(5);
  ASSERT_EQ(level.Carried(), 5);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(level.loader->Places()[static_cast<std::size_t>(k)].Item.Get(),
              yardBricks[static_cast<std::size_t>(4 - k)]);
  }
}

TEST(BrickPickup, TakesBricksOnlyWhileTheVehicleIsInsideAndStartsOnlyOnEntry) {
  PickupLevel level;
  level.Produce(5);
  level.W().StepFrames(10);  // parked away
  EXPECT_EQ(level.Carried(), 0);

  // Leaving half-way: what was moved stays in the stack, the rest on the yard.
  level.Enter();
  level.W().StepFrames(1);
  ASSERT_EQ(level.Carried(), 2);
  level.Leave();
  level.W().StepFrames(5);
  EXPECT_EQ(level.Carried(), 2);
  EXPECT_EQ(level.yard.Held(), 3);
  EXPECT_FALSE(level.pickup->Loading());

  // Back in: the rest; then bricks made while the vehicle waits inside are not taken.
  level.Enter();
  level.W().StepFrames(3);
  ASSERT_EQ(level.Carried(), 5);
  level.Produce(2);
  level.W().StepFrames(5);
  EXPECT_EQ(level.Carried(), 5);
  EXPECT_EQ(level.yard.Held(), 2);

  // Only a new entry starts the pickup again.
  level.Leave();
  level.Enter();
  level.W().StepFrames(1);
  EXPECT_EQ(level.Carried(), 7);
}

TEST(BrickPickup, IgnoresOtherTagsAndATaggedColliderWithoutAStack) {
  struct Case {
    const char* name;
    std::string tag;
    bool hasLoader;
  };
  const Case cases[] = {
      {"another tag", "Player", true},
      {"the vehicle's tag without a stack", "Loader", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickupSetup setup;
    setup.vehicleTag = c.tag;
    setup.vehicleHasLoader = c.hasLoader;
    PickupLevel level(setup);
    level.Produce(3);
    level.Enter();
    level.W().StepFrames(3);
    EXPECT_EQ(level.yard.Held(), 3);
    EXPECT_EQ(level.Carried(), 0);
    EXPECT_EQ(level.sound->plays, 0);
    EXPECT_EQ(level.Tasks(), 0u);
    level.Leave();  // leaving without a stack held changes nothing either
    EXPECT_FALSE(level.pickup->Loading());
  }
}

TEST(BrickPickup, ABrickTakenOnItsWayToTheYardSettlesIntoTheStackAndStaysThere) {
  PickupLevel level;
  level.yard.production->Produce();
  level.W().StepFrames(10);  // a fifth of a second: still on the production line
  game::Product* brick = level.yard.At(0);
  ASSERT_NE(brick, nullptr);
  ASSERT_TRUE(brick->Travel().IsTravelling());

  level.Enter();
  ASSERT_EQ(level.Carried(), 1);
  EXPECT_FALSE(brick->Travel().IsTravelling());
  EXPECT_EQ(level.yard.Held(), 0);

  // Long after its way to the yard would have ended, it sits in its stack place, on the vehicle.
  level.W().Simulate(2.0f);
  Transform* place = level.loader->Places()[0].Place.Get();
  EXPECT_LT(glm::length(brick->GetTransform().Position() - place->Position()), 1e-4f);
  level.vehicle->GetTransform().SetPosition(kYardAt + Vec3(7, 0, 0));
  EXPECT_LT(glm::length(brick->GetTransform().Position() - place->Position()), 1e-4f);

  // Its yard place is free for the next brick.
  level.yard.production->Produce();
  EXPECT_NE(level.yard.At(0), nullptr);
  EXPECT_NE(level.yard.At(0), brick);
}

TEST(BrickPickup, ABrickCollectedByOtherMeansBetweenStepsIsNotTakenTwice) {
  PickupLevel level;
  level.Produce(3);
  game::Product* next = level.yard.At(1);
  level.Enter();  // takes place 2; place 1 is next
  ASSERT_EQ(level.Carried(), 1);
  next->Collect();  // touched by a collector before the pickup's next step
  level.W().StepFrames(3);
  EXPECT_EQ(level.Carried(), 2);
  EXPECT_EQ(level.yard.Held(), 0);
  for (const game::LoaderPlace& p : level.loader->Places()) EXPECT_NE(p.Item.Get(), &next->GetTransform());
}

TEST(BrickPickup, ASwitchedOffPickupStartsAgainOnTheNextEntry) {
  PickupLevel level;
  level.Produce(4);
  level.Enter();
  ASSERT_TRUE(level.pickup->Loading());
  // Switched off with the vehicle inside: no exit is reported, yet the pickup must not stay busy.
  level.yard.object->SetActive(false);
  level.W().StepFrames(1);
  level.yard.object->SetActive(true);  // back over the vehicle: a new entry
  level.W().StepFrames(5);
  EXPECT_EQ(level.Carried(), 4);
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

TEST(BrickPickup, RefusesAPickupThatCouldNeverMoveABrick) {
  PickupLevel level;
  struct Case {
    int perStep;
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      {1, {}}, {4, {}}, {0, {"brickPerFrameCollection: error"}}, {-2, {"brickPerFrameCollection: error"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.perStep);
    SetField(*level.pickup, "brickPerFrameCollection", c.perStep);
    EXPECT_EQ(Faults(*level.pickup), c.faults);
  }
  // Beside no yard there is nothing to take.
  auto* lonely = level.W().Create("Lonely")->AddComponent<game::BrickPickup>();
  EXPECT_EQ(Faults(*lonely), std::vector<std::string>{": error"});
}

}  // namespace
