#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PhysicsTestKit.h"
#include "platform/scene/TypeBuilder.h"

using namespace platform;
using namespace physics_test;
using testing_support::TestWorld;
using Log = std::vector<std::string>;

namespace {

struct TriggerTest : ::testing::Test {
  void SetUp() override { RegisterPhysicsTypes(); }
};

// A moving body: a kinematic object carrying a collider.
SceneObject* Mover(TestWorld& tw, const std::string& name, const Vec3& at, bool trigger) {
  SceneObject* o = Make(tw, name, at);
  o->AddComponent<KinematicBody>();
  AddBox(o, {1, 1, 1}, trigger);
  return o;
}

SceneObject* Still(TestWorld& tw, const std::string& name, const Vec3& at, bool trigger) {
  SceneObject* o = Make(tw, name, at);
  AddBox(o, {1, 1, 1}, trigger);
  return o;
}

TEST_F(TriggerTest, BothSidesHearTheEnterOnceAndTheExitOnce) {
  TestWorld tw;
  Log log;
  SceneObject* zone = Still(tw, "Zone", {0, 0, 0}, true);
  SceneObject* car = Mover(tw, "Car", {5, 0, 0}, false);
  AddLog(zone, log);
  AddLog(car, log);
  tw.StepFrames(2);
  EXPECT_TRUE(log.empty());

  car->GetTransform().SetPosition({0.5f, 0, 0});
  tw.StepFrames(3);
  EXPECT_EQ(log, (Log{"Zone+Car", "Car+Zone"}));  // the collider made first hears first
  EXPECT_EQ(Physics(tw).OverlapCount(), 1u);

  log.clear();
  car->GetTransform().SetPosition({5, 0, 0});
  tw.StepFrames(3);
  EXPECT_EQ(log, (Log{"Zone-Car", "Car-Zone"}));
  EXPECT_EQ(Physics(tw).OverlapCount(), 0u);
}

// Which overlaps are reports: at least one trigger and at least one moving collider.
TEST_F(TriggerTest, OnlyPairsWithATriggerAndAMovingColliderAreReported) {
  struct Case {
    const char* name;
    bool aMoving, aTrigger, bMoving, bTrigger;
    bool reported;
  };
  const Case cases[] = {
      {"static trigger, static trigger", false, true, false, true, false},
      {"static trigger, static solid", false, true, false, false, false},
      {"moving solid, static solid", true, false, false, false, false},
      {"moving solid, static trigger", true, false, false, true, true},
      {"moving trigger, static solid", true, true, false, false, true},
      {"moving trigger, moving solid", true, true, true, false, true},
      {"moving trigger, moving trigger", true, true, true, true, true},
      {"moving solid, moving solid", true, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    Log log;
    SceneObject* a = c.aMoving ? Mover(tw, "A", {0, 0, 0}, c.aTrigger) : Still(tw, "A", {0, 0, 0}, c.aTrigger);
    SceneObject* b = c.bMoving ? Mover(tw, "B", {0.5f, 0, 0}, c.bTrigger) : Still(tw, "B", {0.5f, 0, 0}, c.bTrigger);
    AddLog(a, log);
    AddLog(b, log);
    tw.StepFrames(3);
    EXPECT_EQ(log, c.reported ? (Log{"A+B", "B+A"}) : Log{});
  }
}

// Ways an overlap ends without an exit report, and how the collider comes back.
TEST_F(TriggerTest, DisablingDeactivatingOrDestroyingEndsTheOverlapSilently) {
  struct Case {
    const char* name;
    bool onZone;  // act on the static trigger (else on the moving object)
    std::function<void(SceneObject&)> end;
    std::function<void(SceneObject&)> restore;  // null: it cannot come back
  };
  auto collider = [](SceneObject& o) { return o.GetComponent<Collider>(); };
  const Case cases[] = {
      {"zone collider disabled", true, [&](SceneObject& o) { collider(o)->SetEnabled(false); },
       [&](SceneObject& o) { collider(o)->SetEnabled(true); }},
      {"car collider disabled", false, [&](SceneObject& o) { collider(o)->SetEnabled(false); },
       [&](SceneObject& o) { collider(o)->SetEnabled(true); }},
      {"zone deactivated", true, [](SceneObject& o) { o.SetActive(false); }, [](SceneObject& o) { o.SetActive(true); }},
      {"car deactivated", false, [](SceneObject& o) { o.SetActive(false); }, [](SceneObject& o) { o.SetActive(true); }},
      {"zone's parent deactivated", true,
       [](SceneObject& o) { o.GetTransform().Parent()->GetObject().SetActive(false); },
       [](SceneObject& o) { o.GetTransform().Parent()->GetObject().SetActive(true); }},
      {"zone collider destroyed", true, [&](SceneObject& o) { Destroy(collider(o)); }, nullptr},
      {"car destroyed", false, [](SceneObject& o) { Destroy(&o); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    Log log;
    SceneObject* holder = Make(tw, "Holder", {0, 0, 0});
    SceneObject* zone = Make(tw, "Zone", {0, 0, 0}, &holder->GetTransform());
    AddBox(zone, {1, 1, 1}, true);
    SceneObject* car = Mover(tw, "Car", {0.5f, 0, 0}, false);
    AddLog(zone, log);
    AddLog(car, log);
    tw.StepFrames(2);
    ASSERT_EQ(log, (Log{"Zone+Car", "Car+Zone"}));
    log.clear();

    SceneObject& target = c.onZone ? *zone : *car;
    c.end(target);
    tw.StepFrames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Physics(tw).OverlapCount(), 0u);
    if (!c.restore) continue;

    c.restore(target);
    tw.StepFrames(2);
    EXPECT_EQ(log, (Log{"Zone+Car", "Car+Zone"}));  // enabled again over the other: a new enter
  }
}

TEST_F(TriggerTest, ReportsFollowCreationOrderWhateverThePositions) {
  TestWorld tw;
  Log log;
  // Made in the order C, A, B, spread so that the tree would give another order.
  SceneObject* c = Still(tw, "C", {0.6f, 0, 0}, true);
  SceneObject* a = Still(tw, "A", {-0.6f, 0, 0}, true);
  SceneObject* b = Still(tw, "B", {0, 0, 0.6f}, true);
  SceneObject* car = Make(tw, "Car", {30, 0, 0});
  car->AddComponent<KinematicBody>();
  AddSphere(car, 1.0f, false);
  for (SceneObject* o : {a, b, c}) AddLog(o, log);
  tw.StepFrames(2);
  car->GetTransform().SetPosition({0, 0, 0});
  tw.StepFrames(1);
  EXPECT_EQ(log, (Log{"C+Car", "A+Car", "B+Car"}));
  log.clear();
  car->GetTransform().SetPosition({30, 0, 0});
  tw.StepFrames(1);
  EXPECT_EQ(log, (Log{"C-Car", "A-Car", "B-Car"}));
}

// The exit comes on the very step the shapes part, even though the broadphase still pairs them.
TEST_F(TriggerTest, OverlapIsDecidedByTheShapesNotTheirBoxes) {
  TestWorld tw;
  Log log;
  SceneObject* zone = Still(tw, "Zone", {0, 0, 0}, true);
  AddLog(zone, log);
  SceneObject* ball = Make(tw, "Ball", {5, 0, 0});
  ball->AddComponent<KinematicBody>();
  AddSphere(ball, 0.5f, false);
  struct Step {
    Vec3 at;
    Log expected;
  };
  const Step steps[] = {
      {{0.98f, 0, 0}, {"Zone+Ball"}},
      {{1.02f, 0, 0}, {"Zone-Ball"}},  // 2 cm apart: the boxes still pair, the shapes do not
      {{0.99f, 0, 0}, {"Zone+Ball"}},
      // Diagonally off the box's edge: the sphere's bounding box overlaps, the sphere does not.
      {{0.88f, 0.88f, 0}, {"Zone-Ball"}},
      {{0.8f, 0.8f, 0}, {"Zone+Ball"}},
  };
  tw.StepFrames(1);
  log.clear();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at.x);
    ball->GetTransform().SetPosition(s.at);
    tw.StepFrames(1);
    EXPECT_EQ(log, s.expected);
    log.clear();
  }
}

TEST_F(TriggerTest, StaticCollidersKeepTheirPoseMovingOnesFollowTheirObjects) {
  for (bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "static");
    TestWorld tw;
    Log log;
    SceneObject* zone = Still(tw, "Zone", {0, 0, 0}, true);
    AddLog(zone, log);
    // A trigger on a child of the moving object: the body's whole subtree moves.
    SceneObject* car = Make(tw, "Car", {10, 0, 0});
    if (kinematic) car->AddComponent<KinematicBody>();
    SceneObject* nose = Make(tw, "Nose", {10, 0, 0}, &car->GetTransform());
    AddBox(nose, {1, 1, 1}, false);
    tw.StepFrames(1);
    car->GetTransform().SetPosition({0, 0, 0});
    tw.StepFrames(2);
    EXPECT_EQ(log, kinematic ? Log{"Zone+Nose"} : Log{});
  }
}

