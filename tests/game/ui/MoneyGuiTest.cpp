#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/CoreTypes.h"
#include "game/core/Inventory.h"
#include "game/ui/HudTypes.h"
#include "game/ui/MoneyGui.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTypes.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

namespace {

using game::Inventory;
using game::MoneyGui;
using platform::SceneObject;
using platform::UiText;

using testing_support::SetField;

// A money display on a canvas, built switched off and set up before it goes live, as a loaded
// level would.
struct MoneyGuiTest : ::testing::Test {
  void SetUp() override {
    platform::RegisterUiTypes();
    game::RegisterCoreTypes();
    game::RegisterHudTypes();
    SceneObject* canvas = world.Create("Canvas");
    canvas->AddComponent<platform::Canvas>();
    display = world.Create("Money", &canvas->GetTransform());
    display->SetActive(false);
    text = display->AddComponent<UiText>();
    text->SetText("authored");
    gui = display->AddComponent<MoneyGui>();
    SetField(*gui, "inventory", &inventory);
    SetField(*gui, "text", platform::Ref<UiText>(text));
  }

  Inventory inventory;  // data assets outlive the scenes that use them
  testing_support::TestWorld world;
  SceneObject* display = nullptr;
  UiText* text = nullptr;
  MoneyGui* gui = nullptr;
};

TEST_F(MoneyGuiTest, ShowsEveryReportedBalanceAsTheMoneyFormatterWritesItWithoutASign) {
  display->SetActive(true);
  EXPECT_EQ(text->Text(), "0");  // at once when enabled
  const std::vector<std::pair<int, std::string_view>> cases = {
      {500, "500"},        {9999, "9999"},     {10000, "10000"},   {15000, "15k"},  {15500, "15.50k"},
      {123456, "123.46k"}, {1000000, "1000k"}, {2500000, "2.50M"}, {3000000, "3M"}, {0, "0"},
  };
  for (const auto& [balance, shown] : cases) {
    SCOPED_TRACE(balance);
    inventory.SetMoney(balance);
    EXPECT_EQ(text->Text(), shown);
  }
  inventory.AddMoney(1);  // every way of paying the player reports the change
  EXPECT_EQ(text->Text(), "1");
}

TEST_F(MoneyGuiTest, TheLevelStartSetsTheBalanceSilentlyAndTheFirstFrameShowsIt) {
  // The display may go live before the game manager restores the balance in the same load.
  display->SetActive(true);
  EXPECT_EQ(text->Text(), "0");
  world.Store().SetInt(Inventory::MONEY, 1234);
  inventory.Init();  // raises nothing
  EXPECT_EQ(text->Text(), "0");
  world.StepFrames(1);
  EXPECT_EQ(text->Text(), "1234");
}

TEST_F(MoneyGuiTest, WhileDisabledNothingIsShownAndEnablingShowsTheBalanceAtOnce) {
  display->SetActive(true);
  inventory.SetMoney(100);
  const std::size_t listening = inventory.MoneyChanged.Count();
  gui->SetEnabled(false);
  EXPECT_EQ(inventory.MoneyChanged.Count(), listening - 1);  // exactly its own subscription went
  inventory.SetMoney(25000);
  EXPECT_EQ(text->Text(), "100");
  gui->SetEnabled(true);
  EXPECT_EQ(text->Text(), "25k");
  EXPECT_EQ(inventory.MoneyChanged.Count(), listening);  // one subscription again, not two
  inventory.SetMoney(7);
  EXPECT_EQ(text->Text(), "7");
}

TEST_F(MoneyGuiTest, ADestroyedDisplayIsNoLongerCalled) {
  display->SetActive(true);
  world.World().Destroy(display);
  inventory.SetMoney(42);  // must not reach the freed display
  world.StepFrames(1);
  inventory.SetMoney(43);
  EXPECT_EQ(inventory.Money(), 43);
}

TEST_F(MoneyGuiTest, ADisplayWithoutItsPartsDoesNothing) {
  SceneObject* bare = world.Create("Bare");
  bare->AddComponent<MoneyGui>();  // no inventory, no text: goes live and runs its frames quietly
  world.StepFrames(2);
  SetField(*gui, "text", platform::Ref<UiText>());
  display->SetActive(true);
  inventory.SetMoney(5);
  EXPECT_EQ(text->Text(), "authored");
}

TEST_F(MoneyGuiTest, ItsFieldsAreDescribedInOrder) {
  const platform::TypeInfo* type = platform::TypeRegistry::Get().Find("MoneyGui");
  ASSERT_NE(type, nullptr);
  std::vector<std::string> names;
  for (const auto& f : type->fields) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"inventory", "text"}));
}

}  // namespace
