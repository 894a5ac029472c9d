#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/CoreTypes.h"
#include "game/core/GameManager.h"
#include "game/core/Inventory.h"
#include "game/core/MovementSettings.h"
#include "game/core/UpgradeHandler.h"
#include "game/player/InputHandler.h"
#include "game/player/LoaderAnimations.h"
#include "game/player/MovementAnimations.h"
#include "game/player/MovementController.h"
#include "game/player/PlayerTypes.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

using namespace platform;
using game::InputHandler;
using game::LoaderAnimations;
using game::MovementAnimations;
using game::MovementController;
using game::MovementSettings;
using testing_support::TestWorld;

namespace {

using testing_support::GetField;
using testing_support::SetField;

void RegisterTypes() {
  game::RegisterCoreTypes();
  game::RegisterPlayerTypes();
  RegisterPhysicsTypes();
}

// The shared assets a vehicle drives with.
struct DrivingAssets {
  InputHandler input;
  MovementSettings settings;
  Material track;
  DrivingAssets(float speed = 10.0f, float acceleration = 0.5f, float stearing = 5.0f) {
    RegisterTypes();
    settings.BaseSpeed = speed;
    settings.BaseAcceleration = acceleration;
    settings.BaseStearing = stearing;
  }
};

// The loader vehicle as a level authors it: a body standing on a wide floor with the movement
// controller and the track scroll on its root, and the model below it with its animator and the
// "move" flag. Heading in Euler degrees about world up.
struct Vehicle {
  SceneObject* root = nullptr;
  CharacterBody* body = nullptr;
  MovementController* controller = nullptr;
  LoaderAnimations* tracks = nullptr;
  SceneObject* model = nullptr;
  Animator* animator = nullptr;
  MovementAnimations* flag = nullptr;

