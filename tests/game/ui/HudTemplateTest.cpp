#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/alloc/CountingAllocator.h"

using testing_support::AllocationScope;
#include "game/core/CoreTypes.h"
#include "game/core/Inventory.h"
#include "game/core/MovementSettings.h"
#include "game/core/UpgradeHandler.h"
#include "game/effects/AudioHandler.h"
#include "game/effects/AudioTypes.h"
#include "game/player/InputHandler.h"
#include "game/player/PlayerTypes.h"
#include "game/ui/HudTypes.h"
#include "game/ui/UiAnimationTypes.h"
#include "game/ui/UpgradesGui.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/AssetMessage.h"
#include "platform/assets/ResourceLoaders.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputDevices.h"
#include "platform/input/InputTypes.h"
#include "platform/input/PlayerInput.h"
#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/render/Display.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTypes.h"
#include "support/TestWorld.h"

namespace {

using platform::SceneObject;
using platform::UiImage;
using platform::UiText;
using platform::Vec2;
using platform::Vec3;

std::string LoggedErrors() {
  std::string all;
  for (const auto& m : platform::Log::Messages()) all += m.text + "\n";
  return all;
}

void RegisterEverythingTheHudNames() {
  platform::RegisterUiTypes();
  platform::RegisterInputTypes();
  game::RegisterCoreTypes();
  game::RegisterAudioTypes();
  game::RegisterPlayerTypes();
  game::RegisterHudTypes();
  game::RegisterUiAnimationTypes();
}

// The shipped interface template placed in a level of the shipped data assets, with the player's
// input wired to the input handler as the level files wire it, on a 540 x 960 screen.
struct HudTemplateTest : ::testing::Test {
  void SetUp() override {
    platform::Display::SetSize({540, 960});
    RegisterEverythingTheHudNames();
    platform::AssetDatabase::Get().Reset();
    platform::AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
    world = std::make_unique<testing_support::TestWorld>();
    auto& db = platform::AssetDatabase::Get();
    inventory = db.LoadDataAsset<game::Inventory>("Inventory");
    upgrades = db.LoadDataAsset<game::UpgradeHandler>("UpgradeHandler");
    movement = db.LoadDataAsset<game::MovementSettings>("MovementSettings");
    input = db.LoadDataAsset<game::InputHandler>("InputHandler");
    audio = db.LoadDataAsset<game::AudioHandler>("AudioHandler");
    ASSERT_TRUE(inventory && upgrades && movement && input && audio);
    playerInput = world->Create("PlayerInput");
    auto* player = playerInput->AddComponent<platform::PlayerInput>();
    ASSERT_TRUE(player->AddHandler("TouchMovement", *input, "OnTouchMovement"));
  }
  void TearDown() override {
    world.reset();  // the scene goes before the assets it uses
    platform::AssetDatabase::Get().Reset();
    platform::ResourceLoaders::Get().ClearCache();
  }

  // A level start: the saved balance and levels restored, then the interface placed.
  void StartLevel(int money) {
    world->Store().SetInt(game::Inventory::MONEY, money);
    movement->Inti();
    inventory->Init();
    upgrades->Init();
    const platform::TemplateRef hud = platform::AssetDatabase::Get().Template("hud");
    ASSERT_TRUE(hud) << LoggedErrors();
    root = world->World().Instantiate(hud, Vec3(0, 0, 0), platform::math::Identity());
    ASSERT_NE(root, nullptr);
    world->StepFrames(1);
  }
  SceneObject* Find(const char* path) const {
    platform::Transform* t = root->GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? &t->GetObject() : nullptr;
  }
  std::string_view Text(const char* path) const { return Find(path)->GetComponent<UiText>()->Text(); }
  Vec2 Centre(const char* path) const {
    const platform::UiRect* r = Find(path)->GetComponent<platform::UiRect>();
    return (r->ScreenMin() + r->ScreenMax()) * 0.5f;
  }
  // A press and release of the finger (the mouse) at one point, a frame each.
  void Tap(Vec2 at) {
    platform::InputDevices::Current()->MouseDown(at);
    world->StepFrames(1);
    platform::InputDevices::Current()->MouseUp(at);
    world->StepFrames(1);
  }
  bool JoystickShown() const { return Find("Joystick")->GetComponent<UiImage>()->Enabled(); }

