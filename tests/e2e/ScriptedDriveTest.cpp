// A vehicle in a small scene driven by an input script through the real input path: the same
// script twice must give the same positions, and a warmed-up frame of busy play allocates nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/lib/AllTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputDevices.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/physics/CharacterBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"
#include "support/TestWorld.h"
#include "support/alloc/CountingAllocator.h"

namespace {

using namespace platform;

// A floor, a wall to the right and the vehicle with its driving components and player input.
constexpr const char* kScene = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [60, 1, 60]}}]},
  {"name": "Wall", "position": [6, 1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 60]}}]},
  {"name": "Vehicle", "position": [0, 1.1, 0], "components": [
    {"type": "CharacterBody", "fields": {"radius": 0.5, "height": 2}},
    {"type": "MovementController", "fields": {"input": {"asset": "InputHandler"}, "settings": {"asset": "MovementSettings"}}},
    {"type": "AudioSource", "fields": {"loop": true}}]},
  {"name": "Input", "components": [{"type": "PlayerInput", "fields": {"actions": [
    {"action": "Movement", "handler": [{"target": {"asset": "InputHandler"}, "operation": "OnMovement"}]},
    {"action": "TouchMovement", "handler": [{"target": {"asset": "InputHandler"}, "operation": "OnTouchMovement"}]}]}}]}
]})";

// Drag up (forward, +z) for a second, then right into the wall, then let go.
constexpr const char* kScript = R"(
at frame 2 touch began 270 300
at frame 3 touch moved 270 400
at frame 60 touch moved 370 300
at frame 150 touch ended 370 300
)";

struct ScriptedDriveTest : ::testing::Test {
  void SetUp() override {
    app::RegisterAllTypes();
    AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
  }
};

// Builds a new world on each call, so a second drive inherits no scene state from the first.
// Element i of the result is the vehicle's position after i + 1 steps.
std::vector<Vec3> Drive(int frames) {
  testing_support::TestWorld tw(1.0f / 60.0f);
  tw.World().Scenes().Register(
      "drive", [&](Scene& s, std::string& e) { return AssetDatabase::Get().BuildScene(s, kScene, "drive.json", e); });
  // EXPECT is used here because ASSERT returns without a value, which does not compile in a
  // function that returns a path.
  EXPECT_TRUE(tw.World().LoadSceneNow("drive"));
  std::vector<std::string> errors;
  auto script = InputScript::Parse(kScript, "drive.txt", errors);
  EXPECT_TRUE(script.has_value());
  InputScriptPlayer player(std::move(*script));
  player.Start(tw.World().GetSystem<InputDevices>());
  SceneObject* vehicle = tw.Scene().Find("Vehicle");
  std::vector<Vec3> path;
  for (int i = 0; i < frames; ++i) {
    tw.StepFrames(1);
    path.push_back(vehicle->GetTransform().Position());
  }
  player.Stop();
  return path;
}

// The script's last event is at frame 150, so 200 frames also cover the time after the finger
// lifts.
TEST_F(ScriptedDriveTest, TheSameScriptDrivesTheSamePathAndTheWallHolds) {
  const std::vector<Vec3> a = Drive(200);
  const std::vector<Vec3> b = Drive(200);
  ASSERT_EQ(a.size(), b.size());
  // The comparison is exact, with no tolerance, and ASSERT stops at the first frame where the
  // paths part, which is the one worth looking at.
  for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "frame " << i;
  EXPECT_GT(a[58].z, 2.0f) << "dragging up drives forward (+z)";
  float maxX = -1e9f;
  for (const Vec3& p : a) maxX = std::max(maxX, p.x);
  EXPECT_GT(maxX, 3.0f) << "dragging right turns and drives right";
  // The wall's centre is at x = 6 and it is 1 thick, so its near face is at 5.5; with 0.05 of
  // slack the limit is 5.55. The value tested is the body's centre, and its radius is not part of
  // the limit.
  EXPECT_LT(maxX, 6.0f - 0.5f + 0.05f) << "the wall stops the body";
  // The height is compared with that after 11 steps, not with the start, because the body is
  // placed at y = 1.1 and may first settle onto the floor.
  EXPECT_NEAR(a.back().y, a[10].y, 0.05f) << "the body stays on the floor";
}

TEST_F(ScriptedDriveTest, AWarmFrameOfTweensDrivingAndSoundAllocatesNothing) {
  testing_support::TestWorld tw(1.0f / 60.0f);
  tw.World().Scenes().Register(
      "drive", [&](Scene& s, std::string& e) { return AssetDatabase::Get().BuildScene(s, kScene, "drive.json", e); });
  ASSERT_TRUE(tw.World().LoadSceneNow("drive"));
  // Set before the first tween is made, and above the 200 created below, so that the tween count
  // stays within the requested capacity.
  Tween::SetCapacity(500, 50);
  for (int i = 0; i < 200; ++i) {
    SceneObject* o = tw.Create("Mover" + std::to_string(i));
    // Endless loops keep all 200 tweens alive through the measurement. One leg takes 0.5 s, or 30
    // frames, so the 60 measured frames also take in the turns at the ends, not just plain
    // movement.
    Tween::Move(o->GetTransform(), Vec3(static_cast<float>(i % 7), 1, 2), 0.5f).SetLoops(-1, LoopType::Yoyo);
  }
  std::string error;  // the engine loop, as the vehicle plays it
  std::unique_ptr<AudioClip> clip = AudioClip::LoadWav(std::string(DIG_ASSETS_DIR) + "/audio/engine_drive.wav", error);
  ASSERT_NE(clip, nullptr) << error;
  auto* source = tw.Scene().Find("Vehicle")->GetComponent<AudioSource>();
  // The source gets a plain pointer while the clip stays owned by this test. The clip is destroyed
  // before the world that holds the source, hence the Stop at the end.
  source->SetClip(clip.get());
  source->Play();
  InputDevices& devices = tw.World().GetSystem<InputDevices>();
  devices.TouchBegan(0, Vec2(270, 300));
  tw.StepFrames(2);
  // The finger is never lifted, so the vehicle is still being steered, mostly forward, during the
  // measured frames.
  devices.TouchMoved(0, Vec2(300, 400));
  tw.StepFrames(120);  // warm-up: pools, lists and caches reach their working size
  testing_support::AllocationScope allocations;
  tw.StepFrames(60);
  // The count is read into a local before any check runs, so allocations made by the test macros
  // cannot add to it.
  const std::size_t allocated = allocations.Count();
  EXPECT_EQ(allocated, 0u);
  // An idle scene could also allocate nothing, so these two checks confirm that the sound was
  // still playing and the vehicle had really driven.
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_GT(tw.Scene().Find("Vehicle")->GetTransform().Position().z, 1.0f);
  source->Stop();
}

}  // namespace
