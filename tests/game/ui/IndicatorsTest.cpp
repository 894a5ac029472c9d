// The level's three guide lines shown and hidden from the game's announcements: the load against
// the capacity, the money against the cheapest upgrade and the upgrade zone, the bricks joining
// and leaving the carried stack.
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
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/tween/Ease.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

namespace {

using game::Indicator;
using game::Indicators;
using game::UpgradeHandler;
using platform::Ref;
using platform::SceneObject;
using platform::Transform;
using platform::Vec3;

using testing_support::SetField;

bool Shown(const Indicator* i) { return i->GetObject().ActiveInHierarchy(); }

// A level's guide set-up: the vehicle with its carried stack, three destinations, a line to each
// and the Indicators that switches them, built as a file builds it (fields first, then live). The
// economy is at its defaults (prices 1000, 1700, 2890, 4913 ...) with a capacity of 5.
struct IndicatorsTest : ::testing::Test {
  // Data assets outlive the scenes that use them.
  game::Inventory inventory;
  game::MovementSettings movement;
  UpgradeHandler upgrades;
  testing_support::TestWorld world{0.02f};

  SceneObject* vehicle = nullptr;
  game::Loader* loader = nullptr;
  Indicator* unload = nullptr;
  Indicator* build = nullptr;
  Indicator* upgrade = nullptr;
  SceneObject* guidesObject = nullptr;
  Indicators* guides = nullptr;
  std::vector<SceneObject*> bricks;

  void SetUp() override {
    game::RegisterCoreTypes();
    game::RegisterProductionTypes();
    game::RegisterIndicatorTypes();
    SetField(upgrades, "inventory", &inventory);
    SetField(upgrades, "moveSettings", &movement);
    inventory.Init();
    upgrades.Init();
    inventory.SetCapacity(5);

    vehicle = world.Create("Vehicle");
    vehicle->SetActive(false);
    SceneObject* holder = world.Create("Holder", &vehicle->GetTransform());
    loader = vehicle->AddComponent<game::Loader>();
    SetField(*loader, "holder", Ref<Transform>(&holder->GetTransform()));
    SetField(*loader, "offset", Vec3(1, 1, 1));
    SetField(*loader, "layout", platform::Vec2i(2, 2));
    SetField(*loader, "loadAnimationDuration", 0.1f);
    SetField(*loader, "loadAnimationType", platform::Ease::Linear);
    vehicle->SetActive(true);

    unload = Line("UnloadIndicator", Vec3(-20, 0, 0));
    build = Line("BuildIndicator", Vec3(0, 0, 40));
    upgrade = Line("UpgradeIndicator", Vec3(15, 0, -5));

    guidesObject = world.Create("Indicators");
    guidesObject->SetActive(false);
    guides = guidesObject->AddComponent<Indicators>();
    SetField(*guides, "inventory", &inventory);
    SetField(*guides, "upgrades", &upgrades);
    SetField(*guides, "loader", Ref<game::Loader>(loader));
    SetField(*guides, "unloadIndicator", Ref<Indicator>(unload));
    SetField(*guides, "buildIndicator", Ref<Indicator>(build));
    SetField(*guides, "upgradeIndicator", Ref<Indicator>(upgrade));
    guidesObject->SetActive(true);
    world.StepFrames(1);  // every line sets itself up and hides
  }

  Indicator* Line(const char* name, Vec3 destination) {
    SceneObject* end = world.Create((std::string(name) + "Target").c_str());
    end->GetTransform().SetPosition(destination);
    SceneObject* o = world.Create(name);
    o->SetActive(false);
    auto* line = o->AddComponent<Indicator>();
    SetField(*line, "source", Ref<Transform>(&vehicle->GetTransform()));
    SetField(*line, "target", Ref<Transform>(&end->GetTransform()));
    o->SetActive(true);
    return line;
  }

  // Levels as a saved game restores them.
  void Restore(int speedLevel, int capacityLevel, int powerLevel) {
    world.Store().SetInt(UpgradeHandler::SPEED_UPGRADE, speedLevel);
    world.Store().SetInt(UpgradeHandler::CAPACITY_UPGRADE, capacityLevel);
    world.Store().SetInt(UpgradeHandler::POWER_UPGRADE, powerLevel);
    upgrades.Init();
  }