  Transform& T() const { return root->GetTransform(); }
  Vec3 Position() const { return T().Position(); }
};

void MakeFloor(TestWorld& world) {
  SceneObject* floor = world.Create("Floor");
  floor->GetTransform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({1000, 1, 1000});
}

Vehicle MakeVehicle(TestWorld& world, DrivingAssets& assets, float headingDegrees = 0, bool withTracks = true) {
  Vehicle v;
  v.root = world.Create("Vehicle");
  v.root->GetTransform().SetRotation(math::Euler({0, headingDegrees, 0}));
  v.body = v.root->AddComponent<CharacterBody>();
  v.body->SetCenter({0, 1, 0});
  // Built as a file builds it: fields first, then the object goes live.
  v.root->SetActive(false);
  v.controller = v.root->AddComponent<MovementController>();
  SetField(*v.controller, "input", &assets.input);
  SetField(*v.controller, "settings", &assets.settings);
  if (withTracks) {
    v.tracks = v.root->AddComponent<LoaderAnimations>();
    SetField(*v.tracks, "input", &assets.input);
    SetField(*v.tracks, "material", &assets.track);
  }
  v.model = world.Create("Model", &v.root->GetTransform());
  v.animator = v.model->AddComponent<Animator>();
  v.flag = v.model->AddComponent<MovementAnimations>();
  SetField(*v.flag, "input", &assets.input);
  v.root->SetActive(true);
  return v;
}

// Heading of the body about world up, in degrees (0 = +z, 90 = +x).
float Heading(const Transform& t) {
  const Vec3 f = t.Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// Angle in degrees between the body's forward axis and a direction.
float AngleTo(const Transform& t, const Vec3& direction) {
  const float c = glm::dot(t.Forward(), glm::normalize(direction));
  return glm::degrees(std::acos(std::fmin(1.0f, std::fmax(-1.0f, c))));
}

// ---- the velocity blend ----

TEST(MovementControllerTest, BlendsTowardTheTargetByFramesWhateverTheFrameTime) {
  for (float dt : {0.01f, 0.02f, 1.0f / 30.0f, 0.05f}) {
    SCOPED_TRACE(::testing::Message() << "frame time " << dt);
    TestWorld world(dt);
    DrivingAssets assets(10.0f, 0.5f);
    MakeFloor(world);
    Vehicle v = MakeVehicle(world, assets);
    assets.input.RawInput = {0, 0, 1};  // straight ahead: no turn
    float travelled = 0;
    for (float want : {5.0f, 7.5f, 8.75f}) {
      world.StepFrames(1);
      EXPECT_FLOAT_EQ(v.controller->Move.z, want);
      EXPECT_EQ(v.controller->Move.x, 0.0f);
      travelled += want * dt;
      // The body really went at that velocity this frame.
      EXPECT_NEAR(v.Position().z, travelled, 1e-3f);
    }
  }
}

TEST(MovementControllerTest, AccelerationIsClampedToOneFrameAtMostAndNeverBackwards) {
  struct Case {
    float acceleration;
    std::vector<float> speeds;  // Move.z after each frame of full input, from rest
  };
  const Case cases[] = {
      {2.0f, {10, 10, 10}},               // above 1: at the target in one frame, no overshoot
      {1.0f, {10, 10, 10}},               // exactly there in one frame
      {0.25f, {2.5f, 4.375f, 5.78125f}},  // a quarter of the gap each frame
      {0.0f, {0, 0, 0}},                  // never moves
      {-0.5f, {0, 0, 0}},                 // negative: never changes, neither away nor backwards
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "acceleration " << c.acceleration);
    TestWorld world;
    DrivingAssets assets(10.0f, c.acceleration);
    MakeFloor(world);
    Vehicle v = MakeVehicle(world, assets);
    assets.input.RawInput = {0, 0, 1};
    for (float want : c.speeds) {
      world.StepFrames(1);
      EXPECT_FLOAT_EQ(v.controller->Move.z, want);
    }
  }
}

TEST(MovementControllerTest, WithoutInputTheHeadingStaysAndTheVelocityLosesItsShareEachFrame) {
  TestWorld world;
  DrivingAssets assets(10.0f, 0.5f);
  MakeFloor(world);
  Vehicle v = MakeVehicle(world, assets, 30.0f);
  assets.input.RawInput = {0, 0, 0};
  v.controller->Move = v.T().Forward() * 8.0f;  // coasting
  const Quat heading = v.T().Rotation();
  for (float want : {4.0f, 2.0f, 1.0f}) {
    world.StepFrames(1);
    EXPECT_NEAR(glm::length(v.controller->Move), want, 1e-5f);
    EXPECT_EQ(v.T().Rotation(), heading);
  }
  // Below the zero test counts as no input: a hair of drift turns nothing.
  assets.input.RawInput = {0.000001f, 0, 0};
  world.StepFrames(1);
  EXPECT_EQ(v.T().Rotation(), heading);
}

// ---- the turn ----

TEST(MovementControllerTest, TurnsTowardTheInputAtTheSteeringRateAndGoesAlongItsOwnForward) {
  // Input (0, 0, 0.5) at speed 8: target speed 4 along the body's forward axis, whatever the
  // heading; the remaining angle to +z shrinks by Stearing x frame time each frame (slerp).
  struct Case {
    float heading;  // degrees about world up at the start
    float stearing;
    float dt;
    float remaining;  // degrees left to +z after one frame
  };
  const Case cases[] = {
      {90.0f, 5.0f, 0.02f, 81.0f},  // a tenth of the turn
      {90.0f, 5.0f, 0.05f, 67.5f},  // a longer frame turns further
      {-135.0f, 5.0f, 0.02f, 121.5f},
      {180.0f, 5.0f, 0.02f, 162.0f},  // straight opposite: turns one way or the other, still upright
      {90.0f, 25.0f, 0.02f, 45.0f},
      {90.0f, 100.0f, 0.02f, 0.0f},  // factor 2 is held at 1: there in one frame, never past
      {0.0f, 5.0f, 0.02f, 0.0f},     // already heading there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "heading " << c.heading << ", stearing " << c.stearing << ", dt " << c.dt);
    TestWorld world(c.dt);
    DrivingAssets assets(8.0f, 1.0f, c.stearing);
    MakeFloor(world);
    Vehicle v = MakeVehicle(world, assets, c.heading);
    assets.input.RawInput = {0, 0, 0.5f};
    world.StepFrames(1);
    EXPECT_NEAR(AngleTo(v.T(), {0, 0, 1}), c.remaining, 0.05f);
    EXPECT_NEAR(glm::dot(v.T().Up(), math::Up), 1.0f, 1e-5f);  // a heading about world up only
    // Forward after the turn, at the scaled speed (acceleration 1: the whole way at once).
    const Vec3 move = v.controller->Move;
    EXPECT_NEAR(glm::length(move), 4.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(glm::normalize(move), v.T().Forward()), 1.0f, 1e-5f);
  }
}

TEST(MovementControllerTest, OppositeInputKeepsDrivingForwardWhileItTurnsRound) {
  TestWorld world(0.02f);
  DrivingAssets assets(8.0f, 1.0f, 5.0f);
  MakeFloor(world);
  Vehicle v = MakeVehicle(world, assets, 0.0f);
  assets.input.RawInput = {0, 0, 1};
  world.StepFrames(5);
  assets.input.RawInput = {0, 0, -1};
  float last = AngleTo(v.T(), {0, 0, -1});
  Vec3 before = v.Position();
  for (int i = 0; i < 40; ++i) {
    world.StepFrames(1);
    const float now = AngleTo(v.T(), {0, 0, -1});
    EXPECT_LT(now, last + 1e-3f);
    last = now;
    // Never backwards, never sideways: the step goes along the body's forward axis.
    const Vec3 step = v.Position() - before;
    before = v.Position();
    EXPECT_NEAR(glm::length(Vec3(step.x, 0, step.z)), 8.0f * 0.02f, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(Vec3(step.x, 0, step.z)), v.T().Forward()), 1.0f, 1e-4f);
  }
  EXPECT_LT(last, 20.0f);
}

