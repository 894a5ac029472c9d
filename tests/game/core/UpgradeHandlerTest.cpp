/*
 * Pins the upgrade shop: prices, the order of events in a purchase, the lock between the three
 * kinds, and the saving and restoring of levels. The fixture wires one UpgradeHandler to an
 * Inventory and a MovementSettings built in code, and a Journal subscribed to their events writes
 * down what happened and when. A purchase takes the money first, then raises the level and its
 * effect, then announces the upgrade. Stored levels are read and applied by Init(), which has to
 * run after the other two objects are initialised.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "game/core/Inventory.h"
#include "game/core/MovementSettings.h"
#include "game/core/UpgradeHandler.h"
#include "platform/log/Log.h"

using game::Inventory;
using game::MovementSettings;
using game::UpgradeHandler;

namespace {

// Writes down which events were raised, and what the handler looked like at that moment.
struct Journal {
  std::vector<std::string> lines;
  UpgradeHandler* upgrades = nullptr;
  Inventory* inventory = nullptr;
  // The level is read while the money event runs, so the line shows whether the purchase had
  // already raised it.
  void Money() { lines.push_back("money " + std::to_string(inventory->Money()) + " speed level " + Level()); }
  void Speed() { lines.push_back("speed " + Level()); }
  void Power() { lines.push_back("power"); }
  void Capacity() { lines.push_back("capacity"); }
  std::string Level() const { return std::to_string(upgrades->SpeedUpgradeLevel()); }
};

struct UpgradeHandlerTest : ::testing::Test {
  void SetUp() override {
    game::RegisterCoreTypes();
    core_test::SetField(inventory, "BaseCapacity", 10);
    core_test::SetField(movement, "BaseSpeed", 6.0f);
    core_test::SetField(movement, "BaseAcceleration", 0.15f);
    core_test::SetField(movement, "BaseStearing", 5.0f);
    core_test::SetField(upgrades, "inventory", &inventory);
    core_test::SetField(upgrades, "moveSettings", &movement);
    core_test::SetField(upgrades, "speedUpgradeValuePerLevel", 1.1f);
    core_test::SetField(upgrades, "stearingUpgradeValuePerLevel", 1.2f);
    core_test::SetField(upgrades, "capacityUpgradeValuePerLevel", 1.5f);
    // The base fields must be set before these calls, and the handler goes last since it applies
    // its levels to the other two.
    movement.Inti();
    inventory.Init();
    upgrades.Init();
    journal.upgrades = &upgrades;
    journal.inventory = &inventory;
    // Subscribing after the Init calls keeps the setup out of the journal. The two pointers are
    // set first because the handlers read through them.
    inventory.MoneyChanged.Add<&Journal::Money>(&journal);
    upgrades.SpeedUpgraded.Add<&Journal::Speed>(&journal);
    upgrades.PowerUpgraded.Add<&Journal::Power>(&journal);
    upgrades.CapacityUpgraded.Add<&Journal::Capacity>(&journal);
  }
  // Gives exactly the price of the next level of that kind.
  void Afford(int level) {
    // SetMoney raises the money event itself, so the journal is cleared afterwards and holds just
    // what the purchase adds.
    inventory.SetMoney(upgrades.GetCost(level));
    journal.lines.clear();
  }

  // Declared before the scope that refers to it, so it is destroyed after it. A new store for each
  // test means that levels start at 0.
  platform::MemorySaveStore store;
  core_test::ActiveStore active{store};
  Inventory inventory;
  MovementSettings movement;
  UpgradeHandler upgrades;
  Journal journal;
};

TEST_F(UpgradeHandlerTest, PricesGrowFromTheFloatFactor) {
  // The price is 1000 x 1.7^level with the fraction cut off: level 5 gives 14198.57 and costs
  // 14198. The factor as a float lies slightly above 1.7, which keeps 2890 whole; 1.7 squared as a
  // double falls just below 2.89 and could be cut to 2889.
  const int expected[] = {1000, 1700, 2890, 4913, 8352, 14198, 24137};
  for (int level = 0; level < 7; ++level) EXPECT_EQ(upgrades.GetCost(level), expected[level]) << "level " << level;
}

TEST_F(UpgradeHandlerTest, PricesPastTheIntRangeStayAtItsTop) {
  // One more level would multiply this by 1.7 to about 2.84 billion, past INT_MAX at about 2.15
  // billion.
  EXPECT_EQ(upgrades.GetCost(27), 1667712585);  // the last price that fits
  // At 5000 the power no longer fits a double either. Converting such a value to int is undefined,
  // so the limit has to apply before the conversion.
  for (int level : {28, 29, 100, 5000, INT_MAX}) EXPECT_EQ(upgrades.GetCost(level), INT_MAX) << "level " << level;
}

TEST_F(UpgradeHandlerTest, PurchaseAtExactlyThePriceLeavesZeroAndAnnouncesAfterTheMoney) {
  Afford(0);
  upgrades.UpgradeSpeed();
  EXPECT_EQ(inventory.Money(), 0);
  EXPECT_EQ(upgrades.SpeedUpgradeLevel(), 1);
  EXPECT_FLOAT_EQ(movement.Speed(), 6.0f * 1.1f);
  // One speed purchase raises both speed and steering, each by its own factor.
  EXPECT_FLOAT_EQ(movement.Stearing(), 5.0f * 1.2f);
  // Money subscribers run before the level changes; upgrade subscribers after.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"money 0 speed level 0", "speed 1"}));
}

TEST_F(UpgradeHandlerTest, PurchaseOneShortOfThePriceChangesNothingAndRaisesNothing) {
  struct Case {
    const char* name;
    void (UpgradeHandler::*buy)();
  };
  for (const Case c : {Case{"speed", &UpgradeHandler::UpgradeSpeed}, Case{"power", &UpgradeHandler::UpgradePower},
                       Case{"capacity", &UpgradeHandler::UpgradeCapacity}}) {
    SCOPED_TRACE(c.name);
    // One below the base price of 1000. A refused purchase changes nothing, so the three cases can
    // share the same handler.
    inventory.SetMoney(upgrades.GetCost(0) - 1);
    journal.lines.clear();
    (upgrades.*c.buy)();
    EXPECT_EQ(inventory.Money(), 999);
    EXPECT_EQ(upgrades.SpeedUpgradeLevel() + upgrades.PowerUpgradeLevel() + upgrades.CapacityUpgradeLevel(), 0);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_FLOAT_EQ(movement.Speed(), 6.0f);
    EXPECT_EQ(inventory.Capacity(), 10);
  }
}

TEST_F(UpgradeHandlerTest, CapacityLevelsTruncateTheProduct) {
  // Products before the cut: 10 x 1.5 = 15, 10 x 1.5^2 = 22.5 and 10 x 1.5^3 = 33.75.
  const int expected[] = {15, 22, 33};
  for (int i = 0; i < 3; ++i) {
    Afford(upgrades.CapacityUpgradeLevel());
    upgrades.UpgradeCapacity();
    EXPECT_EQ(inventory.Capacity(), expected[i]) << "level " << i + 1;
  }
  // Afford clears the journal before each purchase, so this line belongs to the third one.
  EXPECT_EQ(journal.lines.back(), "capacity");
}

TEST_F(UpgradeHandlerTest, PowerChangesNoGameValue) {
  Afford(0);
  upgrades.UpgradePower();
  EXPECT_EQ(upgrades.PowerUpgradeLevel(), 1);
  EXPECT_FLOAT_EQ(movement.Speed(), 6.0f);
  EXPECT_FLOAT_EQ(movement.Stearing(), 5.0f);
  EXPECT_EQ(inventory.Capacity(), 10);
  // Power still costs money and raises its event; it just has no effect on the other two objects.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"money 0 speed level 0", "power"}));
}

TEST_F(UpgradeHandlerTest, LockKeepsALeadingUpgradeWaitingUntilBothOthersCatchUp) {
  core_test::SetField(upgrades, "unlimitedUpgrades", false);
  // A kind locks once it is 3 levels ahead of either of the others.
  core_test::SetField(upgrades, "lockDifference", 3);
  for (int i = 0; i < 3; ++i) {
    // These purchases start with a lead of 0, 1 and 2, so all three are allowed.
    Afford(upgrades.SpeedUpgradeLevel());
    upgrades.UpgradeSpeed();
  }
  ASSERT_EQ(upgrades.SpeedUpgradeLevel(), 3);

  // The money is there, so it can only be the lock that refuses the purchase.
  Afford(3);
  upgrades.UpgradeSpeed();
  EXPECT_EQ(upgrades.SpeedUpgradeLevel(), 3) << "3 ahead of both: locked";
  EXPECT_EQ(inventory.Money(), upgrades.GetCost(3)) << "a refused purchase takes nothing";
  EXPECT_TRUE(journal.lines.empty());

  // Capacity at 1 cuts that lead to 2, but power is still at 0 and 3 behind, which is enough to
  // keep the lock.
  Afford(0);
  upgrades.UpgradeCapacity();
  Afford(3);
  upgrades.UpgradeSpeed();
  EXPECT_EQ(upgrades.SpeedUpgradeLevel(), 3) << "still 3 ahead of power";

  Afford(0);
  upgrades.UpgradePower();
  Afford(3);
  upgrades.UpgradeSpeed();
  EXPECT_EQ(upgrades.SpeedUpgradeLevel(), 4) << "2 ahead of both: open again";
}

// The fixture does not touch unlimitedUpgrades, so this also pins its code default. Speed ends 6
// levels ahead of the others.
TEST_F(UpgradeHandlerTest, UnlimitedUpgradesNeverLock) {
  for (int i = 0; i < 6; ++i) {
    Afford(upgrades.SpeedUpgradeLevel());
    upgrades.UpgradeSpeed();
  }
  EXPECT_EQ(upgrades.SpeedUpgradeLevel(), 6);
}

TEST_F(UpgradeHandlerTest, InitRestoresStoredLevelsAndAppliesThemWithoutEvents) {
  store.SetInt("Speed", 2);
  store.SetInt("Capacity", 5);
  store.SetInt("Power", 1);
  // The store is filled after SetUp has already initialised everything, so the three Init calls
  // are repeated in the same order to read it.
  movement.Inti();
  inventory.Init();
  journal.lines.clear();
  upgrades.Init();
  EXPECT_EQ(upgrades.SpeedUpgradeLevel(), 2);
  EXPECT_EQ(upgrades.CapacityUpgradeLevel(), 5);
  EXPECT_EQ(upgrades.PowerUpgradeLevel(), 1);
  // The expected value raises the float factor in double and rounds once at the end: 6 x 1.1^2 =
  // 7.26, and for steering 5 x 1.2^2 = 7.2.
  EXPECT_FLOAT_EQ(movement.Speed(), static_cast<float>(6.0f * std::pow(static_cast<double>(1.1f), 2)));
  EXPECT_FLOAT_EQ(movement.Stearing(), static_cast<float>(5.0f * std::pow(static_cast<double>(1.2f), 2)));
  EXPECT_FLOAT_EQ(movement.Acceleration(), 0.15f) << "acceleration is the movement controller's";
  EXPECT_EQ(inventory.Capacity(), 75);  // 10 x 1.5^5 = 75.9
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(UpgradeHandlerTest, InitLeavesTheLocksAsTheyWere) {
  core_test::SetField(upgrades, "unlimitedUpgrades", false);
  core_test::SetField(upgrades, "lockDifference", 1);
  Afford(0);
  upgrades.UpgradeSpeed();  // speed 1 ahead: locked
  // The next level scene restores levels that are even again; the flag is not recomputed.
  store.SetInt("Speed", 0);
  upgrades.Init();
  Afford(0);
  upgrades.UpgradeSpeed();
  // The lead is 0 and the money is there, yet the purchase is refused: the lock set by the first
  // purchase survives Init().
  EXPECT_EQ(upgrades.SpeedUpgradeLevel(), 0);
}

TEST_F(UpgradeHandlerTest, StoredLevelsOutsideWhatCanBePlayedAreBroughtIntoRangeWithOneWarning) {
  // With these factors steering runs out first: 5 x 1.2^29 is about 989, level 30 would be 1187,
  // above the fastest turn the vehicle can be played with.
  constexpr int kHighest = 29;
  struct Case {
    int speed, capacity, power;
    int expectSpeed, expectCapacity, expectPower;
  };
  // Negative levels go to 0 and those above the top go to kHighest, each kind on its own. Power
  // has the same top although it changes no game value.
  const std::vector<Case> cases = {
      {2, 5, 1, 2, 5, 1},
      {1000000000, -50, 2, kHighest, 0, 2},
      {0, 100000, 0, 0, kHighest, 0},
      {INT_MIN, INT_MAX, INT_MAX, 0, kHighest, kHighest},
      {kHighest, kHighest, kHighest, kHighest, kHighest, kHighest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.speed) + " " + std::to_string(c.capacity) + " " + std::to_string(c.power));
    // The handler and the log are reused from case to case, and the warning count below is a
    // total.
    platform::Log::Clear();
    store.SetInt("Speed", c.speed);
    store.SetInt("Capacity", c.capacity);
    store.SetInt("Power", c.power);
    movement.Inti();
    inventory.Init();
    upgrades.Init();
    EXPECT_EQ(upgrades.SpeedUpgradeLevel(), c.expectSpeed);
    EXPECT_EQ(upgrades.CapacityUpgradeLevel(), c.expectCapacity);
    EXPECT_EQ(upgrades.PowerUpgradeLevel(), c.expectPower);
    // One warning covers the whole restore, even when all three levels were out of range, as in
    // the INT_MIN case.
    const bool clamped = c.speed != c.expectSpeed || c.capacity != c.expectCapacity || c.power != c.expectPower;
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Warning), clamped ? 1u : 0u);
    EXPECT_TRUE(std::isfinite(movement.Speed()) && movement.Speed() > 0);
    EXPECT_TRUE(std::isfinite(movement.Stearing()) && movement.Stearing() > 0);
    EXPECT_GE(inventory.Capacity(), 10);
    // At level 29 the capacity is 10 x 1.5^29, about 1.28 million, far below INT_MAX. INT_MAX here
    // would mean that the capacity had run into its limit.
    EXPECT_LT(inventory.Capacity(), INT_MAX) << "a capacity the product still reaches";
  }
}

TEST_F(UpgradeHandlerTest, SaveWritesTheThreeLevelsInOrder) {
  core_test::RecordingSaveStore recording;
  // From here on this store takes the place of the fixture's, so Save() writes into the recording.
  core_test::ActiveStore scope(recording);
  Afford(0);
  upgrades.UpgradePower();
  upgrades.Save();
  EXPECT_EQ(recording.journal, (std::vector<std::string>{"Speed", "Capacity", "Power"}));
  EXPECT_EQ(recording.values.GetInt("Power"), 1);
}

TEST_F(UpgradeHandlerTest, ButtonsReachThePurchasesByOperationName) {
  // Buttons know a purchase by its name alone, so renaming an operation would break them without a
  // compile error. The purchases take no argument, hence the null.
  const platform::TypeInfo* type = platform::TypeRegistry::Get().Of<UpgradeHandler>();
  ASSERT_NE(type, nullptr);
  for (const char* name : {"UpgradeSpeed", "UpgradePower", "UpgradeCapacity"}) {
    const platform::OperationInfo* op = type->FindOperation(name);
    ASSERT_NE(op, nullptr) << name;
    // Each kind is still at level 0 when its turn comes, so all three cost the base price.
    Afford(0);
    op->invoke(&upgrades, nullptr);
  }
  EXPECT_EQ(upgrades.SpeedUpgradeLevel(), 1);
  EXPECT_EQ(upgrades.PowerUpgradeLevel(), 1);
  EXPECT_EQ(upgrades.CapacityUpgradeLevel(), 1);
}

}  // namespace
