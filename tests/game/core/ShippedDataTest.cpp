/*
 * Loads the real data assets from the source tree, runs the validation over them and plays one
 * purchase of capacity and of speed to pin the starting economy. A second group builds the same
 * types in code with bad values and reads what their registered checks report. The asset database
 * is shared by the whole process, so the fixture sets its root before a test and resets it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "CoreTestSupport.h"
#include "game/core/Inventory.h"
#include "game/core/MovementSettings.h"
#include "game/core/UpgradeHandler.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/AssetMessage.h"
#include "platform/assets/ValidationReport.h"
#include "support/TestWorld.h"

namespace {

// The data assets the game ships with load, pass their checks and play as the designer page says.
struct ShippedDataTest : ::testing::Test {
  void SetUp() override {
    game::RegisterCoreTypes();
    platform::AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
  }
  // The economy test changes the loaded assets by buying upgrades, and the root was set for this
  // fixture; neither may carry over into the next test.
  void TearDown() override { platform::AssetDatabase::Get().Reset(); }
  testing_support::TestWorld world;
};

TEST_F(ShippedDataTest, CoreDataAssetsValidateWithoutFaults) {
  const std::string data = std::string(DIG_ASSETS_DIR) + "/data/";
  for (const char* file : {"Inventory.json", "MovementSettings.json", "UpgradeHandler.json"}) {
    const auto messages = platform::AssetDatabase::Get().Validate({data + file});
    // ADD_FAILURE does not end the test, so one run lists the messages of all three files.
    for (const auto& m : messages) ADD_FAILURE() << m.text;
  }
}

TEST_F(ShippedDataTest, TheEconomyStartsAtTheDesignedValues) {
  auto& db = platform::AssetDatabase::Get();
  auto* upgrades = db.LoadDataAsset<game::UpgradeHandler>("UpgradeHandler");
  auto* inventory = db.LoadDataAsset<game::Inventory>("Inventory");
  auto* movement = db.LoadDataAsset<game::MovementSettings>("MovementSettings");
  // The pointers are used right below, so a failed load has to end the test here.
  ASSERT_TRUE(upgrades && inventory && movement);

  movement->Inti();
  inventory->Init();
  // The handler comes last because its Init() applies the stored levels to the other two assets,
  // which need their base values by then.
  upgrades->Init();
  EXPECT_EQ(inventory->Capacity(), 20);
  EXPECT_FLOAT_EQ(movement->Speed(), 6.0f);
  EXPECT_FLOAT_EQ(movement->Stearing(), 6.0f);
  EXPECT_FLOAT_EQ(movement->Acceleration(), 0.15f);
  EXPECT_EQ(upgrades->GetCost(0), 1000);
  // Two levels of growth by 1.7: 1000 x 1.7 x 1.7 = 2890.
  EXPECT_EQ(upgrades->GetCost(2), 2890);

  // The handler works on the shared assets it names: buying reaches them.
  inventory->SetMoney(2 * 1000);  // the first level of each costs the base price
  upgrades->UpgradeCapacity();
  upgrades->UpgradeSpeed();
  // One level each: 20 x 1.25 = 25 capacity, 6 x 1.1 = 6.6 speed and 6 x 1.08 = 6.48 steering.
  EXPECT_EQ(inventory->Capacity(), 25);
  EXPECT_FLOAT_EQ(movement->Speed(), 6.6f);
  EXPECT_FLOAT_EQ(movement->Stearing(), 6.48f);
  EXPECT_EQ(inventory->Money(), 0);
}

// What a type's check says about an object, as "error field" / "warning field" lines.
std::vector<std::string> Check(const platform::Referenceable& object) {
  const platform::TypeInfo* type = platform::TypeRegistry::Get().TypeOf(object);
  platform::ValidationReport report;
  // An unregistered type, or one without a check, also gives an empty list, so an empty result
  // means "passed" only for types that SetUp registered with a check.
  if (type && type->validate) type->validate(object, report);
  std::vector<std::string> lines;
  for (const auto& e : report.Entries()) {
    lines.push_back((e.severity == platform::ValidationReport::Severity::Error ? "error " : "warning ") + e.field);
  }
  return lines;
}

TEST_F(ShippedDataTest, ValuesTheGameCannotRunWithAreRefused) {
  game::Inventory inventory;
  EXPECT_EQ(Check(inventory), std::vector<std::string>{"error BaseCapacity"}) << "the code default of 0";
  core_test::SetField(inventory, "BaseCapacity", 1);
  EXPECT_TRUE(Check(inventory).empty());

  game::MovementSettings movement;
  core_test::SetField(movement, "BaseSpeed", 6.0f);
  core_test::SetField(movement, "BaseStearing", 6.0f);
  // Speed and steering are valid here, so the one line left shows that an acceleration above the
  // range is a warning and not an error.
  core_test::SetField(movement, "BaseAcceleration", 1.5f);
  EXPECT_EQ(Check(movement), std::vector<std::string>{"warning BaseAcceleration"});

  game::UpgradeHandler upgrades;
  EXPECT_EQ(Check(upgrades), (std::vector<std::string>{"error inventory", "error moveSettings"}));
  core_test::SetField(upgrades, "inventory", &inventory);
  core_test::SetField(upgrades, "moveSettings", &movement);
  // The lock difference matters only while upgrades can lock, so the unlimited mode is switched
  // off before 0 is tried.
  core_test::SetField(upgrades, "unlimitedUpgrades", false);
  core_test::SetField(upgrades, "lockDifference", 0);
  core_test::SetField(upgrades, "capacityUpgradeValuePerLevel", 0.0f);
  // The lines are compared in order, so the order of the checks inside the type is part of the
  // expectation. The warning of the referenced movement settings does not appear: the handler
  // reports its own fields.
  EXPECT_EQ(Check(upgrades), (std::vector<std::string>{"error capacityUpgradeValuePerLevel", "error lockDifference"}));
}

}  // namespace
