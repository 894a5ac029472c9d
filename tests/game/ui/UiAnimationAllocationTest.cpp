#include <gtest/gtest.h>

#include "support/alloc/CountingAllocator.h"

using testing_support::AllocationScope;
#include "UiAnimationTestKit.h"
#include "game/ui/ClickAnimation.h"
#include "game/ui/OnEnablePunch.h"
#include "game/ui/TextAnimatorPunch.h"
#include "game/ui/TextAnimatorShake.h"

using namespace ui_animation_test;

namespace {

// The interface's animations run while the game plays: once their pools are warm, a click's
// squeeze, a text's character sequence and a pop-up's punch take nothing from the heap.
TEST(UiAnimationAllocationTest, WarmAnimationsAllocateNothing) {
  UiWorld ui;
  platform::SceneObject* button = ui.Element("Button", {100, 100});
  button->AddComponent<platform::UiImage>();
  auto* squeeze = button->AddComponent<game::ClickAnimation>();
  button->SetActive(true);

  platform::SceneObject* money = ui.Element("Money", {270, 800}, {300, 100});
  auto* moneyText = money->AddComponent<platform::UiText>();
  money->AddComponent<game::TextAnimatorPunch>();
  money->SetActive(true);
  platform::SceneObject* level = ui.Element("Level", {270, 600}, {300, 100});
  auto* levelText = level->AddComponent<platform::UiText>();
  level->AddComponent<game::TextAnimatorShake>();
  level->SetActive(true);

  platform::SceneObject* reward = ui.Element("Reward", {270, 300});
  auto* punch = reward->AddComponent<game::OnEnablePunch>();
  SetField(*punch, "duration", 0.3f);
  reward->SetActive(true);

  // One round of everything: texts of the same length, so their buffers are reused.
  // What each round saw five frames in: the button squeezed, a character of each text moving,
  // the reward punched.
  struct Seen {
    float button = 1, reward = 1;
    bool money = false, level = false;
  };
  Seen seen[6];
  auto away = [](const platform::UiText& t) {
    for (int c = 0; c < t.CharacterCount(); ++c) {
      if (t.CharacterScale(c) != Vec3(1.0f)) return true;
    }
    return false;
  };
  const char* words[] = {"1200$", "1300$"};
  auto round = [&](int i) {
    ui.Click({100, 100});
    moneyText->SetText(words[i % 2]);
    levelText->SetText(words[(i + 1) % 2]);
    punch->SetEnabled(false);
    punch->SetEnabled(true);
    ui.world.StepFrames(5);
    seen[i] = {button->GetTransform().LocalScale().x, reward->GetTransform().LocalScale().x, away(*moneyText),
               away(*levelText)};
    ui.world.StepFrames(35);  // long enough for every animation to end
  };
  ui.world.StepFrames(1);  // clicks count from the first frame on
  for (int i = 0; i < 3; ++i) round(i);
  ASSERT_TRUE(squeeze->Interactable());

  testing_support::AllocationScope scope;
  for (int i = 3; i < 6; ++i) round(i);
  EXPECT_EQ(scope.Count(), 0u);
  for (const Seen& s : seen) {
    EXPECT_LT(s.button, 1.0f);
    EXPECT_NE(s.reward, 1.0f);
    EXPECT_TRUE(s.money);
    EXPECT_TRUE(s.level);
  }
}

}  // namespace
