#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "CollectionTestKit.h"

using namespace collection_test;
using testing_support::TestWorld;

namespace {

// Counts MoneyChanged.
class MoneyListener : public platform::Component {
 public:
  game::Inventory* inventory = nullptr;
  int heard = 0;
  void Listen(game::Inventory& i) {
    inventory = &i;
    i.MoneyChanged.Add<&MoneyListener::Heard>(this);
  }
  void OnDestroy() override {
    if (inventory) inventory->MoneyChanged.Remove<&MoneyListener::Heard>(this);
  }
  void Heard() { ++heard; }
};

struct DiamondTest : ::testing::Test {
  // A one-piece layer whose piece holds a diamond; the vehicle's suction is off.
  void SetUp() override {
    LevelPlan plan;
    plan.layers[0].pieces = 1;
    plan.layers[0].diamonds = 1;
    plan.layers[0].diamond = MakeDiamondTemplate(world, assets);
    level = LoadLevel(world, assets, plan);
    level.vehicle.suckerObject->SetActive(false);
    diamond = level[0].pieces[0].collectable->Diamond.Get();
    ASSERT_NE(diamond, nullptr);
    look = diamond->GetComponent<platform::MeshRenderer>();
    sound = diamond->GetComponent<SoundProbe>();
    sparkle = diamond->GetComponentInChildren<platform::ParticleSystem>();
    ASSERT_TRUE(look && sound && sparkle);
    money = world.Create("Money")->AddComponent<MoneyListener>();
    money->Listen(assets.inventory);
  }

  Assets assets;
  TestWorld world;
  Level level;
  game::Diamond* diamond = nullptr;
  platform::MeshRenderer* look = nullptr;
  SoundProbe* sound = nullptr;
  platform::ParticleSystem* sparkle = nullptr;
  MoneyListener* money = nullptr;
};

TEST_F(DiamondTest, ItRisesTwoUnitsInHalfASecondBouncingAtTheTopThenPaysOneOnce) {
  const float y0 = diamond->GetTransform().Position().y;
  level.vehicle.MoveTo(level[0].pieces[0].Position());
  std::vector<float> heights;
  for (int frame = 0; frame < 40; ++frame) {
    world.StepFrames(1);
    heights.push_back(diamond->GetTransform().Position().y);
    if (frame < 20) {
      EXPECT_EQ(assets.inventory.Money(), 0) << "frame " << frame;  // paid when the jump ends
    }
  }
  const auto top = std::max_element(heights.begin(), heights.end());
  EXPECT_NEAR(*top, y0 + 2.0f, 1e-4f);
  EXPECT_NEAR(heights.back(), y0 + 2.0f, 1e-5f);
  // Out-bounce: it nearly reaches the top early, falls back by a good part of the way, and rises
  // again before it ends there.
  const auto firstFall = std::adjacent_find(heights.begin(), heights.end(), [](float a, float b) { return b < a; });
  ASSERT_NE(firstFall, heights.end());
  EXPECT_GT(*firstFall, y0 + 1.9f);
  EXPECT_LT(*std::min_element(firstFall, heights.end()), y0 + 1.6f);
  // The jump lasts 0.5 s: it is at the top (and has paid) 25 frames after it started, not before.
  const auto ended = std::find_if(heights.begin(), heights.end(), [&](float h) { return h == heights.back(); });
  EXPECT_GE(ended - heights.begin(), 24);
  EXPECT_LE(ended - heights.begin(), 27);

  EXPECT_FALSE(look->Enabled());
  EXPECT_TRUE(sparkle->IsPlaying());
  EXPECT_EQ(sound->plays, 1);
  EXPECT_EQ(assets.inventory.Money(), 1);
  EXPECT_EQ(money->heard, 1);
  EXPECT_EQ(assets.inventory.Collected(), 0);  // diamonds are money, not load
}

TEST_F(DiamondTest, ItPaysOnceHoweverOftenItIsCollected) {
  diamond->Collect();
  diamond->Collect();
  world.Simulate(1.0f);
  diamond->Collect();
  world.Simulate(1.0f);
  EXPECT_EQ(assets.inventory.Money(), 1);
  EXPECT_EQ(money->heard, 1);
  EXPECT_EQ(sound->plays, 1);
}

TEST_F(DiamondTest, AFullPurseStaysFullInsteadOfWrappingToNothing) {
  assets.inventory.SetMoney(INT_MAX);
  diamond->Collect();
  world.Simulate(1.0f);
  EXPECT_EQ(assets.inventory.Money(), INT_MAX);
}

}  // namespace