  // A brick from the yard joins the stack.
  void PickUpBrick() {
    SceneObject* brick = world.Create("Brick");
    bricks.push_back(brick);
    loader->CollectItem(brick->GetTransform());
  }
  // The bridge asks the stack for a brick and keeps what it gets.
  void BridgeTakes() { loader->Load(); }

  std::vector<bool> Lines() const { return {Shown(unload), Shown(build), Shown(upgrade)}; }
};

using Shows = std::vector<bool>;

TEST_F(IndicatorsTest, EveryLineStartsHiddenAndWaitsForTheFirstAnnouncement) {
  EXPECT_EQ(Lines(), (Shows{false, false, false}));

  // A level that starts full and rich (its start sets the balance and a capacity of 0 before the
  // upgrade handler computes it, without announcing either) still shows nothing, also when the
  // guides are switched off and on again.
  world.Store().SetInt(game::Inventory::MONEY, 5000);
  inventory.Init();
  ASSERT_EQ(inventory.Capacity(), 0);
  ASSERT_EQ(inventory.Money(), 5000);
  guides->SetEnabled(false);
  guides->SetEnabled(true);
  world.StepFrames(3);
  EXPECT_EQ(Lines(), (Shows{false, false, false}));

  // Enabling keeps whatever the lines show.
  inventory.SetCollected(0);
  ASSERT_TRUE(Shown(unload));
  guides->SetEnabled(false);
  guides->SetEnabled(true);
  world.StepFrames(1);
  EXPECT_EQ(Lines(), (Shows{true, false, false}));
}

TEST_F(IndicatorsTest, UnloadLineFollowsTheLoadAgainstTheCapacity) {
  struct Step {
    int collected;
    bool shown;
    const char* why;
  };
  const Step steps[] = {
      {1, false, "a light load"},
      {4, false, "one below capacity"},
      {5, true, "exactly at capacity is full"},
      {7, true, "beyond capacity is accepted and still full"},
      {5, true, "unloading down to capacity"},
      {4, false, "one piece below capacity hides it"},
      {4, false, "the same load written again"},
      {-3, false, "stored as 0"},
      {5, true, "full again"},
      {5, true, "the same full load written again"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.why);
    inventory.SetCollected(s.collected);
    world.StepFrames(1);
    EXPECT_EQ(Shown(unload), s.shown);
    EXPECT_FALSE(Shown(build));
    EXPECT_FALSE(Shown(upgrade));
  }

  // A new capacity is silent: the line keeps its state until the load next changes.
  inventory.SetCapacity(8);
  world.StepFrames(1);
  EXPECT_TRUE(Shown(unload));
  inventory.SetCollected(inventory.Collected());
  EXPECT_FALSE(Shown(unload));
}

TEST_F(IndicatorsTest, UpgradeLineShowsWhenMoneyCoversTheCheapestNextLevel) {
  struct Case {
    int speed, capacity, power;
    int money;
    bool shown;
  };
  // Prices: level 0 1000, 1 1700, 2 2890, 3 4913.
  const Case cases[] = {
      {0, 0, 0, 999, false},  {0, 0, 0, 1000, true},  // equality is affordable
      {2, 1, 3, 1699, false}, {2, 1, 3, 1700, true},  // capacity is the cheapest
      {0, 2, 2, 999, false},  {0, 2, 2, 1000, true},  // speed is
      {1, 1, 0, 999, false},  {1, 1, 0, 1000, true},  // power is
      {3, 3, 3, 4912, false}, {3, 3, 3, 4913, true}, {1, 1, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "levels " << c.speed << "/" << c.capacity << "/" << c.power << ", money "
                                      << c.money);
    upgrades.UpgradeZoneEntered.Raise(false);  // hidden to begin with
    ASSERT_FALSE(Shown(upgrade));
    Restore(c.speed, c.capacity, c.power);
    inventory.SetMoney(c.money);
    EXPECT_EQ(Shown(upgrade), c.shown);
    EXPECT_EQ(inventory.Money(), c.money);
  }
}

TEST_F(IndicatorsTest, OnlyTheUpgradeZoneHidesTheUpgradeLine) {
  inventory.SetMoney(1500);
  ASSERT_TRUE(Shown(upgrade));
  // Spending below every price leaves it shown.
  inventory.SetMoney(200);
  world.StepFrames(2);
  EXPECT_TRUE(Shown(upgrade));

  // Entering the zone hides it; a change of money inside the zone that covers a price shows it
  // again, and leaving hides it as entering does.
  for (bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "entering" : "leaving");
    upgrades.UpgradeZoneEntered.Raise(enter);
    EXPECT_FALSE(Shown(upgrade));
    inventory.SetMoney(1500);
    EXPECT_TRUE(Shown(upgrade));
    upgrades.UpgradeZoneEntered.Raise(enter);
    EXPECT_FALSE(Shown(upgrade));
    upgrades.UpgradeZoneEntered.Raise(enter);  // again: stays hidden
    EXPECT_FALSE(Shown(upgrade));
  }