// ---- the body's enabled flag ----

TEST(MovementControllerTest, ABodySwitchedOffByOthersStillTurnsButNeverMoves) {
  TestWorld world(0.02f);
  DrivingAssets assets(8.0f, 0.5f, 5.0f);
  MakeFloor(world);
  Vehicle v = MakeVehicle(world, assets, 0.0f);
  world.StepFrames(2);  // settled on the floor
  const Vec3 at = v.Position();
  v.body->SetEnabled(false);
  ASSERT_TRUE(v.controller->Enabled());
  assets.input.RawInput = {1, 0, 0};
  world.StepFrames(10);
  EXPECT_GT(Heading(v.T()), 50.0f);           // turned toward +x
  EXPECT_EQ(v.controller->Move, Vec3(0.0f));  // no blend either
  EXPECT_EQ(v.Position(), at);
  // Back on, it drives off along its new heading.
  v.body->SetEnabled(true);
  world.StepFrames(1);
  EXPECT_GT(glm::length(v.controller->Move), 0.0f);
  EXPECT_NE(v.Position(), at);
}

TEST(MovementControllerTest, SwitchingTheControllerSwitchesItsBodyAndAnimationsAndKeepsTheVelocity) {
  TestWorld world;
  DrivingAssets assets;
  MakeFloor(world);
  Vehicle v = MakeVehicle(world, assets);
  assets.input.RawInput = {0, 0, 1};
  world.StepFrames(2);
  const Vec3 move = v.controller->Move;
  ASSERT_GT(move.z, 0.0f);

  v.controller->SetEnabled(false);
  EXPECT_FALSE(v.body->Enabled());
  EXPECT_FALSE(v.tracks->Enabled());  // the first animation component, on the root
  EXPECT_TRUE(v.flag->Enabled());     // the model's flag is not the one taken
  const Vec3 at = v.Position();
  ASSERT_TRUE(v.animator->GetBool(MovementAnimations::MOVE));
  world.StepFrames(3);
  EXPECT_EQ(v.Position(), at);
  EXPECT_EQ(v.controller->Move, move);
  // Still enabled, the flag answers only while the controller above it drives.
  EXPECT_FALSE(v.animator->GetBool(MovementAnimations::MOVE));

  v.controller->SetEnabled(true);
  EXPECT_TRUE(v.body->Enabled());
  EXPECT_TRUE(v.tracks->Enabled());
  world.StepFrames(1);
  EXPECT_FLOAT_EQ(v.controller->Move.z, move.z + (10.0f - move.z) * 0.5f);  // carried on from where it was
}

