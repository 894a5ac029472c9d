/*
 * Covers the upgrade zone and the designer-set fields of the upgrade components. The zone tests
 * move a kinematic object in and out of a trigger box, step frames so that the contacts are
 * reported, and compare the true and false values a ZoneListener has collected from the handler's
 * UpgradeZoneEntered. The field tests either run the registered validators directly through
 * Faults, or pass JSON text through the asset database with Build. The latter need the database's
 * root set first, which the UpgradeFileLoad fixture does and undoes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UpgradesTestKit.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ValidationReport.h"
#include "platform/scene/Scene.h"

using namespace upgrades_test;
using testing_support::TestWorld;

namespace {

// The zone: a static trigger box of 4 units around the origin.
game::UpgradeTrigger* MakeZone(platform::Scene& s, Assets& assets, std::string tag = "Loader") {
  platform::SceneObject* zone = s.CreateObject("UpgradeZone");
  auto* box = zone->AddComponent<platform::BoxCollider>();
  // Four units a side puts the faces 2 units from the origin: {1, 0, 0} is still inside, kParked
  // at z = -50 is well outside.
  box->SetSize({4, 4, 4});
  box->SetIsTrigger(true);
  auto* trigger = zone->AddComponent<game::UpgradeTrigger>();
  SetField(*trigger, "upgradeTriggerTag", std::move(tag));
  SetField(*trigger, "upgrade", &assets.upgrades);
  return trigger;
}

// Something that drives about: a kinematic root with one collider object below it.
struct Mover {
  platform::SceneObject* root = nullptr;
  platform::SceneObject* colliderObject = nullptr;
  // Moves the root; the collider is its child and is carried along.
  void MoveTo(const Vec3& at) { root->GetTransform().SetPosition(at); }
};

Mover MakeMover(platform::Scene& s, const std::string& tag, bool unloaderOnCollider, bool unloaderOnRoot) {
  Mover m;
  m.root = s.CreateObject("Mover");
  // Parked from the start, so that the first frames run without a contact and the entry comes from
  // MoveTo alone.
  m.root->GetTransform().SetPosition(kParked);
  m.root->AddComponent<platform::KinematicBody>();
  if (unloaderOnRoot) m.root->AddComponent<game::Unloader>();
  m.colliderObject = s.CreateObject("Collider", &m.root->GetTransform());
  // The tag goes on the collider's object and the root gets none, so the zone has to judge by the
  // object that carries the collider.
  m.colliderObject->SetTag(tag);
  m.colliderObject->AddComponent<platform::BoxCollider>();
  if (unloaderOnCollider) m.colliderObject->AddComponent<game::Unloader>();
  return m;
}

const Vec3 kInTheZone{0, 0, 0};

TEST(UpgradeZoneTest, OnlyTheVehicleOpensAndClosesTheZone) {
  struct Case {
    const char* name;
    std::string tag;
    bool unloaderOnCollider, unloaderOnRoot;
    // Whole histories since Listen, not what the last move added: after leaving, the vehicle's
    // list is {true, false}, with the entry still in front.
    std::vector<bool> afterEnter, afterLeave;
  };
  const Case cases[] = {
      {"the vehicle", "Loader", true, false, {true}, {true, false}},
      {"the right tag without an unloader", "Loader", false, false, {}, {}},
      {"an unloader under another tag", "Player", true, false, {}, {}},
      {"untagged with an unloader", "", true, false, {}, {}},
      // The unloader is looked for on the collider's own object, as the stations do.
      {"the unloader only on the collider's parent", "Loader", false, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the world and so destroyed after it: the handler still exists whenever the
    // listener unsubscribes in its OnDestroy.
    Assets assets;
    RegisterProbes();
    TestWorld w;
    Mover mover;
    w.LoadScene("level", [&](platform::Scene& s) {
      MakeZone(s, assets);
      mover = MakeMover(s, c.tag, c.unloaderOnCollider, c.unloaderOnRoot);
    });
    auto* listener = w.Create("Panel")->AddComponent<ZoneListener>();
    listener->Listen(assets.upgrades);
    w.StepFrames(2);
    EXPECT_TRUE(listener->heard.empty());

    mover.MoveTo(kInTheZone);
    // Contacts are reported as frames run, so the list is compared only after some have been
    // stepped.
    w.StepFrames(3);
    EXPECT_EQ(listener->heard, c.afterEnter);
    mover.MoveTo({1, 0, 0});  // still inside: nothing new
    w.StepFrames(3);
    EXPECT_EQ(listener->heard, c.afterEnter);
    mover.MoveTo(kParked);
    w.StepFrames(3);
    EXPECT_EQ(listener->heard, c.afterLeave);
  }
}

TEST(UpgradeZoneTest, LeavingSaysSoEvenToAListenerThatNeverHeardTheEntry) {
  Assets assets;
  RegisterProbes();
  TestWorld w;
  Mover vehicle;
  w.LoadScene("level", [&](platform::Scene& s) {
    MakeZone(s, assets);
    vehicle = MakeMover(s, "Loader", true, false);
  });
  w.StepFrames(1);
  vehicle.MoveTo(kInTheZone);
  w.StepFrames(3);  // entered with nobody listening: nothing happens
  auto* listener = w.Create("Panel")->AddComponent<ZoneListener>();
  listener->Listen(assets.upgrades);
  vehicle.MoveTo(kParked);
  w.StepFrames(3);
  // A lone false: the exit is announced by itself, so a listener must cope with a close that no
  // open came before.
  EXPECT_EQ(listener->heard, std::vector<bool>{false});

  // Every visit is announced again.
  vehicle.MoveTo(kInTheZone);
  w.StepFrames(3);
  vehicle.MoveTo(kParked);
  w.StepFrames(3);
  // The list was not cleared, so the first visit's false still leads the second visit's pair.
  EXPECT_EQ(listener->heard, (std::vector<bool>{false, true, false}));
}

// The checks of designer-set values, as the file loader runs them: the base type's first.
std::vector<std::string> Faults(const platform::Referenceable& object) {
  platform::ValidationReport report;
  const platform::TypeInfo* type = platform::TypeRegistry::Get().TypeOf(object);
  // This check does not stop the function: a type that is not registered leaves the chain empty
  // and the result without faults.
  EXPECT_NE(type, nullptr);
  std::vector<const platform::TypeInfo*> chain;
  // The walk goes from the object's own type up through its bases; inserting at the front turns
  // that round. The order counts, because callers compare the faults as an ordered list.
  for (const platform::TypeInfo* t = type; t; t = t->base) chain.insert(chain.begin(), t);
  for (const platform::TypeInfo* t : chain) {
    // A type may have no validator of its own; it is then passed over.
    if (t->validate) t->validate(object, report);
  }
  std::vector<std::string> out;
  for (const auto& e : report.Entries()) {
    // Field and severity in one string, such as "duration: error", let a single list comparison
    // check both, and that nothing else was reported.
    out.push_back(e.field + (e.severity == platform::ValidationReport::Severity::Error ? ": error" : ": warning"));
  }
  return out;
}
using FaultList = std::vector<std::string>;

TEST(UpgradeFilesTest, EachUpgradeTypeRefusesWhatItCouldNotWorkWithout) {
  Assets assets;
  TestWorld w;
  platform::SceneObject* o = w.Create("Vehicle");
  auto* zone = o->AddComponent<game::UpgradeTrigger>();
  auto* speed = o->AddComponent<game::SpeedUpgradeVizual>();
  auto* power = o->AddComponent<game::PowerUpgradeVizual>();
  auto* capacity = o->AddComponent<game::CapacityUpgradeVizual>();
  auto* body = o->AddComponent<game::LoaderBodyUpgrade>();
  // Nothing has been set yet, so both required fields are reported, the tag first.
  EXPECT_EQ(Faults(*zone), (FaultList{"upgradeTriggerTag: error", "upgrade: error"}));
  // The casts give the braced list one element type; three different pointer types could not be
  // deduced.
  for (game::UpgradeVizual* part : {static_cast<game::UpgradeVizual*>(speed), static_cast<game::UpgradeVizual*>(power),
                                    static_cast<game::UpgradeVizual*>(capacity)}) {
    EXPECT_EQ(Faults(*part), FaultList{"upgrades: error"});
  }
  EXPECT_EQ(Faults(*body), FaultList{"upgrades: error"});

  SetField(*zone, "upgradeTriggerTag", std::string("Loader"));
  SetField(*zone, "upgrade", &assets.upgrades);
  // With the handler set, its fault is gone and the negative duration is left as the only one.
  SetField(*speed, "upgrades", &assets.upgrades);
  SetField(*speed, "duration", -0.5f);
  SetField(*body, "upgrades", &assets.upgrades);
  SetField(*body, "duration", -1.0f);
  EXPECT_EQ(Faults(*zone), FaultList{});
  EXPECT_EQ(Faults(*speed), FaultList{"duration: error"});
  EXPECT_EQ(Faults(*body), FaultList{"duration: error"});
}

// Builds a scene file's text as the game loads it, into a scene that never goes live.
bool Build(const std::string& objects, std::string& error) {
  // Local to the call: the objects built are dropped on return, and callers get just the success
  // flag and the error text.
  platform::Scene scratch("scratch");
  return platform::AssetDatabase::Get().BuildScene(scratch, "{\"objects\": [" + objects + "]}", "test.json", error);
}

struct UpgradeFileLoad : ::testing::Test {
  void SetUp() override {
    // Needed only for what its constructor registers; the object itself is gone when SetUp
    // returns. The handler named in the JSON is looked up as an asset instead.
    Assets assets;  // registers the types
    platform::AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
  }
  // The database is shared by the whole process, so the root set above would otherwise carry over
  // into later tests.
  void TearDown() override { platform::AssetDatabase::Get().Reset(); }
};

TEST_F(UpgradeFileLoad, AVehicleAndZoneAsDesignersWriteThemLoadAndSlipsAreNamed) {
  // The duration is pasted in as raw JSON text and belongs to the Speed part alone; the body keeps
  // its own 0.4.
  auto scene = [](const std::string& partDuration) {
    return R"({"name": "UpgradeZone", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true}},
        {"type": "UpgradeTrigger", "fields": {"upgradeTriggerTag": "Loader", "upgrade": {"asset": "UpgradeHandler"}}}]},
      {"name": "Body", "components": [{"type": "LoaderBodyUpgrade", "fields": {
          "upgrades": {"asset": "UpgradeHandler"}, "duration": 0.4, "scaleFactor": 0.05,
          "scaleDirection": [0, 0, 1], "brickHolder": {"ref": "Body/BrickHolder"}, "zShiftPerUpgrade": 0.2}}],
       "children": [
        {"name": "BrickHolder"},
        {"name": "Speed", "components": [{"type": "SpeedUpgradeVizual", "fields": {
            "upgrades": {"asset": "UpgradeHandler"}, "duration": )" +
           partDuration + R"(, "scaleFactor": 0.2, "scaleDirection": [1, 0, 0], "type": "OutBack"}}]},
        {"name": "Power", "components": [{"type": "PowerUpgradeVizual", "fields": {"upgrades": {"asset": "UpgradeHandler"}}}]},
        {"name": "Capacity", "components": [{"type": "CapacityUpgradeVizual", "fields": {"upgrades": {"asset": "UpgradeHandler"}}}]}]})";
  };
  TestWorld w;
  std::string error;
  EXPECT_TRUE(Build(scene("0.3"), error)) << error;
  // Same text apart from the duration, so the refusal can only come from the -2.
  EXPECT_FALSE(Build(scene("-2"), error));
  // The message has to lead a designer to the spot: object path, component type, then field.
  EXPECT_NE(error.find("Body/Speed › SpeedUpgradeVizual: field \"duration\""), std::string::npos) << error;
}

}  // namespace