  // After leaving with enough money the line stays away until the money next changes, also when
  // it changes to the same balance.
  world.StepFrames(5);
  EXPECT_FALSE(Shown(upgrade));
  inventory.SetMoney(inventory.Money());
  EXPECT_TRUE(Shown(upgrade));
}

TEST_F(IndicatorsTest, APurchaseInTheZoneComparesWithThePricesBeforeIt) {
  // Speed and power at level 1 (1700 each), capacity at 0 (1000): buying capacity with 2000 leaves
  // 1000. The balance is announced before the level rises, so it still covers the old cheapest
  // price and the line shows inside the zone, although every next level now costs 1700.
  Restore(1, 0, 1);
  inventory.SetMoney(2000);
  upgrades.UpgradeZoneEntered.Raise(true);
  ASSERT_FALSE(Shown(upgrade));
  upgrades.UpgradeCapacity();
  ASSERT_EQ(upgrades.CapacityUpgradeLevel(), 1);
  ASSERT_EQ(inventory.Money(), 1000);
  EXPECT_TRUE(Shown(upgrade));

  upgrades.UpgradeZoneEntered.Raise(false);
  EXPECT_FALSE(Shown(upgrade));
  // With the new prices the same balance no longer shows it.
  inventory.SetMoney(1000);
  EXPECT_FALSE(Shown(upgrade));
  inventory.SetMoney(1700);
  EXPECT_TRUE(Shown(upgrade));
}

TEST_F(IndicatorsTest, TheUpgradeLineTakesNoAccountOfLocks) {
  // Prices that fall with the level make a locked leader the cheapest upgrade.
  SetField(upgrades, "unlimitedUpgrades", false);
  SetField(upgrades, "lockDifference", 1);
  SetField(upgrades, "costIncrementFactor", 0.5f);
  inventory.SetMoney(1000);
  upgrades.UpgradeCapacity();  // capacity now leads by 1: locked, and its next level costs 500
  ASSERT_EQ(upgrades.CapacityUpgradeLevel(), 1);
  ASSERT_EQ(upgrades.GetCost(1), 500);
  inventory.SetMoney(500);
  upgrades.UpgradeCapacity();
  ASSERT_EQ(upgrades.CapacityUpgradeLevel(), 1) << "the capacity upgrade should be locked";
  ASSERT_EQ(inventory.Money(), 500);
  upgrades.UpgradeZoneEntered.Raise(false);
  ASSERT_FALSE(Shown(upgrade));

  inventory.SetMoney(500);
  EXPECT_TRUE(Shown(upgrade));
}

TEST_F(IndicatorsTest, BuildLineFromABrickPickedUpToTheFirstBrickTheBridgeTakes) {
  struct Step {
    void (IndicatorsTest::*act)();
    int carried;
    bool shown;
    const char* why;
  };
  const Step steps[] = {
      {&IndicatorsTest::PickUpBrick, 1, true, "the first brick picked up"},
      {&IndicatorsTest::PickUpBrick, 2, true, "more bricks"},
      {&IndicatorsTest::PickUpBrick, 3, true, "more bricks"},
      {&IndicatorsTest::BridgeTakes, 2, false, "the bridge's first brick, bricks still carried"},
      {&IndicatorsTest::BridgeTakes, 1, false, "the next one"},
      {&IndicatorsTest::PickUpBrick, 2, true, "picked up again"},
      {&IndicatorsTest::BridgeTakes, 1, false, "taken again"},
      {&IndicatorsTest::BridgeTakes, 0, false, "the last one"},
      {&IndicatorsTest::BridgeTakes, 0, false, "asking an empty stack"},
      {&IndicatorsTest::PickUpBrick, 1, true, "a new load"},
      {&IndicatorsTest::BridgeTakes, 0, false, "delivered"},
      {&IndicatorsTest::BridgeTakes, 0, false, "an empty stack asked while hidden"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.why);
    (this->*s.act)();
    world.StepFrames(2);
    EXPECT_EQ(loader->CarriedCount(), s.carried);
    EXPECT_EQ(Lines(), (Shows{false, s.shown, false}));
  }
}