TEST(MovementControllerTest, TakesTheFirstAnimationComponentBelowAndDoesWithoutOne) {
  TestWorld world;
  DrivingAssets assets;
  MakeFloor(world);
  // The worker: its only animation component is its model's "move" flag.
  Vehicle worker = MakeVehicle(world, assets, 0, /*withTracks=*/false);
  worker.controller->SetEnabled(false);
  EXPECT_FALSE(worker.flag->Enabled());
  worker.controller->SetEnabled(true);
  EXPECT_TRUE(worker.flag->Enabled());

  // A bare body without any animation component.
  SceneObject* bare = world.Create("Bare");
  auto* body = bare->AddComponent<CharacterBody>();
  bare->SetActive(false);
  auto* controller = bare->AddComponent<MovementController>();
  SetField(*controller, "input", &assets.input);
  SetField(*controller, "settings", &assets.settings);
  bare->SetActive(true);
  controller->SetEnabled(false);
  EXPECT_FALSE(body->Enabled());
  controller->SetEnabled(true);
  EXPECT_TRUE(body->Enabled());
  assets.input.RawInput = {0, 0, 1};
  world.StepFrames(1);
  EXPECT_FLOAT_EQ(controller->Move.z, 5.0f);
}

// ---- the animation components ----

TEST(MovementControllerTest, TheMoveFlagIsWrittenOnlyWhenInputStartsOrStops) {
  TestWorld world;
  DrivingAssets assets;
  MakeFloor(world);
  Vehicle v = MakeVehicle(world, assets);
  const int move = Animator::StringToHash("move");
  EXPECT_EQ(MovementAnimations::MOVE, "move");
  world.StepFrames(1);
  EXPECT_FALSE(v.animator->GetBool(move));

  assets.input.RawInput = {0.3f, 0, 0.4f};
  world.StepFrames(1);
  EXPECT_TRUE(v.animator->GetBool(move));
  // Held: nothing is written again (a value put there by hand stays).
  v.animator->SetBool(move, false);
  assets.input.RawInput = {0, 0, 1};
  world.StepFrames(3);
  EXPECT_FALSE(v.animator->GetBool(move));

  v.animator->SetBool(move, true);
  assets.input.RawInput = {0, 0, 0};
  world.StepFrames(1);
  EXPECT_FALSE(v.animator->GetBool(move));  // false once
  v.animator->SetBool(move, true);
  world.StepFrames(3);
  EXPECT_TRUE(v.animator->GetBool(move));  // and not again while idle
}

TEST(MovementControllerTest, TheMoveFlagComesBackOnWhenEnabledAgainDuringInput) {
  TestWorld world;
  DrivingAssets assets;
  MakeFloor(world);
  Vehicle v = MakeVehicle(world, assets, 0, /*withTracks=*/false);  // the flag is the controller's
  const int move = Animator::StringToHash("move");
  assets.input.RawInput = {0, 0, 1};
  world.StepFrames(2);
  ASSERT_TRUE(v.animator->GetBool(move));

  v.controller->SetEnabled(false);
  EXPECT_FALSE(v.animator->GetBool(move));  // switched off: the flag goes false
  EXPECT_FALSE(v.flag->Moving());
  world.StepFrames(2);
  v.controller->SetEnabled(true);
  world.StepFrames(1);
  // Still held: the vehicle drives again, and so does its animation, without waiting for a pause.
  EXPECT_TRUE(v.animator->GetBool(move));
}

