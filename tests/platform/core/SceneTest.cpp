/*
 * Checks the rotation and view helpers, the transform hierarchy with its list of roots, component
 * lookups, references to destroyed components, and tasks that wait across frames. The scene and
 * task tests each build their own TestWorld, create objects in it and move time on by calling
 * StepFrames. Destroying something shows in references at once, while the freeing comes with the
 * following frame, so several tests look both before and after a step. Small components defined
 * between the tests record ids or step numbers, which makes the order of lookups and of task
 * resumption visible.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tasks/FrameTask.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Rotations computed in floats rarely land exactly on 0 or 1, so each axis may differ by 1e-4.
void ExpectVec(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(MathTest, EulerAppliesZThenXThenY) {
  // 90 degrees about y turns forward (+z) to +x.
  ExpectVec(math::Euler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
  // 90 about x turns forward down to -y (y up, left-handed rotation sense of the game's world).
  ExpectVec(math::Euler({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});
  // Order: z first, then x, then y. Rotating +x by z=90 gives +y; x=90 turns +y to +z; y=90 turns +z to +x.
  ExpectVec(math::Euler({90, 90, 90}) * Vec3(1, 0, 0), {1, 0, 0});
  // The round trip gives back the same three angles because x, the middle rotation, stays away
  // from 90 degrees; there y and z turn about the same axis and many pairs would fit.
  const Vec3 e = math::EulerAngles(math::Euler({30, 45, 60}));
  ExpectVec(e, {30, 45, 60});
}

TEST(MathTest, LookRotationPointsForwardAlongDirection) {
  ExpectVec(math::LookRotation({1, 0, 0}) * Vec3(0, 0, 1), {1, 0, 0});
  ExpectVec(math::LookRotation({1, 0, 0}) * Vec3(0, 1, 0), {0, 1, 0});
  // Facing -z is a half turn about y, so the right-hand side swings from +x to -x.
  ExpectVec(math::LookRotation({0, 0, -1}) * Vec3(1, 0, 0), {-1, 0, 0});
  ExpectVec(math::LookRotation({0, 1, 0}) * Vec3(0, 0, 1), {0, 1, 0});  // straight up: still forward
  // The view keeps +x on the right of the screen: a point to the camera's right has view x > 0.
  const Mat4 view = math::LookAtView({0, 0, -10}, math::Identity());
  // The camera sits at z = -10 and looks along +z, so this point is ten units ahead and one to the
  // right.
  EXPECT_GT((view * Vec4(1, 0, 0, 1)).x, 0.0f);
  // The cutoff is pinned from both sides: 0.000009 still counts as zero, 0.00001 no longer does.
  EXPECT_TRUE(math::IsZero(Vec3(0.000009f, 0, 0)));
  EXPECT_FALSE(math::IsZero(Vec3(0.00001f, 0, 0)));
}

TEST(TransformTest, ParentingKeepsWorldPoseOrLocalPose) {
  TestWorld tw;
  SceneObject* parent = tw.Create("P");
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->GetTransform().SetRotation(math::Euler({0, 90, 0}));
  parent->GetTransform().SetLocalScale({2, 2, 2});
  SceneObject* child = tw.Create("C");
  child->GetTransform().SetPosition({10, 0, 2});
  child->GetTransform().SetParent(&parent->GetTransform(), true);
  ExpectVec(child->GetTransform().Position(), {10, 0, 2});
  // The child is (0, 0, 2) away from the parent in the world. Undoing the 90 degree turn about y
  // gives (-2, 0, 0), and dividing by the scale of 2 gives (-1, 0, 0).
  ExpectVec(child->GetTransform().LocalPosition(), {-1, 0, 0});
  parent->GetTransform().SetPosition({0, 0, 0});
  ExpectVec(child->GetTransform().Position(), {0, 0, 2});
  SceneObject* other = tw.Create("O");
  other->GetTransform().SetLocalPosition({1, 0, 0});
  other->GetTransform().SetParent(&parent->GetTransform(), false);
  // With false the local position (1, 0, 0) is kept and the world position changes: scaled to (2,
  // 0, 0), then turned about y to (0, 0, -2).
  ExpectVec(other->GetTransform().Position(), {0, 0, -2});
  // A parent inside the own subtree is refused.
  EXPECT_FALSE(parent->GetTransform().SetParent(&child->GetTransform()));
  EXPECT_EQ(tw.Scene().Find("P/C"), child);
}

// The scene's roots in order, by name.
std::string RootNames(const Scene& scene) {
  // Names are joined without a separator, so the result is readable only while each root has a
  // one-letter name.
  std::string names;
  for (const SceneObject* r : scene.Roots()) names += r->Name();
  return names;
}

TEST(SceneTest, RootsFollowEveryMoveInAndOutOfTheHierarchyInOrder) {
  TestWorld tw;
  SceneObject* a = tw.Create("A");
  SceneObject* b = tw.Create("B");
  SceneObject* c = tw.Create("C", &a->GetTransform());
  Transform* none = nullptr;
  // The rows build on each other: each starts from the hierarchy the row before left behind. An
  // object that becomes a root goes to the end of the list, and one that is a root already keeps
  // its place.
  const struct {
    const char* step;
    SceneObject* object;
    Transform* parent;
    const char* roots;
  } steps[] = {
      {"made", nullptr, nullptr, "AB"},
      {"C leaves A", c, none, "ABC"},
      {"C leaves nothing again", c, none, "ABC"},
      {"C goes under B", c, &b->GetTransform(), "AB"},
      {"B with C goes under A", b, &a->GetTransform(), "A"},
      {"B comes back last", b, none, "AB"},
      {"B refuses its own child as parent", b, &c->GetTransform(), "AB"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    // The first row has no object and only checks the starting order.
    if (s.object) s.object->GetTransform().SetParent(s.parent);
    EXPECT_EQ(RootNames(tw.Scene()), s.roots);
  }
  EXPECT_EQ(tw.Scene().Find("B/C"), c);
  EXPECT_EQ(b->GetTransform().SiblingIndex(), 1u);
  // The copy of a root becomes a root itself, placed after the last one.
  SceneObject* copy = tw.World().Instantiate(*b);
  EXPECT_EQ(RootNames(tw.Scene()), "ABB");
  EXPECT_EQ(copy->GetTransform().SiblingIndex(), 2u);
  tw.World().Destroy(a);
  tw.StepFrames(1);
  EXPECT_EQ(RootNames(tw.Scene()), "BB");
  copy->GetTransform().SetParent(&b->GetTransform());
  EXPECT_EQ(RootNames(tw.Scene()), "B");
}

struct Marker : Component {
  int id = 0;
};

TEST(SceneTest, LookupsInHierarchyOrderSkipInactiveDescendants) {
  TestWorld tw;
  SceneObject* root = tw.Create("R");
  SceneObject* a = tw.Create("A", &root->GetTransform());
  SceneObject* a1 = tw.Create("A1", &a->GetTransform());
  SceneObject* b = tw.Create("B", &root->GetTransform());
  // The lower id sits deeper, on a grandchild. A breadth-first search would reach B first and
  // return 2.
  a1->AddComponent<Marker>()->id = 1;
  b->AddComponent<Marker>()->id = 2;
  EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 1);  // depth first, pre-order
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 2);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true)->id, 1);
  std::vector<Marker*> all;
  root->GetComponentsInChildren(all, true);
  ASSERT_EQ(all.size(), 2u);
  // Switching A off leaves A1's own flag alone; only the state worked out through its parents
  // changes.
  EXPECT_FALSE(a1->ActiveInHierarchy());
  EXPECT_TRUE(a1->ActiveSelf());
  // The search upwards begins at the object itself, so A1 finds its own marker.
  EXPECT_EQ(a1->GetComponentInParent<Marker>()->id, 1);
}

TEST(SceneTest, RefTestsFalseFromTheMomentOfDestroyAndSurvivesTheFree) {
  TestWorld tw;
  SceneObject* o = tw.Create("O");
  Marker* m = o->AddComponent<Marker>();
  Ref<Marker> rm(m);
  Ref<Transform> rt(o->GetTransform());
  Ref<Marker> copy = rm;
  EXPECT_TRUE(rm && rt && copy);
  tw.World().Destroy(m);
  // No frame has passed yet, but the reference and its earlier copy both test false already.
  EXPECT_FALSE(rm);
  EXPECT_FALSE(copy);
  EXPECT_TRUE(rt);
  EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
  tw.StepFrames(1);
  EXPECT_EQ(rm.Get(), nullptr);
  // The object still has its transform, so this list holds only the added components.
  EXPECT_TRUE(o->Components().empty());
}

struct Tasker : Component {
  EndOfFrame endOfFrame;
  std::vector<int> steps;
  FrameTask Run() {
    steps.push_back(1);
    co_await endOfFrame;
    steps.push_back(2);
    co_await NextFrame{};
    steps.push_back(3);
    co_await NextFrame{};
    steps.push_back(4);
  }
};

TEST(TaskTest, EndOfFrameAndStopAllTasks) {
  TestWorld tw;
  auto* t = tw.Create("T")->AddComponent<Tasker>();
  t->StartTask(t->Run());
  // StartTask runs the body up to its first wait at once, before any frame is stepped.
  EXPECT_EQ(t->steps, (std::vector<int>{1}));
  tw.StepFrames(1);  // end of this frame
  EXPECT_EQ(t->steps, (std::vector<int>{1, 2}));
  tw.StepFrames(1);
  EXPECT_EQ(t->steps, (std::vector<int>{1, 2, 3}));
  t->StopAllTasks();
  // Step 4 was due in the very next frame, so three frames without it show that the task was
  // really stopped.
  tw.StepFrames(3);
  EXPECT_EQ(t->steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(tw.World().Tasks().Count(), 0u);
}

// A step made before this frame's end waits for the end of the next frame, not this one: one step
// per frame wherever in the frame the task runs.
struct StepsFromFrame : Component {
  EndOfFrame endOfFrame;
  std::vector<std::int64_t> steps;
  bool started = false;
  FrameTask Steps() {
    for (int i = 0; i < 3; ++i) {
      // Started during frame 1 it notes 1, passes over that frame's end, and resumes at the ends
      // of frames 2 and 3.
      steps.push_back(Time::FrameCount());
      co_await endOfFrame.AfterThisFrame();
    }
  }
  void OnFrame() override {
    if (!started) StartTask(Steps());  // before this frame's end
    started = true;
  }
};

TEST(TaskTest, EndOfALaterFrameSkipsTheFrameItIsAskedIn) {
  TestWorld tw;
  auto* t = tw.Create("T")->AddComponent<StepsFromFrame>();
  tw.StepFrames(5);
  EXPECT_EQ(t->steps, (std::vector<std::int64_t>{1, 2, 3})) << "a plain end-of-frame wait would give 1, 1, 2";
}

TEST(TaskTest, TimedWaitsCountScaledTimeAndTasksEndWithTheirObject) {
  TestWorld tw(0.1f);
  auto* t = tw.Create("T")->AddComponent<Tasker>();
  TimedWait wait(1.0f);
  int done = 0;
  // The lambda captures nothing: parameters are kept in the coroutine's own frame, while captures
  // would stay in the lambda object, which would have to outlive the task.
  auto task = [](TimedWait& w, int& d) -> FrameTask {
    co_await w;
    ++d;
  };
  t->StartTask(task(wait, done));
  Time::SetTimeScale(0.5f);
  tw.StepFrames(15);  // 0.75 s of scaled time
  EXPECT_EQ(done, 0);
  // At half speed a 0.1 s frame adds 0.05 s, so 21 frames make 1.05 s and pass the one-second
  // wait.
  tw.StepFrames(6);
  EXPECT_EQ(done, 1);
  Time::SetTimeScale(1.0f);
  t->StartTask(task(wait, done));
  tw.World().Destroy(&t->GetObject());
  // Twenty frames at full speed are 2 s, twice the wait, so a task that outlived its object would
  // have raised the count to 2.
  tw.StepFrames(20);
  EXPECT_EQ(done, 1);
}

}  // namespace
