// One guide line on its own: set up and hidden on the first frame, its start following the vehicle
// while shown, its end where the destination was at the start; and the guides' frame path.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/CoreTypes.h"
#include "game/core/Inventory.h"
#include "game/core/MovementSettings.h"
#include "game/core/UpgradeHandler.h"
#include "game/production/Loader.h"
#include "game/production/ProductionTypes.h"
#include "game/ui/Indicator.h"
#include "game/ui/IndicatorTypes.h"
#include "game/ui/Indicators.h"
#include "platform/assets/ValidationReport.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/tween/Ease.h"
#include "support/Fields.h"
#include "support/TestWorld.h"
#include "support/alloc/CountingAllocator.h"

namespace {

using game::Indicator;
using platform::LineRenderer;
using platform::Ref;
using platform::SceneObject;
using platform::Transform;
using platform::Vec3;

using testing_support::SetField;

const Vec3 kParked{2, 0, 3};
const Vec3 kStation{-20, 1, 8};

// A vehicle, a destination and the line between them, built as a file builds it.
struct IndicatorTest : ::testing::Test {
  testing_support::TestWorld world{0.02f};
  SceneObject* vehicle = nullptr;
  SceneObject* station = nullptr;
  SceneObject* lineObject = nullptr;
  Indicator* indicator = nullptr;

  IndicatorTest() {
    platform::RegisterRenderTypes();
    game::RegisterIndicatorTypes();
    vehicle = world.Create("Vehicle");
    vehicle->GetTransform().SetPosition(kParked);
    station = world.Create("Station");
    station->GetTransform().SetPosition(kStation);
  }

  // The line's object, with an authored line renderer or none.
  void Build(LineRenderer* (*author)(SceneObject&)) {
    lineObject = world.Create("UnloadIndicator");
    lineObject->SetActive(false);
    if (author) author(*lineObject);
    indicator = lineObject->AddComponent<Indicator>();
    SetField(*indicator, "source", Ref<Transform>(&vehicle->GetTransform()));
    SetField(*indicator, "target", Ref<Transform>(&station->GetTransform()));
    lineObject->SetActive(true);
  }

