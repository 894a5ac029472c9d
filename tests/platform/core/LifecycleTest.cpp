/*
 * Checks when components receive their hooks as objects are loaded, switched, copied and
 * destroyed. The test components append to one shared log, and the tests compare it with the exact
 * order expected, clearing it in between to leave out setup noise. Some hooks run inside the call
 * that causes them, such as enabling or destroying, while first-frame and frame hooks wait for
 * StepFrames. The remaining tests cover references inside copied objects and tasks that wait for
 * frames or time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tasks/FrameTask.h"
#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Global, so entries outlive a test unless cleared; the fixture empties it before each one.
std::vector<std::string> gLog;

// Logs every hook it receives as "<name>.<hook>".
class LogComponent : public Component {
 public:
  // Read when a hook runs, so hooks that fire before a test sets it log the default name.
  std::string tag = "c";
  int order = 0;
  // Describing the field is what lets a copied object carry the tag, which the copy test relies
  // on.
  static void Describe(TypeBuilder<LogComponent>& t) { t.Field("tag", &LogComponent::tag); }
  void OnCreate() override { gLog.push_back(tag + ".create"); }
  void OnEnable() override { gLog.push_back(tag + ".enable"); }
  void OnDisable() override { gLog.push_back(tag + ".disable"); }
  void OnFirstFrame() override { gLog.push_back(tag + ".first"); }
  void OnFrame() override { gLog.push_back(tag + ".frame"); }
  void OnDestroy() override { gLog.push_back(tag + ".destroy"); }
};

class EarlyComponent : public LogComponent {
 public:
  // Takes over the base's described fields and runs ahead of types with the default order.
  static void Describe(TypeBuilder<EarlyComponent>& t) { t.Base<LogComponent>().ExecutionOrder(-10); }
};

// Switches other components on from its own frame.
class Switcher : public Component {
 public:
  std::vector<Component*> turnOn;
  void OnFrame() override {
    gLog.push_back("switch");
    for (Component* c : turnOn) c->SetEnabled(true);
    // Emptied so that later frames log "switch" without enabling anything again.
    turnOn.clear();
  }
};

// Has no per-frame work.
class Quiet : public Component {
 public:
  void OnEnable() override {}
};

// Points at a part of its copy; as it is made, copies another object if told to (a pool filled
// from a copy's hooks).
class Pointer : public Component {
 public:
  Ref<Transform> part;
  Ref<SceneObject> copyOnCreate;
  SceneObject* made = nullptr;
  static void Describe(TypeBuilder<Pointer>& t) {
    t.Field("part", &Pointer::part).Field("copyOnCreate", &Pointer::copyOnCreate);
  }
  // Runs inside the outer Instantiate call, so a second copy is made before the first has been
  // returned. Originals have no copyOnCreate set when they are made, so nothing happens for them.
  void OnCreate() override {
    if (SceneObject* o = copyOnCreate.Get()) made = World::Current().Instantiate(*o, &GetTransform());
  }
};

LogComponent* AddLog(SceneObject* o, const std::string& tag) {
  auto* c = o->AddComponent<LogComponent>();
  // On a live object the create and enable hooks have already logged the default tag by now. While
  // a scene is being built, or on an inactive object, they come later and use this one.
  c->tag = tag;
  return c;
}

struct LifecycleTest : ::testing::Test {
  void SetUp() override {
    Register<LogComponent>();
    Register<EarlyComponent>();
    Register<Switcher>();
    Register<Quiet>();
    Register<Pointer>();
    gLog.clear();
  }
};

TEST_F(LifecycleTest, LoadRunsCreateEnableInHierarchyOrderThenFirstFrameThenFrame) {
  TestWorld tw;
  tw.LoadScene("s", [](Scene& s) {
    SceneObject* a = s.CreateObject("A");
    SceneObject* b = s.CreateObject("B", &a->GetTransform());
    SceneObject* c = s.CreateObject("C");
    AddLog(a, "a");
    AddLog(b, "b");
    AddLog(c, "c");
  });
  // Each component is created and enabled before the next one is created; it is not all creates
  // followed by all enables.
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable", "c.create", "c.enable"}));
  gLog.clear();
  tw.StepFrames(2);
  // Every first-frame hook comes before any frame hook, and the second frame has none.
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.first", "b.first", "c.first", "a.frame", "b.frame", "c.frame", "a.frame",
                                            "b.frame", "c.frame"}));
}

TEST_F(LifecycleTest, ExecutionOrderRunsEarlyTypesFirstWithinALoad) {
  TestWorld tw;
  tw.LoadScene("s", [](Scene& s) {
    AddLog(s.CreateObject("A"), "a");
    // Added after A's component yet expected first, so the order of the type outweighs the order
    // of creation.
    auto* e = s.CreateObject("E")->AddComponent<EarlyComponent>();
    e->tag = "e";
  });
  EXPECT_EQ(gLog, (std::vector<std::string>{"e.create", "e.enable", "a.create", "a.enable"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForFirstActivation) {
  TestWorld tw;
  SceneObject* o = tw.Create("O");
  // Must come before the component is added, or its create and enable hooks would run straight
  // away.
  o->SetActive(false);
  AddLog(o, "o");
  tw.StepFrames(1);
  EXPECT_TRUE(gLog.empty());
  o->SetActive(true);
  EXPECT_EQ(gLog, (std::vector<std::string>{"o.create", "o.enable"}));
  o->SetActive(false);
  o->SetActive(true);
  // Creation happens once only; later activations give just disable and enable.
  EXPECT_EQ(gLog, (std::vector<std::string>{"o.create", "o.enable", "o.disable", "o.enable"}));
}

TEST_F(LifecycleTest, SwitchedOffComponentsLeaveTheFrameAndComeBackInCreationOrder) {
  TestWorld tw;
  SceneObject* o = tw.Create("O");
  LogComponent* before = AddLog(o, "before");
  auto* switcher = o->AddComponent<Switcher>();
  LogComponent* after = AddLog(o, "after");
  auto* quiet = o->AddComponent<Quiet>();
  tw.StepFrames(1);
  // It overrides no frame or physics hook, so the world never spends time visiting it.
  EXPECT_FALSE(quiet->Life_().inFrameList || quiet->Life_().inPhysicsList);  // never listed
  before->SetEnabled(false);
  after->SetEnabled(false);
  tw.StepFrames(1);
  EXPECT_FALSE(before->Life_().inFrameList || after->Life_().inFrameList);
  gLog.clear();
  // Switched on during the frame: the one made after the switcher still runs this frame, the one
  // made before it from the next frame on.
  switcher->turnOn = {before, after};
  tw.StepFrames(2);
  // The frame pass has already gone by the place of "before" when the switcher runs, so it is
  // enabled at once but first runs in the second frame, ahead of the switcher. "after" is still to
  // come and runs in both.
  EXPECT_EQ(gLog, (std::vector<std::string>{"switch", "before.enable", "after.enable", "after.frame", "before.frame",
                                            "switch", "after.frame"}));
}

TEST_F(LifecycleTest, DestroyRunsHooksAtOnceAndRefsFail) {
  TestWorld tw;
  SceneObject* o = tw.Create("O");
  SceneObject* child = tw.Create("Child", &o->GetTransform());
  LogComponent* c = AddLog(child, "c");
  Ref<LogComponent> ref(c);
  Ref<SceneObject> objRef(o);
  tw.StepFrames(1);
  gLog.clear();
  // Destroys the parent only; the child's component gets its hooks and its reference fails within
  // this same call.
  tw.World().Destroy(o);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_EQ(gLog, (std::vector<std::string>{"c.disable", "c.destroy"}));
  EXPECT_EQ(tw.Scene().Find("O"), nullptr);
  tw.StepFrames(1);
  // The frame that follows must not run the hooks a second time.
  EXPECT_EQ(gLog.size(), 2u);
}

TEST_F(LifecycleTest, SceneChangeTearsDownOldSceneBeforeNewOneStarts) {
  TestWorld tw;
  tw.LoadScene("one", [](Scene& s) { AddLog(s.CreateObject("A"), "one"); });
  // Only makes the scene known by name; nothing in it is created until it is loaded.
  tw.AddScene("two", [](Scene& s) { AddLog(s.CreateObject("B"), "two"); });
  tw.StepFrames(1);
  gLog.clear();
  ASSERT_TRUE(tw.World().LoadScene("two"));
  EXPECT_TRUE(gLog.empty());  // deferred to the next frame
  tw.StepFrames(1);
  // The single frame does everything: the old scene goes first, then the new one is created,
  // enabled and given its first frame.
  EXPECT_EQ(gLog, (std::vector<std::string>{"one.disable", "one.destroy", "two.create", "two.enable", "two.first",
                                            "two.frame"}));
  EXPECT_EQ(tw.World().ActiveSceneName(), "two");
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsInnerRefs) {
  TestWorld tw;
  SceneObject* proto = tw.Create("Proto");
  AddLog(proto, "copy");
  // Drops the hooks of the original, which was live when its component was added.
  gLog.clear();
  SceneObject* copy = tw.World().Instantiate(*proto, Vec3(1, 2, 3), math::Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<LogComponent>()->tag, "copy");
  EXPECT_EQ(copy->GetTransform().Position(), Vec3(1, 2, 3));
  EXPECT_EQ(gLog, (std::vector<std::string>{"copy.create", "copy.enable"}));
}

TEST_F(LifecycleTest, EachCopyPointsIntoItselfOneAfterAnotherAndWhenAHookCopiesInTurn) {
  TestWorld tw;
  // Two originals, each an object with a part that its Pointer points at; the last copy of the
  // first copies the second as it is made.
  auto prototype = [&](const std::string& name) {
    SceneObject* root = tw.Create(name);
    SceneObject* part = tw.Create(name + "Part", &root->GetTransform());
    root->AddComponent<Pointer>()->part = &part->GetTransform();
    return root;
  };
  SceneObject* inner = prototype("Inner");
  SceneObject* outer = prototype("Outer");
  auto pointsIntoItself = [](SceneObject* copy) {
    const Pointer* p = copy ? copy->GetComponent<Pointer>() : nullptr;
    // The part must hang under this very copy. A reference left pointing at the original's part
    // would have the original as parent and fail here.
    return p && p->part && p->part.Get()->Parent() == &copy->GetTransform();
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("copy " + std::to_string(i));
    // Set on the original, so the copy receives it as a described field. Inner lies outside the
    // copied tree, so the reference still leads to Inner itself.
    outer->GetComponent<Pointer>()->copyOnCreate = i == 2 ? inner : nullptr;
    SceneObject* copy = tw.World().Instantiate(*outer);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(pointsIntoItself(copy));
    SceneObject* made = copy->GetComponent<Pointer>()->made;
    // Only the third round makes a nested copy; the first two check that plain copies in a row do
    // not mix up their references.
    EXPECT_EQ(made != nullptr, i == 2);
    if (made) EXPECT_TRUE(pointsIntoItself(made));
  }
}

// The task keeps references to both arguments across its waits, so they must live until it has
// finished.
FrameTask CountFrames(int& counter, TimedWait& wait) {
  ++counter;
  co_await NextFrame{};
  ++counter;
  co_await wait;
  ++counter;
}

TEST_F(LifecycleTest, TasksWaitFramesAndScaledTime) {
  TestWorld tw(0.1f);
  SceneObject* o = tw.Create("O");
  auto* c = AddLog(o, "t");
  int counter = 0;
  TimedWait wait(0.5f);
  // Runs the task at once up to its first wait, which is why the counter is 1 before any frame.
  c->StartTask(CountFrames(counter, wait));
  EXPECT_EQ(counter, 1);
  tw.StepFrames(1);
  EXPECT_EQ(counter, 2);
  // The 0.5 s wait began in the previous frame. Four frames of 0.1 s bring it to 0.4 s, and the
  // fifth completes it.
  tw.StepFrames(4);
  EXPECT_EQ(counter, 2);
  tw.StepFrames(1);
  EXPECT_EQ(counter, 3);
}

}  // namespace
