// Boarding the vehicle: a worker walking into the boarding volume is seated on the seat in the
// seated pose; ExitVehicle puts it down at the exit point, still under the seat.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/player/MovementController.h"
#include "game/player/PlayerTypes.h"
#include "game/player/VehicleController.h"
#include "platform/assets/ValidationReport.h"
#include "platform/math/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Animator.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

using namespace platform;
using game::MovementController;
using game::VehicleController;
using testing_support::TestWorld;

namespace {

using testing_support::SetField;

void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

const Vec3 kVehicleAt{10, 0, 0};
const Vec3 kAway{-10, 0, 0};

// Something that walks about, moved by code: tagged as asked, with a movement controller or not,
// and its model below it carrying the animator.
struct Walker {
  SceneObject* root = nullptr;
  MovementController* controller = nullptr;
  Animator* animator = nullptr;
  Transform& T() const { return root->GetTransform(); }
  bool Sitting() const { return animator->GetBool(VehicleController::SIT); }
};

// The vehicle standing turned a quarter about y, its boarding volume around it, the seat up and
// forward and turned on it, the exit point beside it, outside the volume.
struct VehicleControllerTest : ::testing::Test {
  TestWorld world{0.02f};
  SceneObject* vehicle = nullptr;
  SceneObject* seat = nullptr;
  SceneObject* exit = nullptr;
  VehicleController* boarding = nullptr;
  MovementController* driving = nullptr;

  VehicleControllerTest() {
    platform::RegisterRenderTypes();
    RegisterPhysicsTypes();
    game::RegisterPlayerTypes();
    vehicle = world.Create("Vehicle");
    vehicle->GetTransform().SetPosition(kVehicleAt);
    vehicle->GetTransform().SetRotation(math::Euler({0, 90, 0}));
    vehicle->SetActive(false);
    vehicle->AddComponent<KinematicBody>();
    auto* volume = vehicle->AddComponent<BoxCollider>();
    volume->SetSize({3, 3, 3});
    volume->SetIsTrigger(true);
    driving = vehicle->AddComponent<MovementController>();
    boarding = vehicle->AddComponent<VehicleController>();
    seat = world.Create("Seat", &vehicle->GetTransform());
    seat->GetTransform().SetLocalPosition({0, 1.2f, 0.5f});
    seat->GetTransform().SetLocalEulerAngles({10, 0, 0});
    exit = world.Create("Exit", &vehicle->GetTransform());
    exit->GetTransform().SetLocalPosition({4, 0, 0});
    SetField(*boarding, "sittingPlace", Ref<Transform>(&seat->GetTransform()));
    SetField(*boarding, "exitPosition", Ref<Transform>(&exit->GetTransform()));
    vehicle->SetActive(true);
    world.StepFrames(1);
  }

  Walker MakeWalker(const char* name, std::string_view tag, bool withController) {
    Walker w;
    w.root = world.Create(name);
    w.root->SetTag(tag);
    w.root->GetTransform().SetPosition(kAway);
    w.root->GetTransform().SetRotation(math::Euler({0, 30, 0}));
    w.root->AddComponent<KinematicBody>();
    w.root->AddComponent<BoxCollider>()->SetSize({0.5f, 1.8f, 0.5f});
    if (withController) w.controller = w.root->AddComponent<MovementController>();
    // An inactive prop with its own animator comes first and is passed over.
    SceneObject* prop = world.Create("Prop", &w.T());
    prop->AddComponent<Animator>();
    prop->SetActive(false);
    SceneObject* model = world.Create("Model", &w.T());
    w.animator = model->AddComponent<Animator>();
    world.StepFrames(1);
    return w;
  }

  // The walker steps into the boarding volume; the overlap is found at the next physics step.
  void WalkIn(Walker& w) {
    w.T().SetPosition(vehicle->GetTransform().Position() + Vec3(0.5f, 0, 0));
    world.StepFrames(1);
  }