TEST_F(IndicatorsTest, SwitchedOffTheGuidesFollowNothingAndLeaveNoSubscriptionsBehind) {
  const std::size_t before[] = {inventory.CollectedChanged.Count(), inventory.MoneyChanged.Count(),
                                upgrades.UpgradeZoneEntered.Count(), loader->Collected.Count(), loader->Unload.Count()};
  auto counts = [&] {
    return std::vector<std::size_t>{inventory.CollectedChanged.Count(), inventory.MoneyChanged.Count(),
                                    upgrades.UpgradeZoneEntered.Count(), loader->Collected.Count(),
                                    loader->Unload.Count()};
  };
  ASSERT_GE(before[0], 1u);

  guides->SetEnabled(false);
  const std::vector<std::size_t> off = counts();
  for (std::size_t i = 0; i < off.size(); ++i) EXPECT_EQ(off[i] + 1, before[i]) << "subscription " << i;
  inventory.SetCollected(9);
  inventory.SetMoney(100000);
  PickUpBrick();
  world.StepFrames(2);
  EXPECT_EQ(Lines(), (Shows{false, false, false}));

  // Back on, each announcement is followed once more, and only once.
  guides->SetEnabled(true);
  guides->SetEnabled(false);
  guides->SetEnabled(true);
  EXPECT_EQ(counts(), std::vector<std::size_t>(std::begin(before), std::end(before)));
  inventory.SetMoney(100000);
  inventory.SetCollected(9);
  PickUpBrick();
  EXPECT_EQ(Lines(), (Shows{true, true, true}));

  // Gone with its level object: nothing is left on the data assets.
  world.World().Destroy(guidesObject);
  EXPECT_EQ(inventory.CollectedChanged.Count() + 1, before[0]);
  EXPECT_EQ(inventory.MoneyChanged.Count() + 1, before[1]);
  EXPECT_EQ(upgrades.UpgradeZoneEntered.Count() + 1, before[2]);
  world.StepFrames(1);
}

TEST_F(IndicatorsTest, LinesOrAStackThatAreGoneAreSkipped) {
  world.World().Destroy(&upgrade->GetObject());
  world.World().Destroy(vehicle);  // the stack, and the lines' start, with it
  world.StepFrames(1);
  inventory.SetMoney(5000);
  upgrades.UpgradeZoneEntered.Raise(true);
  inventory.SetCollected(5);
  world.StepFrames(2);
  EXPECT_TRUE(Shown(unload));
  guides->SetEnabled(false);
  guides->SetEnabled(true);
  inventory.SetCollected(0);
  EXPECT_FALSE(Shown(unload));
}

TEST_F(IndicatorsTest, DesignerFieldsAndTheirChecks) {
  const platform::TypeInfo* t = platform::TypeRegistry::Get().Find("Indicators");
  ASSERT_NE(t, nullptr);
  std::vector<std::string> names;
  for (const platform::FieldInfo& f : t->fields) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"inventory", "upgrades", "loader", "unloadIndicator", "buildIndicator",
                                             "upgradeIndicator"}));

  SceneObject* o = world.Create("Unset");
  o->SetActive(false);
  auto* unset = o->AddComponent<Indicators>();
  platform::ValidationReport report;
  t->validate(*unset, report);
  std::vector<std::string> errors, warnings;
  for (const auto& e : report.Entries()) {
    (e.severity == platform::ValidationReport::Severity::Error ? errors : warnings).push_back(e.field);
  }
  EXPECT_EQ(errors, (std::vector<std::string>{"inventory", "upgrades", "loader"}));
  EXPECT_EQ(warnings, (std::vector<std::string>{"unloadIndicator", "buildIndicator", "upgradeIndicator"}));

  report.Clear();
  t->validate(*guides, report);
  EXPECT_TRUE(report.Entries().empty());

  // Without any lines the guides run harmlessly.
  SetField(*unset, "inventory", &inventory);
  SetField(*unset, "upgrades", &upgrades);
  SetField(*unset, "loader", Ref<game::Loader>(loader));
  o->SetActive(true);
  inventory.SetCollected(10);
  inventory.SetMoney(10000);
  upgrades.UpgradeZoneEntered.Raise(true);
  PickUpBrick();
  BridgeTakes();
  world.StepFrames(1);
}

}  // namespace