TEST_F(TriggerTest, AKinematicBodyAddedLaterMakesTheCollidersBelowItMove) {
  TestWorld tw;
  Log log;
  SceneObject* zone = Still(tw, "Zone", {0, 0, 0}, true);
  AddLog(zone, log);
  SceneObject* brick = Still(tw, "Brick", {10, 0, 0}, false);
  tw.StepFrames(1);
  auto* marker = brick->AddComponent<KinematicBody>();
  brick->GetTransform().SetPosition({0, 0, 0});
  tw.StepFrames(1);
  EXPECT_EQ(log, (Log{"Zone+Brick"}));
  EXPECT_TRUE(brick->GetComponent<Collider>()->IsMoving());

  // Without its marker the brick is static again: no longer checked against the static zone.
  log.clear();
  Destroy(marker);
  tw.StepFrames(1);
  EXPECT_FALSE(brick->GetComponent<Collider>()->IsMoving());
  EXPECT_EQ(log, (Log{"Zone-Brick"}));
}

TEST_F(TriggerTest, PartsOfOneBodyNeverReportEachOther) {
  TestWorld tw;
  Log log;
  SceneObject* car = Make(tw, "Car", {0, 0, 0});
  car->AddComponent<CharacterBody>();
  SceneObject* sucker = Make(tw, "Sucker", {0, 0, 0.5f}, &car->GetTransform());
  AddSphere(sucker, 1.0f, true);
  AddLog(car, log);
  AddLog(sucker, log);
  tw.StepFrames(3);
  EXPECT_TRUE(log.empty());

  // Another body's part, and a static chunk, are reported.
  SceneObject* other = Make(tw, "Other", {0, 0, 1.0f});
  other->AddComponent<KinematicBody>();
  AddBox(other, {0.5f, 0.5f, 0.5f}, false);
  AddBox(Make(tw, "Chunk", {0, 0, 1.2f}), {0.2f, 0.2f, 0.2f}, false);
  tw.StepFrames(1);
  EXPECT_EQ(log, (Log{"Sucker+Other", "Sucker+Chunk"}));
}

