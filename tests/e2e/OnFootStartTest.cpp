// The level that starts on foot: the worker, dragged toward the parked loader through the touch
// path, is seated and the loader drives with the worker on board; the Exit button puts the worker
// down at the exit point, walking again while the loader stands. The view follows whoever drives,
// and the parked loader does not answer the stick the worker walks with.
#include <gtest/gtest.h>

#include "app/lib/AllTypes.h"
#include "game/player/DriverSwitch.h"
#include "game/player/DrivingAudio.h"
#include "game/player/MovementController.h"
#include "game/player/VehicleController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/InputDevices.h"
#include "platform/render/Animator.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/Material.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiButton.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;

constexpr const char* kLevel = "level_02";

float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

struct OnFootStartTest : ::testing::Test {
  testing_support::TestWorld tw{1.0f / 60.0f};
  SceneObject* worker = nullptr;
  SceneObject* vehicle = nullptr;
  SceneObject* exitButton = nullptr;
  game::VehicleController* seat = nullptr;

  void SetUp() override {
    app::RegisterAllTypes();
    AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
    AssetDatabase::Get().RegisterScenes(tw.World());
    ASSERT_TRUE(tw.World().LoadSceneNow(kLevel));
    worker = tw.Scene().Find("Worker");
    vehicle = tw.Scene().Find("Vehicle");
    ASSERT_NE(worker, nullptr);
    ASSERT_NE(vehicle, nullptr);
    seat = vehicle->GetComponentInChildren<game::VehicleController>();
    ASSERT_NE(seat, nullptr);
    exitButton = tw.Scene().Find("Hud/Exit");
    ASSERT_NE(exitButton, nullptr);
  }

  game::MovementController& Walking() const { return *worker->GetComponent<game::MovementController>(); }
  game::MovementController& Driving() const { return *vehicle->GetComponent<game::MovementController>(); }
  bool Sitting() const { return worker->GetComponent<Animator>()->GetBool(game::VehicleController::SIT); }

  // What the view follows now, or null.
  const SceneObject* Followed() const {
    const VirtualCamera* live = CameraBrain::Current()->LiveCamera();
    const Transform* t = live ? live->Follow() : nullptr;
    return t ? &t->GetObject() : nullptr;
  }

  // The parked loader's answers to the stick: its tracks' scroll, its "move" flag, its engine.
  struct Answers {
    Vec2 tracks;
    bool moving;
    bool engineDriving;
  };
  Answers LoaderAnswers() const {
    return {AssetDatabase::Get().LoadDataAsset<Material>("MatTrack")->MainTextureOffset(),
            vehicle->GetComponent<Animator>()->GetBool("move"), vehicle->GetComponent<game::DrivingAudio>()->Driving()};
  }
  void ExpectParked(const Answers& before) const {
    const Answers now = LoaderAnswers();
    EXPECT_EQ(now.tracks, before.tracks) << "the tracks scroll";
    EXPECT_FALSE(now.moving) << "the arm lifts";
    EXPECT_FALSE(now.engineDriving) << "the engine revs";
  }
};