  void ExpectSeated(const Walker& w) {
    EXPECT_EQ(boarding->Worker(), w.controller);
    EXPECT_EQ(w.T().Parent(), &seat->GetTransform());
    EXPECT_EQ(w.T().LocalPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(w.T().LocalRotation(), Quat(1, 0, 0, 0));
    ExpectNear(w.T().Position(), seat->GetTransform().Position());
    EXPECT_TRUE(w.Sitting());
  }
};

TEST_F(VehicleControllerTest, OnlyAPlayerWithAMovementControllerBoards) {
  struct Case {
    const char* tag;
    bool withController;
    bool boards;
  };
  const Case cases[] = {
      {"Player", true, true},  {"Player", false, false},  // the money collector is tagged so too
      {"Loader", true, false}, {"Untagged", true, false}, {"player", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tag << (c.withController ? " with" : " without") << " a controller");
    Walker w = MakeWalker("Walker", c.tag, c.withController);
    WalkIn(w);
    if (c.boards) {
      ExpectSeated(w);
    } else {
      EXPECT_EQ(boarding->Worker(), nullptr);
      EXPECT_EQ(w.T().Parent(), nullptr);
      ExpectNear(w.T().Position(), kVehicleAt + Vec3(0.5f, 0, 0));
      EXPECT_FALSE(w.Sitting());
    }
    boarding->ExitVehicle();
    world.World().Destroy(w.root);
    world.StepFrames(1);
  }
}

TEST_F(VehicleControllerTest, ExitPutsTheWorkerDownAtTheExitPointStillUnderTheSeat) {
  // With nobody seated, exit does nothing.
  boarding->ExitVehicle();
  EXPECT_EQ(boarding->Worker(), nullptr);

  Walker w = MakeWalker("Worker", "Player", true);
  WalkIn(w);
  ExpectSeated(w);

  boarding->ExitVehicle();
  EXPECT_EQ(boarding->Worker(), nullptr);
  ExpectNear(w.T().Position(), exit->GetTransform().Position());
  EXPECT_FALSE(w.Sitting());
  EXPECT_EQ(w.T().Parent(), &seat->GetTransform());
  const Quat turnedOut = w.T().Rotation();
  world.StepFrames(2);  // the worker stands outside the volume now

  // It goes where the vehicle goes, and a second exit does not put it back at the exit point.
  const Vec3 before = w.T().Position();
  vehicle->GetTransform().SetPosition(kVehicleAt + Vec3(0, 0, 6));
  world.StepFrames(1);
  ExpectNear(w.T().Position(), before + Vec3(0, 0, 6));
  w.T().SetPosition(kAway);
  boarding->ExitVehicle();
  ExpectNear(w.T().Position(), kAway);
  EXPECT_FALSE(w.Sitting());
  EXPECT_EQ(w.T().Rotation(), turnedOut);

  // Walking back in seats it again.
  WalkIn(w);
  ExpectSeated(w);
}

TEST_F(VehicleControllerTest, ANewWorkerTakesTheSeatAndOthersLeaveItAlone) {
  Walker first = MakeWalker("First", "Player", true);
  WalkIn(first);
  ExpectSeated(first);

  // A tagged object without a controller coming in (the money collector) leaves the worker seated
  // and within reach of exit.
  Walker collector = MakeWalker("MoneyCollector", "Player", false);
  WalkIn(collector);
  EXPECT_EQ(boarding->Worker(), first.controller);
  EXPECT_EQ(collector.T().Parent(), nullptr);

  // Another worker replaces the first, who stays where it sat.
  Walker second = MakeWalker("Second", "Player", true);
  WalkIn(second);
  ExpectSeated(second);
  EXPECT_EQ(first.T().Parent(), &seat->GetTransform());
  EXPECT_TRUE(first.Sitting());

  boarding->ExitVehicle();
  ExpectNear(second.T().Position(), exit->GetTransform().Position());
  EXPECT_FALSE(second.Sitting());
  EXPECT_TRUE(first.Sitting());
  EXPECT_EQ(first.T().LocalPosition(), Vec3(0, 0, 0));
}

TEST_F(VehicleControllerTest, NoMovementControllerIsSwitched) {
  Walker w = MakeWalker("Worker", "Player", true);
  for (bool workerOn : {true, false}) {
    SCOPED_TRACE(workerOn ? "worker's controller on" : "worker's controller off");
    w.controller->SetEnabled(workerOn);
    w.T().SetParent(nullptr);
    w.T().SetPosition(kAway);
    world.StepFrames(1);
    WalkIn(w);
    ExpectSeated(w);
    EXPECT_EQ(w.controller->Enabled(), workerOn);
    EXPECT_TRUE(driving->Enabled());
    boarding->ExitVehicle();
    EXPECT_EQ(w.controller->Enabled(), workerOn);
    EXPECT_TRUE(driving->Enabled());
  }
}

TEST_F(VehicleControllerTest, TheSeatNeverTakesWhatHoldsIt) {
  // A tagged carrier with a controller of its own, which holds the seat, comes into the volume:
  // the seat cannot take an object it sits inside, and the carrier is not moved.
  SceneObject* cab = world.Create("Cab");
  cab->SetActive(false);
  cab->SetTag(VehicleController::PLAYER);
  cab->GetTransform().SetPosition(kVehicleAt + Vec3(0, 0.5f, 0));
  cab->AddComponent<KinematicBody>();
  cab->AddComponent<BoxCollider>();
  cab->AddComponent<MovementController>();
  seat->GetTransform().SetParent(&cab->GetTransform());
  const Vec3 seatAt = seat->GetTransform().Position();
  cab->SetActive(true);
  world.StepFrames(2);
  EXPECT_EQ(boarding->Worker(), nullptr);
  EXPECT_EQ(cab->GetTransform().Parent(), nullptr);
  ExpectNear(cab->GetTransform().Position(), kVehicleAt + Vec3(0, 0.5f, 0));
  ExpectNear(seat->GetTransform().Position(), seatAt);

  // A worker still boards.
  Walker w = MakeWalker("Worker", "Player", true);
  WalkIn(w);
  ExpectSeated(w);
}

TEST_F(VehicleControllerTest, AWorkerThatIsGoneCannotBePutDown) {
  Walker w = MakeWalker("Worker", "Player", true);
  WalkIn(w);
  ExpectSeated(w);
  world.World().Destroy(w.root);
  world.StepFrames(1);
  EXPECT_EQ(boarding->Worker(), nullptr);
  boarding->ExitVehicle();
  world.StepFrames(1);
}

TEST_F(VehicleControllerTest, DesignerFieldsTheWiredExitAndTheirChecks) {
  EXPECT_EQ(VehicleController::SIT, "sit");
  EXPECT_EQ(VehicleController::PLAYER, "Player");
  const TypeInfo* t = TypeRegistry::Get().Find("VehicleController");
  ASSERT_NE(t, nullptr);
  std::vector<std::string> names;
  for (const FieldInfo& f : t->fields) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"sittingPlace", "exitPosition"}));

  // ExitVehicle is wired by name in the level.
  const OperationInfo* exitOp = nullptr;
  for (const OperationInfo& op : t->operations) {
    if (op.name == "ExitVehicle") exitOp = &op;
  }
  ASSERT_NE(exitOp, nullptr);
  Walker w = MakeWalker("Worker", "Player", true);
  WalkIn(w);
  ASSERT_TRUE(w.Sitting());
  exitOp->invoke(boarding, nullptr);
  EXPECT_FALSE(w.Sitting());
  ExpectNear(w.T().Position(), exit->GetTransform().Position());

  SceneObject* o = world.Create("Unset");
  o->SetActive(false);
  auto* unset = o->AddComponent<VehicleController>();
  ValidationReport report;
  t->validate(*unset, report);
  std::vector<std::string> errors;
  for (const auto& e : report.Entries()) {
    if (e.severity == ValidationReport::Severity::Error) errors.push_back(e.field);
  }
  EXPECT_EQ(errors, (std::vector<std::string>{"sittingPlace", "exitPosition"}));
  report.Clear();
  t->validate(*boarding, report);
  EXPECT_TRUE(report.Entries().empty());
}

}  // namespace
