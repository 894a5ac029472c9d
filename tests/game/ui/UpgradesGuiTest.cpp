/*
 * Drives an upgrade panel through the events it listens to and checks the texts, colours, scale
 * and sounds that result. Tests change the money in an Inventory, call purchases on an
 * UpgradeHandler or raise its zone event; the panel answers by refreshing its three buttons,
 * animating its window or playing its sound. SetUp prepares the two data objects and Build makes
 * the scene, so a test can alter the upgrade rules between the two. After Build a test usually
 * steps one frame, because the first frame closes the panel and later checks start from that
 * closed state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/CoreTypes.h"
#include "game/core/Inventory.h"
#include "game/core/MovementSettings.h"
#include "game/core/UpgradeHandler.h"
#include "game/effects/IAudio.h"
#include "game/ui/HudTypes.h"
#include "game/ui/UpgradeButton.h"
#include "game/ui/UpgradesGui.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTypes.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

namespace {

using game::Inventory;
using game::UpgradeButton;
using game::UpgradeHandler;
using game::UpgradesGui;
using platform::Color;
using platform::SceneObject;
using platform::UiImage;
using platform::UiText;
using platform::Vec3;

using testing_support::SetField;

// Colours are compared exactly, and the buttons start out blue, so a background that was never
// recoloured can be told from both of these.
const Color kAvailable{0, 1, 0, 1};
const Color kUnable{1, 0, 0, 1};

// Stands in for the panel's sound component; writes down what the panel showed when it played.
class PanelSound : public platform::Component, public game::IAudio {
 public:
  // The count goes up before the callback runs, so a callback already sees the current play
  // included.
  void Play() override {
    ++plays;
    if (onPlay) onPlay();
  }
  int plays = 0;
  // Runs in the middle of the panel's handling of an upgrade, which lets a test record what was on
  // screen at that moment and so check the order of the steps.
  std::function<void()> onPlay;
};

// One button's parts: its price text on a tinted background, and its level text.
struct ButtonParts {
  UpgradeButton* button = nullptr;
  UiText* money = nullptr;
  UiText* level = nullptr;
  UiImage* background = nullptr;
  // Joins price and level with a space, as in "1700 Level 2", so one comparison covers both texts.
  std::string Shown() const { return std::string(money->Text()) + " " + std::string(level->Text()); }
  // False means any colour other than kAvailable, including the authored blue; tests that need the
  // refused colour compare the background with kUnable.
  bool Available() const { return background->GetColor() == kAvailable; }
};

// The upgrade economy at its defaults (1000, 1700, 2890 ...) and a panel whose root is scaled,
// with its three buttons and, unless asked otherwise, a sound. Built switched off and set up
// before it goes live, as a loaded level would.
struct UpgradesGuiTest : ::testing::Test {
  // Types are registered before the first SetField, which finds fields by name. The handler gets
  // its inventory and movement settings before its Init runs.
  void SetUp() override {
    platform::RegisterUiTypes();
    game::RegisterCoreTypes();
    game::RegisterHudTypes();
    SetField(upgrades, "inventory", &inventory);
    SetField(upgrades, "moveSettings", &movement);
    inventory.Init();
    upgrades.Init();
  }

  // Everything is wired while the panel object is switched off, and switching it on comes last, so
  // the panel goes live with all its references set. Without a sound, the fixture's sound pointer
  // stays null and must not be used by the test.
  void Build(bool withSound = true) {
    SceneObject* canvas = world.Create("Canvas");
    canvas->AddComponent<platform::Canvas>();
    panelObject = world.Create("UpgradePanel", &canvas->GetTransform());
    panelObject->SetActive(false);
    // Added ahead of the panel component, because the panel looks for its sound once, when it is
    // created.
    if (withSound) sound = panelObject->AddComponent<PanelSound>();
    panel = panelObject->AddComponent<UpgradesGui>();
    // The window is a child of the panel object and is what gets scaled, so the object carrying
    // the panel component stays active and keeps listening while the window is at zero.
    window = world.Create("Window", &panelObject->GetTransform());
    speed = MakeButton("Speed", -160);
    power = MakeButton("Power", 0);
    capacity = MakeButton("Capacity", 160);
    SetField(*panel, "upgrades", &upgrades);
    SetField(*panel, "inventory", &inventory);
    SetField(*panel, "upgradeGui", platform::Ref<SceneObject>(window));
    // Half a second, linear, at 0.05 s a frame is 10 frames of 0.1 scale each, which makes the
    // scale midway easy to predict.
    SetField(*panel, "animationDuration", 0.5f);
    SetField(*panel, "animationFlow", platform::Ease::Linear);
    SetField(*panel, "speedButton", platform::Ref<UpgradeButton>(speed.button));
    SetField(*panel, "powerButton", platform::Ref<UpgradeButton>(power.button));
    SetField(*panel, "capacityButton", platform::Ref<UpgradeButton>(capacity.button));
    panelObject->SetActive(true);
  }

  // Needs the window to exist already, as its parent. The price text sits under its tinted
  // background, while the level text hangs directly under the button.
  ButtonParts MakeButton(const char* name, float x) {
    ButtonParts p;
    SceneObject* o = world.Create(name, &window->GetTransform());
    o->GetTransform().SetLocalPosition(Vec3(x, 0, 0));
    o->AddComponent<UiImage>();
    p.button = o->AddComponent<UpgradeButton>();
    SceneObject* cost = world.Create("Cost", &o->GetTransform());
    p.background = cost->AddComponent<UiImage>();
    p.background->SetColor(Color(0, 0, 1, 1));  // as authored: neither of the two
    p.money = world.Create("Amount", &cost->GetTransform())->AddComponent<UiText>();
    // A placeholder that no refresh would write, so a test can tell a button that was never
    // refreshed.
    p.money->SetText("authored");
    p.level = world.Create("Level", &o->GetTransform())->AddComponent<UiText>();
    p.level->SetText("authored");
    SetField(*p.button, "money", platform::Ref<UiText>(p.money));
    SetField(*p.button, "level", platform::Ref<UiText>(p.level));
    SetField(*p.button, "moneyBackground", platform::Ref<UiImage>(p.background));
    SetField(*p.button, "availableUpgrade", kAvailable);
    SetField(*p.button, "unableUpgrade", kUnable);
    return p;
  }

  // Levels as a saved game restores them.
  void Restore(int speedLevel, int capacityLevel, int powerLevel) {
    // The arguments come as speed, capacity, power, while Availability lists speed, power,
    // capacity. Restore(2, 1, 0) thus gives next prices of 2890 for speed, 1700 for capacity and
    // 1000 for power.
    world.Store().SetInt(UpgradeHandler::SPEED_UPGRADE, speedLevel);
    world.Store().SetInt(UpgradeHandler::CAPACITY_UPGRADE, capacityLevel);
    world.Store().SetInt(UpgradeHandler::POWER_UPGRADE, powerLevel);
    // The handler takes its levels from the store in Init, so it has to run again after the store
    // is changed.
    upgrades.Init();
  }
  float Scale() const { return window->GetTransform().LocalScale().x; }
  // In the order speed, power, capacity, which every expected list in the tests follows.
  std::vector<bool> Availability() const { return {speed.Available(), power.Available(), capacity.Available()}; }

  // Data assets outlive the scenes that use them.
  Inventory inventory;
  game::MovementSettings movement;
  UpgradeHandler upgrades;
  // Declared after the data objects because members are destroyed in reverse order: the world and
  // its panel go first, while the inventory and handler they refer to still exist.
  testing_support::TestWorld world{0.05f};
  SceneObject* panelObject = nullptr;
  SceneObject* window = nullptr;
  UpgradesGui* panel = nullptr;
  PanelSound* sound = nullptr;
  ButtonParts speed, power, capacity;
};

TEST_F(UpgradesGuiTest, TheFirstFrameClosesThePanelAtOnceAndTheButtonsKeepTheirAuthoredLook) {
  Build();
  EXPECT_EQ(Scale(), 1.0f);  // as authored until the first frame
  world.StepFrames(1);
  EXPECT_FALSE(panel->GuiEnabled());
  EXPECT_EQ(window->GetTransform().LocalScale(), Vec3(0, 0, 0));
  // Closing on the first frame must not refresh the buttons.
  EXPECT_EQ(speed.Shown(), "authored authored");
  EXPECT_EQ(speed.background->GetColor(), Color(0, 0, 1, 1));
}

TEST_F(UpgradesGuiTest, EnteringTheZoneRefreshesEveryButtonAndGrowsThePanel) {
  Build();
  world.StepFrames(1);
  Restore(2, 1, 0);
  inventory.SetMoney(1700);  // covers capacity exactly and power, not speed
  upgrades.UpgradeZoneEntered.Raise(true);
  EXPECT_TRUE(panel->GuiEnabled());
  EXPECT_EQ(speed.Shown(), "2890 Level 3");
  EXPECT_EQ(power.Shown(), "1000 Level 1");
  EXPECT_EQ(capacity.Shown(), "1700 Level 2");
  EXPECT_EQ(Availability(), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(speed.background->GetColor(), kUnable);
  world.StepFrames(5);  // half of 0.5 s, linear
  // Five frames are 0.25 s of 0.5 s. The tolerance is a little over one frame's 0.1, so it does
  // not matter whether the animation starts on the frame of the signal or on the next.
  EXPECT_NEAR(Scale(), 0.5f, 0.11f);
  world.Simulate(0.5f);
  EXPECT_EQ(window->GetTransform().LocalScale(), Vec3(1, 1, 1));

  // Leaving shrinks it away, refreshing nothing.
  speed.money->SetText("left alone");
  upgrades.UpgradeZoneEntered.Raise(false);
  EXPECT_FALSE(panel->GuiEnabled());
  // Slightly longer than the 0.5 s animation, so the window has reached its end value.
  world.Simulate(0.6f);
  EXPECT_EQ(window->GetTransform().LocalScale(), Vec3(0, 0, 0));
  EXPECT_EQ(speed.money->Text(), "left alone");
  EXPECT_EQ(sound->plays, 0);  // opening and closing are silent
}

TEST_F(UpgradesGuiTest, TheSameZoneSignalTwiceChangesNothing) {
  Build();
  world.StepFrames(1);
  struct Case {
    const char* name;
    // The order of the cases matters: the first starts from the closed panel, and the second needs
    // the open one that the first leaves behind.
    bool open;  // state before the repeated signal
  } cases[] = {{"entering while open", true}, {"leaving while closed", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    upgrades.UpgradeZoneEntered.Raise(c.open);
    // Lets the real change finish first, so that its animation cannot overwrite the marks set
    // next. A scale of 0.3 is neither end of the animation, so a restarted one would be noticed.
    world.Simulate(0.6f);
    // Marks that a refresh or an animation would overwrite.
    speed.money->SetText("untouched");
    window->GetTransform().SetLocalScale(Vec3(0.3f, 0.3f, 0.3f));
    upgrades.UpgradeZoneEntered.Raise(c.open);
    world.Simulate(0.6f);
    EXPECT_EQ(panel->GuiEnabled(), c.open);
    EXPECT_EQ(speed.money->Text(), "untouched");
    EXPECT_EQ(Scale(), 0.3f);
  }
}

TEST_F(UpgradesGuiTest, ANewerToggleTakesOverFromTheRunningAnimationWithoutAJump) {
  Build();
  world.StepFrames(1);
  upgrades.UpgradeZoneEntered.Raise(true);
  // Six frames are 0.3 s, so the scale is near 0.6; the bounds below just make sure that it is
  // well between the two ends.
  world.StepFrames(6);
  const float midway = Scale();
  ASSERT_GT(midway, 0.2f);
  ASSERT_LT(midway, 0.9f);
  upgrades.UpgradeZoneEntered.Raise(false);
  world.StepFrames(1);
  EXPECT_LE(Scale(), midway);  // shrinks from where it was
  EXPECT_GT(Scale(), 0.0f);
  world.Simulate(1.0f);  // the old growth, had it run on, would have ended at 1 meanwhile
  EXPECT_EQ(window->GetTransform().LocalScale(), Vec3(0, 0, 0));

  upgrades.UpgradeZoneEntered.Raise(true);
  world.StepFrames(3);
  // Both signals come with no frame between them, on top of a growth that is already running. The
  // last one must win and leave the window fully open.
  upgrades.UpgradeZoneEntered.Raise(false);
  upgrades.UpgradeZoneEntered.Raise(true);
  world.Simulate(1.0f);
  EXPECT_EQ(window->GetTransform().LocalScale(), Vec3(1, 1, 1));
}

TEST_F(UpgradesGuiTest, APurchaseRefreshesTheBoughtButtonThenRecoloursAllThenSoundsOnce) {
  Build();
  world.StepFrames(1);
  struct Case {
    const char* name;
    void (UpgradeHandler::*buy)();
    // Pointers to members pair each purchase method with the button it should refresh, so one loop
    // body serves all three upgrades.
    ButtonParts UpgradesGuiTest::*bought;
    const char* shown;  // the price of level 2, and level 2
  } cases[] = {
      {"speed", &UpgradeHandler::UpgradeSpeed, &UpgradesGuiTest::speed, "1700 Level 2"},
      {"power", &UpgradeHandler::UpgradePower, &UpgradesGuiTest::power, "1700 Level 2"},
      {"capacity", &UpgradeHandler::UpgradeCapacity, &UpgradesGuiTest::capacity, "1700 Level 2"},
  };
  upgrades.UpgradeZoneEntered.Raise(true);
  int plays = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ButtonParts& bought = this->*c.bought;
    // 1000 for this level plus 1000: after paying, the others' 1000 is still covered.
    inventory.SetMoney(2000);
    // Holds in every pass: 2000 covers both a first level at 1000 and a second at 1700. It also
    // shows that a change of money recolours without a purchase.
    EXPECT_EQ(Availability(), (std::vector<bool>{true, true, true}));
    std::string shownAtSound;
    std::vector<bool> coloursAtSound;
    // The callback captures variables of this pass, so each pass installs its own before it buys.
    sound->onPlay = [&] {
      shownAtSound = bought.Shown();
      coloursAtSound = Availability();
    };
    (upgrades.*c.buy)();
    // The expected count grows by one per purchase, so a second play for the same purchase would
    // fail as well.
    EXPECT_EQ(sound->plays, ++plays);
    EXPECT_EQ(shownAtSound, c.shown);
    // Only the bought button's price went up; 1000 covers the levels still at 1000.
    std::vector<bool> expected = {upgrades.SpeedUpgradeLevel() == 0, upgrades.PowerUpgradeLevel() == 0,
                                  upgrades.CapacityUpgradeLevel() == 0};
    // With 1000 left, an upgrade still at level 0 is affordable and one at level 1, priced 1700,
    // is not. After speed the list is {false, true, true}, and after the third purchase all are
    // false.
    EXPECT_EQ(coloursAtSound, expected);
    EXPECT_EQ(bought.Shown(), c.shown);
  }
  // Every other button kept the text of the last time it was refreshed.
  EXPECT_EQ(speed.Shown(), "1700 Level 2");
}

TEST_F(UpgradesGuiTest, ARefusedPurchaseLeavesThePanelAsItWasAndSilent) {
  Build();
  world.StepFrames(1);
  upgrades.UpgradeZoneEntered.Raise(true);
  // One short of the first price, so the purchase is refused by the smallest margin.
  inventory.SetMoney(999);
  const std::string before = speed.Shown();
  upgrades.UpgradeSpeed();
  EXPECT_EQ(speed.Shown(), before);
  EXPECT_FALSE(speed.Available());
  EXPECT_EQ(sound->plays, 0);
}

TEST_F(UpgradesGuiTest, ALockedUpgradeWhosePriceIsCoveredLooksBuyableButItsClickDoesNothing) {
  // Set before Build, so that the limit on how far one upgrade may run ahead applies from the
  // first purchase.
  SetField(upgrades, "unlimitedUpgrades", false);
  Build();
  world.StepFrames(1);
  for (int i = 0; i < 3; ++i) {
    // Pays the exact price each time, 1000, 1700 and then 2890, leaving nothing over.
    inventory.SetMoney(upgrades.GetCost(upgrades.SpeedUpgradeLevel()));
    upgrades.UpgradeSpeed();
  }
  ASSERT_EQ(upgrades.SpeedUpgradeLevel(), 3);  // now three ahead of the others: locked
  const int plays = sound->plays;
  inventory.SetMoney(4913);  // the price of speed level 4, exactly
  upgrades.UpgradeZoneEntered.Raise(true);
  EXPECT_EQ(speed.Shown(), "4913 Level 4");
  // The colour follows the money alone; the lock shows up when the purchase is tried.
  EXPECT_TRUE(speed.Available());
  // Wires the button to the handler's method by its registered name, so the click takes the same
  // path as a list set up in a scene.
  speed.button->Clicked.Add(&upgrades, platform::TypeRegistry::Get().TypeOf(upgrades)->FindOperation("UpgradeSpeed"));
  speed.button->OnPointerClick({});
  EXPECT_EQ(upgrades.SpeedUpgradeLevel(), 3);
  EXPECT_EQ(inventory.Money(), 4913);
  EXPECT_EQ(sound->plays, plays);
}

TEST_F(UpgradesGuiTest, UpgradesWhileClosedStillRefreshRecolourAndSound) {
  Build();
  world.StepFrames(1);
  inventory.SetMoney(1000);
  upgrades.UpgradeCapacity();
  EXPECT_FALSE(panel->GuiEnabled());
  EXPECT_EQ(capacity.Shown(), "1700 Level 2");
  EXPECT_EQ(speed.Shown(), "authored authored");  // only the bought button's texts
  // The purchase used up all 1000, so none of the three prices is covered any more.
  EXPECT_EQ(Availability(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(sound->plays, 1);
  world.Simulate(0.6f);
  EXPECT_EQ(window->GetTransform().LocalScale(), Vec3(0, 0, 0));  // and it stays closed
}

TEST_F(UpgradesGuiTest, APanelWithoutASoundStillRefreshesSilently) {
  // The panel has to handle a purchase with no sound component on its object.
  Build(false);
  world.StepFrames(1);
  inventory.SetMoney(1000);
  upgrades.UpgradePower();
  EXPECT_EQ(power.Shown(), "1700 Level 2");
  EXPECT_FALSE(power.Available());
}

TEST_F(UpgradesGuiTest, MoneyThatComesInRecoloursTheButtonsAtOnce) {
  Build();
  world.StepFrames(1);
  upgrades.UpgradeZoneEntered.Raise(true);
  EXPECT_EQ(Availability(), (std::vector<bool>{false, false, false}));
  // A bundle picked up while standing in the zone: the buttons it pays for must not look unaffordable.
  const std::vector<std::pair<int, std::vector<bool>>> balances = {
      {999, {false, false, false}}, {1000, {true, true, true}}, {1, {false, false, false}}};
  // The steps go just below the price, exactly onto it and far below again, so the colours must
  // follow the money in both directions.
  for (const auto& [balance, expected] : balances) {
    SCOPED_TRACE(balance);
    inventory.SetMoney(balance);
    EXPECT_EQ(Availability(), expected);
  }
  EXPECT_EQ(sound->plays, 0);  // a change of money is no upgrade
}

TEST_F(UpgradesGuiTest, DisablingRemovesExactlyItsSubscriptionsAndEnablingMakesThemOnce) {
  Build();
  world.StepFrames(1);
  // Counts listeners on the five events the panel uses, in the order zone, speed, power, capacity,
  // money. Nothing else in this fixture listens to them, so the numbers are the panel's own.
  auto counts = [&] {
    return std::vector<std::size_t>{upgrades.UpgradeZoneEntered.Count(), upgrades.SpeedUpgraded.Count(),
                                    upgrades.PowerUpgraded.Count(), upgrades.CapacityUpgraded.Count(),
                                    inventory.MoneyChanged.Count()};
  };
  EXPECT_EQ(counts(), (std::vector<std::size_t>{1, 3, 3, 3, 1}));
  panel->SetEnabled(false);
  EXPECT_EQ(counts(), (std::vector<std::size_t>{0, 0, 0, 0, 0}));
  // The handler and inventory still work while the panel is off, so these calls raise their events
  // with no panel listening.
  inventory.SetMoney(1000);
  upgrades.UpgradeZoneEntered.Raise(true);
  upgrades.UpgradeSpeed();
  EXPECT_FALSE(panel->GuiEnabled());
  EXPECT_EQ(speed.Shown(), "authored authored");
  EXPECT_EQ(sound->plays, 0);
  panel->SetEnabled(true);
  // The same counts as at the start: enabling again must not leave doubled subscriptions, which
  // would refresh and sound twice for each purchase.
  EXPECT_EQ(counts(), (std::vector<std::size_t>{1, 3, 3, 3, 1}));
}

TEST_F(UpgradesGuiTest, TheSoundIsTakenOnceOnCreationAndADestroyedOneIsNone) {
  Build();
  // Two sounds now sit on one object, and the panel must stay with the one it found first.
  PanelSound* second = panelObject->AddComponent<PanelSound>();  // came after the panel's creation
  world.StepFrames(1);
  inventory.SetMoney(1000);
  upgrades.UpgradeSpeed();
  EXPECT_EQ(sound->plays, 1);
  EXPECT_EQ(second->plays, 0);
  // A destroyed sound counts as none.
  world.World().Destroy(sound);
  inventory.SetMoney(1700);
  // The sound in use is gone, and the panel must not switch to the second one. The refresh still
  // has to happen: level 2 is bought for 1700 and the button offers level 3 at 2890.
  upgrades.UpgradeSpeed();
  EXPECT_EQ(second->plays, 0);
  EXPECT_EQ(speed.Shown(), "2890 Level 3");
}

TEST_F(UpgradesGuiTest, AButtonClickCallsItsWiredListInOrderWhateverTheClick) {
  Build();
  world.StepFrames(1);
  speed.button->Clicked.Add(&upgrades, platform::TypeRegistry::Get().TypeOf(upgrades)->FindOperation("UpgradeSpeed"));
  speed.button->Clicked.Add(&upgrades,
                            platform::TypeRegistry::Get().TypeOf(upgrades)->FindOperation("UpgradeCapacity"));
  // Covers both wired purchases at 1000 each, so the balance ends at 0 and each one plays the
  // sound.
  inventory.SetMoney(2000);
  platform::PointerEvent click;
  click.position = {1, 2};
  // Calls the handler directly instead of going through the pointer service, so the position in
  // the event plays no part in which button is hit.
  speed.button->OnPointerClick(click);
  EXPECT_EQ(upgrades.SpeedUpgradeLevel(), 1);
  EXPECT_EQ(upgrades.CapacityUpgradeLevel(), 1);
  EXPECT_EQ(inventory.Money(), 0);
  EXPECT_EQ(sound->plays, 2);
  UpgradeButton* unwired = power.button;
  unwired->OnPointerClick(click);  // nothing wired: nothing happens
  EXPECT_EQ(upgrades.PowerUpgradeLevel(), 0);
}

TEST_F(UpgradesGuiTest, TheButtonShowsTheNextLevelAndItsPriceFromItsOwnBuffers) {
  Build();
  // Each case gives the level reached and the price of the next, and the button shows the level
  // plus one. Prices are shortened to two decimals: 14198 becomes 14.20k and 2147483647 becomes
  // 2147.48M. Adding one to the largest int would overflow, so that level is shown unchanged.
  const std::vector<std::pair<std::pair<int, int>, std::string>> cases = {
      {{0, 1000}, "1000 Level 1"},
      {{4, 14198}, "14.20k Level 5"},
      {{27, 2147483647}, "2147.48M Level 28"},
      {{2147483647, 0}, "0 Level 2147483647"},  // a damaged save: never past the largest level
  };
  for (const auto& [args, shown] : cases) {
    SCOPED_TRACE(shown);
    speed.button->Upgraded(args.first, args.second);
    EXPECT_EQ(speed.Shown(), shown);
    // The button's own copies of the two strings must agree with what the text components display.
    EXPECT_EQ(std::string(speed.button->MoneyText()) + " " + std::string(speed.button->LevelText()), shown);
  }
  speed.button->UpgradeAvailable(true);
  EXPECT_EQ(speed.background->GetColor(), kAvailable);
  speed.button->UpgradeAvailable(false);
  EXPECT_EQ(speed.background->GetColor(), kUnable);
}

}  // namespace