// Shape setters reach registered colliders at once, static ones included; moving ones also
// follow their object's scale.
TEST_F(TriggerTest, ShapeChangesTakeEffectAtOnce) {
  struct Case {
    const char* name;
    std::function<void(SceneObject& zone)> change;
  };
  const Case cases[] = {
      {"box size",
       [](SceneObject& z) {
         z.GetComponent<BoxCollider>()->SetSize({5, 1, 1});
       }},
      {"box centre",
       [](SceneObject& z) {
         z.GetComponent<BoxCollider>()->SetCenter({2, 0, 0});
       }},
      {"sphere radius", [](SceneObject& z) { z.GetComponent<SphereCollider>()->SetRadius(2.0f); }},
      {"capsule laid along x", [](SceneObject& z) { z.GetComponent<CapsuleCollider>()->SetDirection(0); }},
      {"capsule height",
       [](SceneObject& z) {
         auto* c = z.GetComponent<CapsuleCollider>();
         c->SetDirection(0);
         c->SetHeight(1.0f);
         c->SetHeight(5.0f);
       }},
      {"moving box scaled",
       [](SceneObject& z) {
         z.GetTransform().SetLocalScale({5, 1, 1});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    Log log;
    // The zone at the origin, the ball's surface 1.8 away along +x.
    SceneObject* zone = Make(tw, "Zone", {0, 0, 0});
    const std::string name = c.name;
    if (name.rfind("sphere", 0) == 0) {
      AddSphere(zone, 0.5f, true);
    } else if (name.rfind("capsule", 0) == 0) {
      auto* cap = zone->AddComponent<CapsuleCollider>();
      cap->SetIsTrigger(true);
      cap->SetHeight(4.2f);
      cap->SetRadius(0.4f);
    } else {
      if (name.rfind("moving", 0) == 0) zone->AddComponent<KinematicBody>();
      AddBox(zone, {1, 1, 1}, true);
    }
    AddLog(zone, log);
    SceneObject* ball = Make(tw, "Ball", {2.2f, 0, 0});
    ball->AddComponent<KinematicBody>();
    AddSphere(ball, 0.4f, false);
    tw.StepFrames(2);
    ASSERT_TRUE(log.empty());
    c.change(*zone);
    tw.StepFrames(1);
    EXPECT_EQ(log, (Log{"Zone+Ball"}));
  }
}

TEST_F(TriggerTest, ATriggerMadeFromASolidColliderReportsTheOneAlreadyInside) {
  TestWorld tw;
  Log log;
  SceneObject* piece = Still(tw, "Piece", {0, 0, 0}, false);
  SceneObject* car = Mover(tw, "Car", {0.2f, 0, 0}, false);
  AddLog(piece, log);
  AddLog(car, log);
  tw.StepFrames(2);
  EXPECT_TRUE(log.empty());
  piece->GetComponent<Collider>()->SetIsTrigger(true);
  tw.StepFrames(1);
  EXPECT_EQ(log, (Log{"Piece+Car", "Car+Piece"}));
}

// Only live, enabled, active components that have had their first frame hear reports.
class LateListener : public Component {
 public:
  int* heard = nullptr;
  void OnTriggerEnter(Collider&) override { ++*heard; }
};

class AddsListenerInPhysicsStep : public Component {
 public:
  SceneObject* target = nullptr;
  int* heard = nullptr;
  bool done = false;
  void OnPhysicsStep() override {
    if (done) return;
    done = true;
    target->AddComponent<LateListener>()->heard = heard;
    target->GetComponent<Collider>()->SetEnabled(true);
  }
};

TEST_F(TriggerTest, ComponentsHearReportsOnlyWhenLiveEnabledAndPastTheirFirstFrame) {
  TestWorld tw;
  Log log;
  SceneObject* zone = Still(tw, "Zone", {0, 0, 0}, true);
  AddLog(zone, log);
  ReportLog* off = AddLog(zone, log);
  off->SetEnabled(false);
  SceneObject* car = Mover(tw, "Car", {0.2f, 0, 0}, false);
  car->GetComponent<Collider>()->SetEnabled(false);
  int heard = 0;
  auto* adder = Make(tw, "Adder", {50, 0, 0})->AddComponent<AddsListenerInPhysicsStep>();
  adder->target = car;
  adder->heard = &heard;
  tw.StepFrames(3);
  // One line only: the disabled log heard nothing; the listener made in the step missed the enter.
  EXPECT_EQ(log, (Log{"Zone+Car"}));
  EXPECT_EQ(heard, 0);
}

// A handler that destroys, disables or deactivates things (on its first enter only) while reports
// are being delivered.
class Breaker : public Component {
 public:
  std::function<void(Breaker&, Collider&)> onEnter;
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider& other) override {
    log->push_back(GetObject().Name() + "+" + other.GetObject().Name());
    if (onEnter) std::exchange(onEnter, nullptr)(*this, other);
  }
};

TEST_F(TriggerTest, HandlersMayDestroyOrSwitchOffWhatIsStillToBeReported) {
  struct Case {
    const char* name;
    std::function<void(Breaker&, Collider&)> onEnter;  // the first piece's handler
    Log expected;
  };
  const Case cases[] = {
      {"nothing", nullptr, {"P1+Car", "Car+P1", "P2+Car", "Car+P2"}},
      // The car is gone: neither its own report of P1 nor anything about P2 is delivered.
      {"destroys the car", [](Breaker&, Collider& other) { Destroy(&other.GetObject()); }, {"P1+Car"}},
      {"disables the car's collider", [](Breaker&, Collider& other) { other.SetEnabled(false); }, {"P1+Car"}},
      {"deactivates itself",
       [](Breaker& self, Collider&) { self.GetObject().SetActive(false); },
       {"P1+Car", "P2+Car", "Car+P2"}},
      {"destroys the other piece",
       [](Breaker& self, Collider&) { Destroy(self.GetObject().GetTransform().Parent()->Find("P2")); },
       {"P1+Car", "Car+P1"}},
      // A collider switched off and on again during delivery is a new registration: its old
      // report is stale, and the next step reports it anew.
      {"restarts the car's collider",
       [](Breaker&, Collider& other) {
         other.SetEnabled(false);
         other.SetEnabled(true);
       },
       {"P1+Car", "P1+Car", "Car+P1", "P2+Car", "Car+P2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    Log log;
    SceneObject* row = Make(tw, "Row", {0, 0, 0});
    SceneObject* p1 = Make(tw, "P1", {-0.3f, 0, 0}, &row->GetTransform());
    SceneObject* p2 = Make(tw, "P2", {0.3f, 0, 0}, &row->GetTransform());
    AddBox(p1, {0.5f, 1, 1}, true);
    AddBox(p2, {0.5f, 1, 1}, true);
    auto* b1 = p1->AddComponent<Breaker>();
    b1->log = &log;
    b1->onEnter = c.onEnter;
    p2->AddComponent<Breaker>()->log = &log;
    SceneObject* car = Mover(tw, "Car", {20, 0, 0}, false);
    car->AddComponent<Breaker>()->log = &log;
    tw.StepFrames(1);
    car->GetTransform().SetPosition({0, 0, 0});
    tw.StepFrames(3);
    EXPECT_EQ(log, c.expected);
  }
}

// Movers at rest against each other and the statics around them (a pile of bundles) keep their
// overlaps from step to step without a report, until either of a pair changes or a static one
// comes or goes: that is seen at once.
TEST_F(TriggerTest, MoversAtRestKeepTheirOverlapsTillOneOfThemChanges) {
  struct Case {
    const char* name;
    std::function<void(TestWorld& tw, SceneObject& a, SceneObject& b)> change;
    Log expected;
  };
  const Log apart{"A-B", "B-A"}, bLeaves{"A-B", "B-A", "B-Zone", "Zone-B"};
  const Case cases[] = {
      {"nothing changes", [](TestWorld&, SceneObject&, SceneObject&) {}, {}},
      {"one moves off",
       [](TestWorld&, SceneObject&, SceneObject& b) {
         b.GetTransform().SetPosition({5, 0, 0});
       },
       bLeaves},
      {"one shrinks",
       [](TestWorld&, SceneObject&, SceneObject& b) {
         b.GetComponent<BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
       },
       bLeaves},
      {"the trigger turns solid",
       [](TestWorld&, SceneObject& a, SceneObject&) { a.GetComponent<Collider>()->SetIsTrigger(false); }, apart},
      {"the list of movers is reordered",
       [](TestWorld& tw, SceneObject&, SceneObject&) { Destroy(tw.World().ActiveScene().Find("First")); },
       {}},
      {"a static one elsewhere shrinks",
       [](TestWorld& tw, SceneObject&, SceneObject&) {
         tw.World().ActiveScene().Find("Far")->GetComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
       },
       {}},
      {"a static one appears",
       [](TestWorld& tw, SceneObject&, SceneObject&) {
         Still(tw, "New", {1, 0, 0}, true);
       },
       {"B+New"}},
      {"the static one beside them shrinks",
       [](TestWorld& tw, SceneObject&, SceneObject&) {
         tw.World().ActiveScene().Find("Zone")->GetComponent<BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
       },
       {"B-Zone", "Zone-B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    Log log;
    Mover(tw, "First", {20, 0, 0}, false);
    SceneObject* a = Mover(tw, "A", {0, 0, 0}, true);
    SceneObject* b = Mover(tw, "B", {0.9f, 0, 0}, false);
    AddLog(a, log);
    AddLog(b, log);
    AddLog(Still(tw, "Zone", {1.6f, 0, 0}, true), log);
    Still(tw, "Far", {-10, 0, 0}, true);
    tw.StepFrames(2);
    ASSERT_EQ(log, (Log{"A+B", "B+A", "B+Zone", "Zone+B"}));
    log.clear();
    tw.StepFrames(3);
    ASSERT_TRUE(log.empty());

    c.change(tw, *a, *b);
    tw.StepFrames(2);
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(TriggerTest, StaticCollidersNeverPairWithEachOther) {
  TestWorld tw;
  // 1,000 touching static trigger boxes in a 10 x 10 x 10 block.
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y)
      for (int z = 0; z < 10; ++z) Still(tw, "Piece", {x, y, z}, true);
  tw.StepFrames(2);
  EXPECT_EQ(Physics(tw).ColliderCount(), 1000u);
  EXPECT_EQ(Physics(tw).PairCount(), 0u);
  EXPECT_EQ(Physics(tw).OverlapCount(), 0u);

  // One small moving collider in a corner pairs only with the boxes around it.
  SceneObject* car = Make(tw, "Car", {4.5f, 4.5f, 4.5f});
  car->AddComponent<KinematicBody>();
  AddSphere(car, 0.2f, false);
  tw.StepFrames(1);
  EXPECT_EQ(Physics(tw).MovingCount(), 1u);
  EXPECT_LE(Physics(tw).PairCount(), 27u);
  EXPECT_EQ(Physics(tw).OverlapCount(), 8u);
}

TEST_F(TriggerTest, SceneUnloadEndsEveryOverlapWithoutReports) {
  TestWorld tw;
  Log log;
  auto build = [&](Scene& s) {
    SceneObject* zone = s.CreateObject("Zone");
    AddBox(zone, {1, 1, 1}, true);
    AddLog(zone, log);
    SceneObject* car = s.CreateObject("Car");
    car->AddComponent<KinematicBody>();
    AddBox(car, {1, 1, 1}, false);
  };
  tw.LoadScene("one", build);
  tw.StepFrames(2);
  EXPECT_EQ(log, (Log{"Zone+Car"}));
  log.clear();
  tw.LoadScene("two", build);
  EXPECT_EQ(Physics(tw).ColliderCount(), 2u);  // only the new scene's
  tw.StepFrames(2);
  EXPECT_EQ(log, (Log{"Zone+Car"}));  // no exit from the old scene, a fresh enter in the new one
}

}  // namespace
