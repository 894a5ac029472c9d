// A front end's hold on its world: drawing and sound handed over on attach and taken back on
// detach, whichever of the two goes first. Headless: a front end that only counts its draws, a
// view that never opens (texts keep their headless layout) and sound devices that note their life.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioService.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/frontend/GameFrontend.h"
#include "platform/frontend/GlView.h"
#include "platform/frontend/WorldBinding.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

class CountingFrontend final : public GameFrontend {
 public:
  bool Open(const FrontendOptions&) override { return true; }
  bool IsOpen() const override { return true; }
  const std::string& LastError() const override { return error_; }
  bool DisplayUnavailable() const override { return false; }
  void Close() override {}
  void PumpEvents() override {}
  bool Paused() const override { return false; }
  void WaitForEvents(double) override {}
  void Present() override {}
  bool SaveScreenshot(const std::string&) override { return false; }
  void ShowMessage(const std::string&) override {}
  void Draw() override { ++draws; }
  int draws = 0;

 private:
  std::string error_;
};

// A sound device that counts how many of its kind are open and remembers being held.
class TestDevice final : public HeadlessAudioBackend {
 public:
  explicit TestDevice(int& open) : open_(open) { ++open_; }
  ~TestDevice() override { --open_; }
  void SetHeld(bool held) override { this->held = held; }
  bool held = false;

 private:
  int& open_;
};

// Records the application pause notifications it gets.
class BackgroundProbe : public Component {
 public:
  static void Describe(TypeBuilder<BackgroundProbe>&) {}
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  std::vector<bool> calls;
};

class WorldBindingTest : public ::testing::Test {
 protected:
  // A binding for `fe` whose devices this fixture counts (`made` is the last one).
  std::unique_ptr<WorldBinding> Bind(GameFrontend& fe) {
    return std::make_unique<WorldBinding>(fe, view, [this] {
      auto device = std::make_unique<TestDevice>(openDevices);
      made = device.get();
      return device;
    });
  }
  AudioService& Sound() { return world->World().GetSystem<AudioService>(); }
  // True while the world plays through the headless backend it started with.
  bool Headless() { return Sound().Headless() && dynamic_cast<TestDevice*>(&Sound().Backend()) == nullptr; }

  int openDevices = 0;  // the front ends' devices
  int gameDevices = 0;  // the game's own backends
  TestDevice* made = nullptr;
  std::optional<testing_support::TestWorld> world{std::in_place};  // goes before the counts it keeps
  GlView view;
  CountingFrontend frontend;
};

TEST_F(WorldBindingTest, AWorldDetachedAndAttachedAgainDrawsAndSoundsThroughTheFrontEndAgain) {
  auto binding = Bind(frontend);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    binding->Attach(world->World(), true);
    binding->Attach(world->World(), true);  // already served: nothing new opens
    EXPECT_EQ(binding->Attached(), &world->World());
    EXPECT_EQ(openDevices, 1);
    EXPECT_EQ(&Sound().Backend(), made);
    EXPECT_EQ(binding->Sound(), made);
    world->StepFrames(2);
    EXPECT_EQ(frontend.draws, 2 * round);

    binding->Detach();
    EXPECT_EQ(binding->Attached(), nullptr);
    EXPECT_EQ(binding->Sound(), nullptr);
    EXPECT_EQ(openDevices, 0) << "the device closes with the detach";
    EXPECT_TRUE(Headless());
    world->StepFrames(1);
    EXPECT_EQ(frontend.draws, 2 * round) << "a detached world draws through nobody";
  }
  binding->Attach(world->World(), false);
  EXPECT_EQ(openDevices, 0) << "attached without sound";
  EXPECT_TRUE(Headless());
}

TEST_F(WorldBindingTest, ASoundBackendTheGamePutInSinceStaysAndTheGoneDeviceIsNotTouched) {
  auto binding = Bind(frontend);
  binding->Attach(world->World(), true);
  auto own = std::make_unique<TestDevice>(gameDevices);
  TestDevice* game = own.get();
  Sound().SetBackend(std::move(own));
  EXPECT_EQ(openDevices, 0);
  EXPECT_EQ(binding->Sound(), nullptr) << "the front end's device is gone";
  binding->SetPaused(true);  // would hold a device that is no more
  EXPECT_FALSE(game->held) << "the game's own backend is not the front end's to hold";
  binding->Detach();
  EXPECT_EQ(&Sound().Backend(), game);
  EXPECT_EQ(gameDevices, 1);
}

TEST_F(WorldBindingTest, WhicheverGoesFirstTheOtherIsLeftPointingAtNothing) {
  struct Case {
    const char* name;
    bool worldFirst;
  } cases[] = {{"the world goes first", true}, {"the front end goes first", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.emplace();
    frontend.draws = 0;
    auto binding = Bind(frontend);
    binding->Attach(world->World(), true);
    if (c.worldFirst) {
      world.reset();
      EXPECT_EQ(openDevices, 0);
      EXPECT_EQ(binding->Attached(), nullptr);
      EXPECT_EQ(binding->Sound(), nullptr);
      binding->SetPaused(true);
      binding->Detach();
    } else {
      binding.reset();
      EXPECT_EQ(openDevices, 0);
      EXPECT_TRUE(Headless());
      world->StepFrames(1);
      EXPECT_EQ(frontend.draws, 0);
    }
  }
}

TEST_F(WorldBindingTest, ASecondFrontEndTakesTheWorldOverAndTheFirstLeavesItAlone) {
  CountingFrontend second;
  auto first = Bind(frontend);
  auto other = Bind(second);
  first->Attach(world->World(), true);
  other->Attach(world->World(), true);
  EXPECT_EQ(first->Attached(), nullptr);
  EXPECT_EQ(openDevices, 1) << "the first front end's device closed";
  EXPECT_EQ(other->Sound(), made);
  first->Detach();
  first.reset();
  world->StepFrames(1);
  EXPECT_EQ(frontend.draws, 0);
  EXPECT_EQ(second.draws, 1);
  EXPECT_EQ(&Sound().Backend(), made);
  world.reset();
  EXPECT_EQ(other->Attached(), nullptr);
}

TEST_F(WorldBindingTest, InTheBackgroundTheWorldPausesAndItsSoundIsHeldAlsoOnADeviceAttachedThen) {
  Register<BackgroundProbe>();
  auto* probe = world->Create("Probe")->AddComponent<BackgroundProbe>();
  auto binding = Bind(frontend);
  binding->Attach(world->World(), true);
  binding->SetPaused(true);
  binding->SetPaused(true);  // still in the background: said once
  EXPECT_TRUE(made->held);
  binding->Detach();
  binding->Attach(world->World(), true);
  EXPECT_TRUE(made->held) << "a device attached in the background starts held";
  binding->SetPaused(false);
  EXPECT_FALSE(made->held);
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace platform
