/*
 * Checks how Inventory stores the collected load and the money, when it raises its two change
 * events, and how the balance travels to and from the save store. The fixture hooks one counter to
 * each event and makes an in-memory store the active one, so a test can write a value, read it
 * back and count the events. Writes raise events but Init does not, which is why the counters are
 * zeroed after the starting values are set.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "CoreTestSupport.h"
#include "game/core/Inventory.h"
#include "platform/log/Log.h"
#include "platform/save/MemorySaveStore.h"

using game::Inventory;

namespace {

struct Counter {
  int raised = 0;
  void Hear() { ++raised; }
};

struct InventoryTest : ::testing::Test {
  void SetUp() override {
    game::RegisterCoreTypes();
    inventory.CollectedChanged.Add<&Counter::Hear>(&collectedEvents);
    inventory.MoneyChanged.Add<&Counter::Hear>(&moneyEvents);
  }
  // The store is declared before the object that makes it active, since that one is built from it
  // and has to be destroyed first.
  platform::MemorySaveStore store;
  core_test::ActiveStore active{store};
  Inventory inventory;
  Counter collectedEvents, moneyEvents;
};

// Each write stores max(value, 0) and raises exactly once, whether the value changed or not.
TEST_F(InventoryTest, WritesClampAtZeroAndRaiseOnEveryWrite) {
  struct Case {
    int start, written, stored;
  };
  for (const Case c : std::vector<Case>{{0, -5, 0}, {3, 3, 3}, {3, 7, 7}, {0, INT_MIN, 0}, {5, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.start << " <- " << c.written);
    inventory.SetCollected(c.start);
    inventory.SetMoney(c.start);
    // Setting the starting values has already raised both events, so the counts start again here.
    collectedEvents.raised = moneyEvents.raised = 0;

    inventory.SetCollected(c.written);
    EXPECT_EQ(inventory.Collected(), c.stored);
    EXPECT_EQ(collectedEvents.raised, 1);
    EXPECT_EQ(moneyEvents.raised, 0);

    inventory.SetMoney(c.written);
    EXPECT_EQ(inventory.Money(), c.stored);
    EXPECT_EQ(moneyEvents.raised, 1);
    // Still 1 from the collected write above: a money write must not raise the other event.
    EXPECT_EQ(collectedEvents.raised, 1);
  }
}

TEST_F(InventoryTest, AddMoneySaturatesInsteadOfWrappingAndRaisesOnce) {
  struct Case {
    int start, added, result;
  };
  // INT_MAX - 1 plus 5 would overflow a signed int, so the sum stops at INT_MAX. At the other end
  // 10 - 25 is -15 and is stored as 0.
  for (const Case c : std::vector<Case>{
           {10, 5, 15}, {INT_MAX - 1, 5, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX}, {10, -25, 0}, {0, INT_MIN, 0}}) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.added);
    inventory.SetMoney(c.start);
    moneyEvents.raised = 0;
    inventory.AddMoney(c.added);
    EXPECT_EQ(inventory.Money(), c.result);
    EXPECT_EQ(moneyEvents.raised, 1);
  }
}

// Capacity does not clamp a write: 35 stays 35 with room for 20, so callers that fill the load
// have to check the capacity themselves.
TEST_F(InventoryTest, LoadIsNotLimitedByCapacity) {
  inventory.SetCapacity(20);
  inventory.SetCollected(35);
  EXPECT_EQ(inventory.Collected(), 35);
}

TEST_F(InventoryTest, InitEmptiesTheLoadRestoresTheBalanceResetsCapacityAndRaisesNothing) {
  core_test::SetField(inventory, "BaseCapacity", 20);
  inventory.SetCollected(12);
  inventory.SetMoney(99);
  // Differs from the base of 20, so the check after Init shows that the capacity was really reset.
  inventory.SetCapacity(31);
  collectedEvents.raised = moneyEvents.raised = 0;

  inventory.Init();  // no "money" key yet
  EXPECT_EQ(inventory.Collected(), 0);
  EXPECT_EQ(inventory.Money(), 0);
  EXPECT_EQ(inventory.Capacity(), 20);

  store.SetInt("money", 4321);
  inventory.Init();
  EXPECT_EQ(inventory.Money(), 4321);
  EXPECT_EQ(collectedEvents.raised, 0);
  EXPECT_EQ(moneyEvents.raised, 0);
}

TEST_F(InventoryTest, ANegativeSavedBalanceIsRestoredAsZeroWithOneWarning) {
  // Emptied first so that the count below covers only the warning from this Init.
  platform::Log::Clear();
  store.SetInt("money", -5);
  inventory.Init();
  EXPECT_EQ(inventory.Money(), 0);
  EXPECT_EQ(platform::Log::Count(platform::LogLevel::Warning, "-5"), 1u);
  inventory.Save();
  // The default of -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(store.GetInt("money", -1), 0) << "and saved back as played";
}

TEST_F(InventoryTest, SaveStoresTheBalanceUnderLowerCaseMoney) {
  inventory.SetMoney(250);
  inventory.Save();
  EXPECT_EQ(store.GetInt("money", -1), 250);
  EXPECT_FALSE(store.HasKey("Money"));
  // One write in total: SetMoney changes only the value in memory, and Save does the storing.
  EXPECT_EQ(store.WriteCount(), 1u);
}

}  // namespace