TEST(MovementControllerTest, TheTrackScrollsWithTheInputLengthAndStopsWithoutInput) {
  TestWorld world(0.02f);
  DrivingAssets assets;
  MakeFloor(world);
  Vehicle v = MakeVehicle(world, assets);
  assets.track.SetMainTextureOffset({0.25f, 0.5f});
  SetField(*v.tracks, "trackSpeed", 2.0f);
  struct Step {
    Vec3 input;
    float y;  // the offset's y after one frame
  };
  const Step steps[] = {
      {{0, 0, 0.5f}, 0.48f},     // 0.5 x 2 x 0.02 down
      {{0.6f, 0, 0.8f}, 0.44f},  // full length, any direction
      {{0, 0, 0}, 0.44f},        // stopped
      {{-1, 0, 0}, 0.40f},
  };
  for (const Step& s : steps) {
    assets.input.RawInput = s.input;
    world.StepFrames(1);
    EXPECT_NEAR(assets.track.MainTextureOffset().y, s.y, 1e-5f);
    EXPECT_EQ(assets.track.MainTextureOffset().x, 0.25f);
  }
}

TEST(MovementControllerTest, TheTrackOffsetStaysWithinOneTextureRepeatHoweverLongTheDrive) {
  TestWorld world(0.02f);
  DrivingAssets assets;
  MakeFloor(world);
  Vehicle v = MakeVehicle(world, assets);
  (void)v;
  assets.input.RawInput = {0, 0, 1};
  float last = assets.track.MainTextureOffset().y;
  for (int i = 0; i < 500; ++i) {
    world.StepFrames(1);
    const float y = assets.track.MainTextureOffset().y;
    ASSERT_GE(y, 0.0f);
    ASSERT_LT(y, 1.0f);
    // The same step every frame (0.04 down), seen through the repeat.
    const float step = last - y;
    EXPECT_NEAR(step - std::floor(step + 0.5f), 0.04f, 1e-4f);
    last = y;
  }
}

// ---- creation order against the upgrades ----

// A level whose game manager restores speed level 2: the movement controller's reset to the base
// values must come first, wherever the vehicle is listed.
TEST(MovementControllerTest, TheRestoredSpeedUpgradeIsInForceAfterTheLevelLoads) {
  for (bool vehicleFirst : {false, true}) {
    SCOPED_TRACE(vehicleFirst ? "vehicle listed before the game manager" : "vehicle listed after the game manager");
    RegisterTypes();
    game::Inventory inventory;
    SetField(inventory, "BaseCapacity", 20);
    DrivingAssets assets(6.0f, 0.5f, 4.0f);
    game::UpgradeHandler upgrades;
    SetField(upgrades, "inventory", &inventory);
    SetField(upgrades, "moveSettings", &assets.settings);
    SetField(upgrades, "speedUpgradeValuePerLevel", 1.5f);
    SetField(upgrades, "stearingUpgradeValuePerLevel", 1.25f);
    // After the assets, so it goes first: its teardown save still reads the upgrades.
    TestWorld world(0.02f);
    world.Store().SetInt("Speed", 2);
    // Values left in force by an earlier level.
    assets.settings.SetSpeed(99);
    assets.settings.SetAcceleration(0.9f);
    assets.settings.SetStearing(99);

    MovementController* controller = nullptr;
    world.LoadScene("level", [&](Scene& s) {
      auto makeManager = [&] {
        auto* manager = s.CreateObject("GameManager")->AddComponent<game::GameManager>();
        SetField(*manager, "inventory", &inventory);
        SetField(*manager, "upgrades", &upgrades);
      };
      auto makeVehicle = [&] {
        SceneObject* vehicle = s.CreateObject("Vehicle");
        vehicle->AddComponent<CharacterBody>();
        controller = vehicle->AddComponent<MovementController>();
        SetField(*controller, "input", &assets.input);
        SetField(*controller, "settings", &assets.settings);
      };
      if (vehicleFirst) {
        makeVehicle();
        makeManager();
      } else {
        makeManager();
        makeVehicle();
      }
    });
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(upgrades.SpeedUpgradeLevel(), 2);
    EXPECT_FLOAT_EQ(assets.settings.Speed(), 6.0f * 1.5f * 1.5f);
    EXPECT_FLOAT_EQ(assets.settings.Stearing(), 4.0f * 1.25f * 1.25f);
    EXPECT_FLOAT_EQ(assets.settings.Acceleration(), 0.5f);  // the reset did run
    // And the vehicle drives with it.
    assets.input.RawInput = {0, 0, 1};
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(controller->Move.z, 13.5f * 0.5f);
  }
}