TEST_F(OnFootStartTest, TheWorkerWalksInRidesAlongAndTheExitButtonPutsItDown) {
  tw.StepFrames(2);
  EXPECT_TRUE(Walking().IsActiveAndEnabled());
  EXPECT_FALSE(Driving().IsActiveAndEnabled()) << "the loader waits for its driver";
  EXPECT_FALSE(exitButton->ActiveInHierarchy()) << "nobody to get out yet";
  EXPECT_EQ(Followed(), worker) << "the view starts on the worker";
  const Answers parkedAnswers = LoaderAnswers();

  // The loader stands east of the worker: drag right.
  InputDevices& touch = tw.World().GetSystem<InputDevices>();
  touch.TouchBegan(0, Vec2(270, 300));
  tw.StepFrames(1);
  touch.TouchMoved(0, Vec2(370, 300));
  const Vec3 parked = vehicle->GetTransform().Position();
  tw.StepFrames(10);
  ASSERT_EQ(seat->Worker(), nullptr) << "the walk is too short to see the loader stand";
  ExpectParked(parkedAnswers);
  EXPECT_EQ(Followed(), worker);
  int frames = 10;
  while (!seat->Worker() && frames < 60 * 5) {
    tw.StepFrames(1);
    ++frames;
  }
  ASSERT_EQ(seat->Worker(), &Walking()) << "not seated after " << frames << " frames";
  EXPECT_TRUE(Sitting());
  EXPECT_FALSE(Walking().IsActiveAndEnabled());
  EXPECT_TRUE(Driving().IsActiveAndEnabled());
  EXPECT_TRUE(exitButton->ActiveInHierarchy());

  // Still dragging: the loader drives off with the worker on its seat, in view, engine running.
  tw.StepFrames(60);
  EXPECT_EQ(Followed(), vehicle);
  EXPECT_NE(LoaderAnswers().tracks, parkedAnswers.tracks);
  EXPECT_TRUE(LoaderAnswers().moving);
  EXPECT_TRUE(LoaderAnswers().engineDriving);
  const Vec3 driven = vehicle->GetTransform().Position();
  EXPECT_GT(FlatDistance(driven, parked), 1.0f);
  EXPECT_LT(FlatDistance(worker->GetTransform().Position(), driven), 1.0f) << "the worker rides along";
  touch.TouchEnded(0, Vec2(370, 300));
  tw.StepFrames(30);

  // Exit, as a tap on the button calls it.
  exitButton->GetComponent<UiButton>()->OnPointerClick(PointerEvent{});
  tw.StepFrames(1);
  EXPECT_EQ(seat->Worker(), nullptr);
  EXPECT_FALSE(Sitting());
  EXPECT_LT(
      FlatDistance(worker->GetTransform().Position(), tw.Scene().Find("Vehicle/ExitPoint")->GetTransform().Position()),
      0.05f);
  EXPECT_EQ(worker->GetTransform().Parent(), nullptr) << "off the vehicle, it no longer rides along";
  EXPECT_TRUE(Walking().IsActiveAndEnabled());
  EXPECT_FALSE(Driving().IsActiveAndEnabled());
  EXPECT_FALSE(exitButton->ActiveInHierarchy());
  EXPECT_EQ(Followed(), worker) << "the view goes back to the worker";

  // Dragging now walks the worker (north, away from the loader); the loader stands, quiet.
  const Vec3 stood = vehicle->GetTransform().Position(), put = worker->GetTransform().Position();
  const Answers stoodAnswers = LoaderAnswers();
  touch.TouchBegan(0, Vec2(270, 300));
  tw.StepFrames(1);
  touch.TouchMoved(0, Vec2(270, 400));
  tw.StepFrames(60);
  ExpectParked(stoodAnswers);
  touch.TouchEnded(0, Vec2(270, 400));
  EXPECT_GT(FlatDistance(worker->GetTransform().Position(), put), 1.0f);
  EXPECT_LT(FlatDistance(vehicle->GetTransform().Position(), stood), 0.01f);
  EXPECT_EQ(Followed(), worker);

  // Back to the loader, steering at it all the way: it boards again, and the view goes with it.
  touch.TouchBegan(0, Vec2(270, 300));
  frames = 0;
  while (!seat->Worker() && frames < 60 * 5) {
    const Vec3 to = vehicle->GetTransform().Position() - worker->GetTransform().Position();
    touch.TouchMoved(0, Vec2(270, 300) + Vec2(to.x, to.z) / glm::length(Vec2(to.x, to.z)) * 100.0f);
    tw.StepFrames(1);
    ++frames;
  }
  touch.TouchEnded(0, Vec2(270, 300));
  ASSERT_EQ(seat->Worker(), &Walking()) << "not seated again after " << frames << " frames";
  EXPECT_TRUE(Driving().IsActiveAndEnabled());
  EXPECT_TRUE(exitButton->ActiveInHierarchy());
  tw.StepFrames(60);
  EXPECT_EQ(Followed(), vehicle);
}

TEST_F(OnFootStartTest, ExitWhileNobodySitsChangesNothing) {
  tw.StepFrames(2);
  const Vec3 standing = worker->GetTransform().Position();
  exitButton->GetComponent<UiButton>()->OnPointerClick(PointerEvent{});
  tw.StepFrames(1);
  EXPECT_LT(FlatDistance(worker->GetTransform().Position(), standing), 1e-4f);
  EXPECT_TRUE(Walking().IsActiveAndEnabled());
  EXPECT_FALSE(Driving().IsActiveAndEnabled());
  EXPECT_EQ(vehicle->GetComponentInChildren<game::DriverSwitch>()->Driver(), nullptr);
}

}  // namespace