  LineRenderer& Line() const { return *indicator->LineRender(); }
};

TEST_F(IndicatorTest, TheFirstFrameLaysTheLineFromVehicleToDestinationAndHidesIt) {
  struct Case {
    const char* what;
    LineRenderer* (*author)(SceneObject&);
  };
  const Case cases[] = {
      {"no line renderer: one is added", nullptr},
      {"an authored line of many points in local space",
       [](SceneObject& o) {
         auto* l = o.AddComponent<LineRenderer>();
         l->SetPositionCount(5);
         l->SetUseWorldSpace(false);
         l->SetWidth(0.4f);
         return l;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(c.author);
    std::vector<LineRenderer*> lines;
    lineObject->GetComponents(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(indicator->LineRender(), lines[0]);
    EXPECT_TRUE(lineObject->ActiveSelf()) << "shown until its first frame";

    world.StepFrames(1);
    EXPECT_FALSE(lineObject->ActiveSelf());
    ASSERT_EQ(Line().PositionCount(), 2);
    EXPECT_TRUE(Line().UseWorldSpace());
    EXPECT_EQ(Line().WorldPosition(0), kParked);
    EXPECT_EQ(Line().WorldPosition(1), kStation);
    if (c.author) {
      EXPECT_EQ(Line().Width(), 0.4f) << "the line keeps its look";
    }
    world.World().Destroy(lineObject);
    world.StepFrames(1);
  }
}

TEST_F(IndicatorTest, AShownLineStartsAtTheVehicleAndEndsWhereTheDestinationFirstWas) {
  Build(nullptr);
  world.StepFrames(1);
  ASSERT_FALSE(lineObject->ActiveSelf());

  // Hidden, nothing follows.
  vehicle->GetTransform().SetPosition({5, 0, 5});
  world.StepFrames(2);
  EXPECT_EQ(Line().GetPosition(0), kParked);

  // Shown, the start is at the vehicle at once, before any frame draws it.
  lineObject->SetActive(true);
  EXPECT_EQ(Line().GetPosition(0), Vec3(5, 0, 5));

  // The destination moving after the first frame changes nothing.
  station->GetTransform().SetPosition({100, 0, 100});
  struct Step {
    Vec3 vehicleAt;
  };
  const Step steps[] = {{{6, 0, 5}}, {{7, 0.5f, 4}}, {{-3, 0, -9}}};
  for (const Step& s : steps) {
    vehicle->GetTransform().SetPosition(s.vehicleAt);
    world.StepFrames(1);
    EXPECT_EQ(Line().GetPosition(0), s.vehicleAt);
    EXPECT_EQ(Line().GetPosition(1), kStation);
    EXPECT_EQ(Line().PositionCount(), 2);
  }

  // Following a vehicle under a moving parent: the start is its world position.
  SceneObject* ferry = world.Create("Ferry");
  vehicle->GetTransform().SetParent(&ferry->GetTransform());
  ferry->GetTransform().SetPosition({1, 0, 0});
  world.StepFrames(1);
  EXPECT_EQ(Line().GetPosition(0), vehicle->GetTransform().Position());

  // A vehicle that is gone leaves the line where it was.
  const Vec3 last = Line().GetPosition(0);
  world.World().Destroy(vehicle);
  world.StepFrames(2);
  EXPECT_EQ(Line().GetPosition(0), last);
}

TEST_F(IndicatorTest, DesignerFieldsAndTheirChecks) {
  const platform::TypeInfo* t = platform::TypeRegistry::Get().Find("Indicator");
  ASSERT_NE(t, nullptr);
  std::vector<std::string> names;
  for (const platform::FieldInfo& f : t->fields) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"source", "target"}));

  SceneObject* o = world.Create("Unset");
  o->SetActive(false);
  auto* unset = o->AddComponent<Indicator>();
  platform::ValidationReport report;
  t->validate(*unset, report);
  std::vector<std::string> errors;
  for (const auto& e : report.Entries()) {
    if (e.severity == platform::ValidationReport::Severity::Error) errors.push_back(e.field);
  }
  EXPECT_EQ(errors, (std::vector<std::string>{"source", "target"}));

  // Without its ends it still sets up, hides and shows harmlessly.
  o->SetActive(true);
  world.StepFrames(1);
  EXPECT_FALSE(o->ActiveSelf());
  o->SetActive(true);
  world.StepFrames(2);
  EXPECT_EQ(unset->LineRender()->PositionCount(), 2);
}

// While the game plays the guides switch on and off with the load, the money, the zone and the
// bricks, and a shown line follows the vehicle: once warm, none of it takes from the heap.
TEST(IndicatorAllocationTest, WarmGuidesAllocateNothing) {
  game::RegisterCoreTypes();
  game::RegisterProductionTypes();
  game::RegisterIndicatorTypes();
  game::Inventory inventory;
  game::MovementSettings movement;
  game::UpgradeHandler upgrades;
  testing_support::TestWorld world{0.02f};
  SetField(upgrades, "inventory", &inventory);
  SetField(upgrades, "moveSettings", &movement);
  inventory.Init();
  upgrades.Init();
  inventory.SetCapacity(3);

  SceneObject* vehicle = world.Create("Vehicle");
  vehicle->SetActive(false);
  SceneObject* holder = world.Create("Holder", &vehicle->GetTransform());
  auto* loader = vehicle->AddComponent<game::Loader>();
  SetField(*loader, "holder", Ref<Transform>(&holder->GetTransform()));
  SetField(*loader, "layout", platform::Vec2i(1, 1));
  SetField(*loader, "loadAnimationDuration", 0.05f);
  SetField(*loader, "loadAnimationType", platform::Ease::Linear);
  vehicle->SetActive(true);
  SceneObject* brick = world.Create("Brick");

  auto line = [&](const char* name, Vec3 to) {
    SceneObject* end = world.Create("Target");
    end->GetTransform().SetPosition(to);
    SceneObject* o = world.Create(name);
    o->SetActive(false);
    auto* i = o->AddComponent<Indicator>();
    SetField(*i, "source", Ref<Transform>(&vehicle->GetTransform()));
    SetField(*i, "target", Ref<Transform>(&end->GetTransform()));
    o->SetActive(true);
    return i;
  };
  Indicator* lines[] = {line("Unload", {-10, 0, 0}), line("Build", {0, 0, 10}), line("Upgrade", {10, 0, 0})};
  SceneObject* guidesObject = world.Create("Indicators");
  guidesObject->SetActive(false);
  auto* guides = guidesObject->AddComponent<game::Indicators>();
  SetField(*guides, "inventory", &inventory);
  SetField(*guides, "upgrades", &upgrades);
  SetField(*guides, "loader", Ref<game::Loader>(loader));
  SetField(*guides, "unloadIndicator", Ref<Indicator>(lines[0]));
  SetField(*guides, "buildIndicator", Ref<Indicator>(lines[1]));
  SetField(*guides, "upgradeIndicator", Ref<Indicator>(lines[2]));
  guidesObject->SetActive(true);
  world.StepFrames(1);

  // One round of play: each line shown for a while as the vehicle drives, then hidden.
  std::vector<bool> shownMidRound;
  shownMidRound.reserve(32);
  float x = 0;
  auto round = [&] {
    inventory.SetCollected(3);
    inventory.SetMoney(1000);
    loader->CollectItem(brick->GetTransform());
    for (int f = 0; f < 5; ++f) {
      vehicle->GetTransform().SetPosition({x += 0.25f, 0, 0});
      world.StepFrames(1);
    }
    for (Indicator* i : lines) {
      shownMidRound.push_back(i->GetObject().ActiveSelf() && i->LineRender()->GetPosition(0) == Vec3(x, 0, 0));
    }
    inventory.SetCollected(0);
    upgrades.UpgradeZoneEntered.Raise(true);
    loader->Load();
    world.StepFrames(3);
  };
  for (int i = 0; i < 3; ++i) round();

  testing_support::AllocationScope scope;
  for (int i = 0; i < 3; ++i) round();
  EXPECT_EQ(scope.Count(), 0u);
  for (bool shown : shownMidRound) EXPECT_TRUE(shown);
}

}  // namespace