// ---- the designers' side ----

TEST(MovementControllerTest, DesignerFieldsAreNamedAsTheLevelFilesNameThem) {
  RegisterTypes();
  struct Case {
    const char* type;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"MovementController", {"input", "settings"}},
      {"MovementAnimations", {"input"}},
      {"LoaderAnimations", {"input", "material", "trackSpeed"}},
      {"AnimationController", {}},
  };
  for (const Case& c : cases) {
    const TypeInfo* t = TypeRegistry::Get().Find(c.type);
    ASSERT_NE(t, nullptr) << c.type;
    std::vector<std::string> names;
    for (const FieldInfo& f : t->fields) names.push_back(f.name);
    EXPECT_EQ(names, c.fields) << c.type;
  }
  const TypeInfo* base = TypeRegistry::Get().Find("AnimationController");
  EXPECT_FALSE(base->create);  // never placed on its own
  EXPECT_TRUE(TypeRegistry::Get().Find("MovementAnimations")->IsA(*base));
  EXPECT_TRUE(TypeRegistry::Get().Find("LoaderAnimations")->IsA(*base));
  EXPECT_LT(TypeRegistry::Get().Find("MovementController")->executionOrder,
            TypeRegistry::Get().Find("GameManager")->executionOrder);
  // The one designer default: two texture units a second at full input.
  LoaderAnimations tracks;
  EXPECT_EQ(GetField<float>(tracks, "trackSpeed"), 2.0f);
}

TEST(MovementControllerTest, MissingSharedAssetsAreFaultsOfTheFile) {
  TestWorld world;
  RegisterTypes();
  auto faults = [](const Referenceable& o) {
    ValidationReport report;
    const TypeInfo* type = TypeRegistry::Get().TypeOf(o);
    if (type && type->validate) type->validate(o, report);
    std::vector<std::string> out;
    for (const auto& e : report.Entries()) {
      out.push_back(e.field + (e.severity == ValidationReport::Severity::Error ? ": error" : ": warning"));
    }
    return out;
  };
  SceneObject* o = world.Create("Unset");
  o->SetActive(false);
  using List = std::vector<std::string>;
  EXPECT_EQ(faults(*o->AddComponent<MovementController>()), (List{"input: error", "settings: error"}));
  EXPECT_EQ(faults(*o->AddComponent<MovementAnimations>()), (List{"input: error"}));
  EXPECT_EQ(faults(*o->AddComponent<LoaderAnimations>()), (List{"input: error", "material: error"}));
  // Set up in code without them, nothing breaks: the components just stay still.
  o->SetActive(true);
  world.StepFrames(3);
  EXPECT_EQ(o->GetTransform().Position(), Vec3(0.0f));
}

}  // namespace