  std::unique_ptr<testing_support::TestWorld> world;
  game::Inventory* inventory = nullptr;
  game::UpgradeHandler* upgrades = nullptr;
  game::MovementSettings* movement = nullptr;
  game::InputHandler* input = nullptr;
  game::AudioHandler* audio = nullptr;
  SceneObject* root = nullptr;
  SceneObject* playerInput = nullptr;
};

TEST_F(HudTemplateTest, TheShippedTemplateValidatesWithoutFaults) {
  const auto messages = platform::AssetDatabase::Get().Validate({std::string(DIG_ASSETS_DIR) + "/templates/hud.json"});
  for (const auto& m : messages) ADD_FAILURE() << m.Line();
}

TEST_F(HudTemplateTest, PlacedInALevelItShowsTheRestoredBalanceAndStartsClosed) {
  StartLevel(2000);
  EXPECT_EQ(Text("Money/Amount"), "2000");
  EXPECT_EQ(Find("UpgradePanel/Window")->GetTransform().LocalScale(), Vec3(0, 0, 0));
  EXPECT_FALSE(JoystickShown());
  inventory->AddMoney(13500);
  EXPECT_EQ(Text("Money/Amount"), "15.50k");
}

TEST_F(HudTemplateTest, APurchaseThroughTheWiredButton) {
  StartLevel(2000);
  // Where the buttons are while the panel is open.
  upgrades->UpgradeZoneEntered.Raise(true);
  world->Simulate(1.0f);
  const Vec2 button = Centre("UpgradePanel/Window/SpeedButton");
  const Vec2 capacityButton = Centre("UpgradePanel/Window/CapacityButton");
  const Vec2 powerButton = Centre("UpgradePanel/Window/PowerButton");
  ASSERT_LT(button.x, powerButton.x);
  ASSERT_LT(powerButton.x, capacityButton.x);
  // Closed, the panel is not there to be tapped.
  upgrades->UpgradeZoneEntered.Raise(false);
  world->Simulate(1.0f);
  Tap(button);
  EXPECT_EQ(upgrades->SpeedUpgradeLevel(), 0);
  EXPECT_EQ(inventory->Money(), 2000);

  upgrades->UpgradeZoneEntered.Raise(true);
  world->Simulate(1.0f);
  EXPECT_EQ(Find("UpgradePanel/Window")->GetTransform().LocalScale(), Vec3(1, 1, 1));
  EXPECT_EQ(Text("UpgradePanel/Window/SpeedButton/Cost/Amount"), "1000");
  EXPECT_EQ(Text("UpgradePanel/Window/SpeedButton/Level"), "Level 1");
  EXPECT_EQ(Text("UpgradePanel/Window/CapacityButton/Level"), "Level 1");

  Tap(button);
  EXPECT_EQ(upgrades->SpeedUpgradeLevel(), 1);
  EXPECT_EQ(upgrades->CapacityUpgradeLevel(), 0);
  EXPECT_EQ(inventory->Money(), 1000);
  EXPECT_EQ(Text("Money/Amount"), "1000");
  EXPECT_EQ(Text("UpgradePanel/Window/SpeedButton/Cost/Amount"), "1700");
  EXPECT_EQ(Text("UpgradePanel/Window/SpeedButton/Level"), "Level 2");
  ASSERT_NE(audio->Source(), nullptr);  // the upgrade sound
  EXPECT_TRUE(audio->Source()->IsPlaying());
  // What the balance covers now: not speed's 1700, still the others' 1000.
  const auto tint = [&](const char* path) { return Find(path)->GetComponent<UiImage>()->GetColor(); };
  EXPECT_NE(tint("UpgradePanel/Window/SpeedButton/Cost"), tint("UpgradePanel/Window/PowerButton/Cost"));
  EXPECT_EQ(tint("UpgradePanel/Window/PowerButton/Cost"), tint("UpgradePanel/Window/CapacityButton/Cost"));

  Tap(capacityButton);
  EXPECT_EQ(upgrades->CapacityUpgradeLevel(), 1);
  EXPECT_EQ(inventory->Capacity(), 25);
  EXPECT_EQ(inventory->Money(), 0);
  Tap(powerButton);  // 0 left: refused
  EXPECT_EQ(upgrades->PowerUpgradeLevel(), 0);
  // Taps on the panel never steered or showed the joystick.
  EXPECT_FALSE(JoystickShown());
  EXPECT_EQ(input->RawInput, Vec3(0, 0, 0));
}

TEST_F(HudTemplateTest, TheJoystickFollowsAFingerOffTheInterface) {
  StartLevel(0);
  platform::InputDevices& d = *platform::InputDevices::Current();
  d.MouseDown({270, 600});
  world->StepFrames(1);
  EXPECT_TRUE(JoystickShown());
  EXPECT_EQ(Find("Joystick")->GetTransform().Position(), Vec3(270, 600, 0));
  d.MouseMoved({270, 800});
  world->StepFrames(1);
  EXPECT_NEAR(Find("Joystick/Knob")->GetTransform().LocalPosition().y, 100.0f, 1e-4f);
  EXPECT_EQ(input->RawInput, Vec3(0, 0, 1));
  d.MouseUp({270, 800});
  world->StepFrames(1);
  EXPECT_FALSE(JoystickShown());
}

TEST_F(HudTemplateTest, TheLoadCountTheUpgradesEffectsAndTheDriveHint) {
  StartLevel(0);
  EXPECT_EQ(Text("LoadCount/Text"), "0/20");
  const platform::Color normal = Find("LoadCount/Text")->GetComponent<UiText>()->GetColor();
  inventory->SetCollected(20);
  world->StepFrames(1);
  EXPECT_EQ(Text("LoadCount/Text"), "20/20");
  EXPECT_NE(Find("LoadCount/Text")->GetComponent<UiText>()->GetColor(), normal);  // full: the accent colour
  inventory->SetCollected(27);  // chunks in the air when the load filled
  world->StepFrames(1);
  EXPECT_EQ(Text("LoadCount/Text"), "20/20");
  inventory->SetCollected(12);
  world->StepFrames(1);
  EXPECT_EQ(Text("LoadCount/Text"), "12/20");
  EXPECT_EQ(Find("LoadCount/Text")->GetComponent<UiText>()->GetColor(), normal);

  // From the shipped upgrade handler: speed x1.1 and capacity x1.25 a level; power only shows.
  EXPECT_EQ(Text("UpgradePanel/Window/SpeedButton/Effect"), "+10 %");
  EXPECT_EQ(Text("UpgradePanel/Window/CapacityButton/Effect"), "+25 %");
  EXPECT_EQ(Text("UpgradePanel/Window/PowerButton/Effect"), "Bigger loader");

  // The hint stays through taps and short nudges, and goes once the player has driven a while.
  ASSERT_TRUE(Find("DriveHint")->ActiveSelf());
  platform::InputDevices& d = *platform::InputDevices::Current();
  d.MouseDown({270, 300});
  world->StepFrames(1);
  d.MouseMoved({270, 400});
  world->StepFrames(10);
  d.MouseUp({270, 400});
  world->StepFrames(30);
  EXPECT_TRUE(Find("DriveHint")->ActiveSelf());
  d.MouseDown({270, 300});
  world->StepFrames(1);
  d.MouseMoved({270, 400});
  world->Simulate(1.0f);
  EXPECT_FALSE(Find("DriveHint")->ActiveSelf());
}

// The level's end show switches the player's input off under a finger that is still down.
TEST_F(HudTemplateTest, SwitchingTheInputOffHidesTheJoystick) {
  StartLevel(0);
  platform::InputDevices& d = *platform::InputDevices::Current();
  d.MouseDown({270, 600});
  world->StepFrames(1);
  d.MouseMoved({300, 700});
  world->StepFrames(1);
  ASSERT_TRUE(JoystickShown());
  playerInput->SetActive(false);
  world->StepFrames(2);
  EXPECT_FALSE(JoystickShown());
}

// While the game plays, the interface's work is texts rebuilt in owned buffers, pooled tweens and
// the joystick moved about: once warm, a round of all of it takes nothing from the heap.
TEST_F(HudTemplateTest, AWarmRoundOfTheInterfaceAllocatesNothing) {
  StartLevel(0);
  platform::InputDevices& d = *platform::InputDevices::Current();
  game::UpgradeHandler* handler = upgrades;
  auto buy = [handler](int r) {
    if (r % 3 == 0) {
      handler->UpgradeSpeed();
    } else if (r % 3 == 1) {
      handler->UpgradePower();
    } else {
      handler->UpgradeCapacity();
    }
  };
  auto round = [&](int r) {
    inventory->SetMoney(100000 + r);  // "100.00k": every round's texts are as long as the first's
    upgrades->UpgradeZoneEntered.Raise(true);
    world->StepFrames(3);
    buy(r);
    world->StepFrames(20);
    upgrades->UpgradeZoneEntered.Raise(false);
    d.MouseDown({270, 600});
    world->StepFrames(1);
    d.MouseMoved({300 + static_cast<float>(r), 700});
    world->StepFrames(2);
    d.MouseUp({300, 700});
    world->StepFrames(20);
  };
  round(0);
  round(1);
  testing_support::AllocationScope scope;
  for (int r = 2; r < 8; ++r) round(r);
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(upgrades->SpeedUpgradeLevel() + upgrades->PowerUpgradeLevel() + upgrades->CapacityUpgradeLevel(), 8);
}

}  // namespace
