/*
 * Checks the pool show at the end of a level: what is hidden beforehand, what switches when it
 * starts, what waits for the delay and how its camera turns. The fixture's Load builds a small
 * scene, fills the component's fields by name and hands back pointers to the objects, which the
 * tests then watch while stepping frames of 0.02 s. A frame is stepped before the show is started,
 * so that the component has run its own setup. A separate test runs the registered validation on a
 * component directly, without starting a show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "game/core/LevelEndPool.h"
#include "platform/assets/ValidationReport.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/VirtualCamera.h"
#include "support/TestWorld.h"

using game::LevelEndPool;
using platform::Ref;
using platform::SceneObject;
using testing_support::TestWorld;

namespace {

using Objects = std::vector<Ref<SceneObject>>;

// A pool show: the pool and its camera, a prop switched off at the start and one switched on
// after the delay.
struct Show {
  LevelEndPool* pool = nullptr;
  SceneObject* poolObject = nullptr;
  SceneObject* camera = nullptr;
  SceneObject* fence = nullptr;  // on until the show starts
  SceneObject* ducks = nullptr;  // off until poolDelay after the start
};

struct LevelEndPoolTest : ::testing::Test {
  void SetUp() override {
    game::RegisterCoreTypes();
    platform::RegisterRenderTypes();
  }

  // `arrays` fills objectsToDisable and objectsToEnable; the default names the two props.
  Show Load(
      float poolDelay = 2,
      std::function<void(Show&, Objects&, Objects&)> arrays = [](Show& s, Objects& off, Objects& on) {
        off = {Ref<SceneObject>(s.fence)};
        on = {Ref<SceneObject>(s.ducks)};
      }) {
    // Filled in by reference inside the scene callback, so the pointers are set by the time Load
    // returns. They belong to the loaded scene and are not owned here.
    Show show;
    world.LoadScene("level_01", [&](platform::Scene& s) {
      show.poolObject = s.CreateObject("Pool");
      show.camera = s.CreateObject("PoolCamera");
      auto* camera = show.camera->AddComponent<platform::VirtualCamera>();
      show.fence = s.CreateObject("Fence");
      show.ducks = s.CreateObject("Ducks");
      // Only the ducks are switched off here. The pool and its camera are left on, so finding them
      // hidden later proves that the component hid them.
      show.ducks->SetActive(false);
      show.pool = s.CreateObject("PoolShow")->AddComponent<LevelEndPool>();
      core_test::SetField(*show.pool, "cameraController", Ref<platform::VirtualCamera>(camera));
      core_test::SetField(*show.pool, "pool", Ref<SceneObject>(show.poolObject));
      core_test::SetField(*show.pool, "poolDelay", poolDelay);
      Objects off, on;
      // Called after the props exist, because the default function reads their pointers from the
      // show. A function that does nothing leaves both lists empty.
      arrays(show, off, on);
      core_test::SetField(*show.pool, "objectsToDisable", off);
      core_test::SetField(*show.pool, "objectsToEnable", on);
    });
    return show;
  }

  TestWorld world{0.02f};
};

TEST_F(LevelEndPoolTest, PoolAndCameraAreHiddenUntilTheShow) {
  Show s = Load();
  world.StepFrames(5);
  EXPECT_FALSE(s.poolObject->ActiveSelf());
  EXPECT_FALSE(s.camera->ActiveSelf());
  EXPECT_TRUE(s.fence->ActiveSelf());
}

// Started through its registered operation, as the scene's wiring starts it.
TEST_F(LevelEndPoolTest, StartPoolSwitchesOffAtOnceAndOnOnlyAfterTheDelay) {
  Show s = Load(2);
  world.StepFrames(1);
  // Looked up by name, so renaming or no longer registering the operation fails here even if the
  // method itself still works.
  const platform::OperationInfo* start = platform::TypeRegistry::Get().Of<LevelEndPool>()->FindOperation("StartPool");
  ASSERT_NE(start, nullptr);
  start->invoke(s.pool, nullptr);

  EXPECT_FALSE(s.fence->ActiveSelf()) << "objectsToDisable go off at once";
  EXPECT_TRUE(s.poolObject->ActiveSelf());
  EXPECT_TRUE(s.camera->ActiveSelf());
  EXPECT_FALSE(s.ducks->ActiveSelf());
  world.StepFrames(99);  // 1.98 s
  EXPECT_FALSE(s.ducks->ActiveSelf()) << "objectsToEnable wait for poolDelay";
  // 101 frames make 2.02 s, just past the delay of 2 s. The check at 1.98 s and this one leave a
  // frame of slack on each side for float rounding.
  world.StepFrames(2);
  EXPECT_TRUE(s.ducks->ActiveSelf());
}

TEST_F(LevelEndPoolTest, UnsetEmptyAndHoleyArraysAreSkipped) {
  struct Case {
    const char* name;
    std::function<void(Show&, Objects&, Objects&)> arrays;
  };
  const std::vector<Case> cases = {
      {"unset", [](Show&, Objects&, Objects&) {}},
      {"empty", [](Show&, Objects& off, Objects& on) { off.clear(), on.clear(); }},
      {"empty slots", [](Show&, Objects& off, Objects& on) { off = {Ref<SceneObject>()}, on = {Ref<SceneObject>()}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show s = Load(0.5f, c.arrays);
    world.StepFrames(1);
    s.pool->StartPool();
    // 30 frames are 0.6 s, past the 0.5 s delay, so the delayed step has also met the empty list
    // or empty slot before the checks. The props keep their starting state while the pool and
    // camera still come on.
    world.StepFrames(30);
    EXPECT_TRUE(s.poolObject->ActiveSelf());
    EXPECT_TRUE(s.camera->ActiveSelf());
    EXPECT_TRUE(s.fence->ActiveSelf());
    EXPECT_FALSE(s.ducks->ActiveSelf());
  }
}

TEST_F(LevelEndPoolTest, TheCameraCirclesAtThirtyDegreesPerSecond) {
  Show s = Load();
  world.StepFrames(1);
  s.pool->StartPool();
  // 0.6 degrees a frame: a quarter turn in 150 frames, the whole turn in 600.
  world.StepFrames(150);
  const platform::Vec3 f = s.camera->GetTransform().Forward();
  // The absolute value accepts a turn in either direction. After 90 degrees the view lies along
  // the x axis and z is near 0; the tolerance of 0.02 on z allows one frame of error, as 0.6
  // degrees is about 0.0105.
  EXPECT_NEAR(std::abs(f.x), 1.0f, 1e-3f);
  EXPECT_NEAR(f.z, 0.0f, 0.02f);
}

TEST(LevelEndPoolValidationTest, SwitchingOffTheShowItselfIsRefused) {
  game::RegisterCoreTypes();
  TestWorld world;
  SceneObject* root = world.Create("Garden");
  SceneObject* showObject = world.Create("PoolShow", &root->GetTransform());
  auto* pool = showObject->AddComponent<LevelEndPool>();
  struct Case {
    const char* name;
    SceneObject* off;
    bool error;
  };
  // The parent case shows that the validation has to look up the hierarchy and not just compare
  // with the component's own object. The fence is unrelated to the show, so listing it is
  // accepted.
  for (const Case& c : {Case{"itself", showObject, true}, Case{"its parent", root, true},
                        Case{"something else", world.Create("Fence"), false}}) {
    SCOPED_TRACE(c.name);
    core_test::SetField(*pool, "objectsToDisable", Objects{Ref<SceneObject>(c.off)});
    // A new report for each case, so an error from an earlier one cannot carry over. The list set
    // above is replaced as a whole for the same reason.
    platform::ValidationReport report;
    platform::TypeRegistry::Get().Of<LevelEndPool>()->validate(*pool, report);
    EXPECT_EQ(report.HasErrors(), c.error);
  }
}

}  // namespace
