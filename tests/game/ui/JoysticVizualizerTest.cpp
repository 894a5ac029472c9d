#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/player/InputHandler.h"
#include "game/player/PlayerTypes.h"
#include "game/ui/HudTypes.h"
#include "game/ui/JoysticVizualizer.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/InputDevices.h"
#include "platform/input/InputTypes.h"
#include "platform/input/PlayerInput.h"
#include "platform/render/Display.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTypes.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

namespace {

using game::InputHandler;
using game::JoysticVizualizer;
using platform::SceneObject;
using platform::TouchPhase;
using platform::TouchRecord;
using platform::UiImage;
using platform::Vec2;
using platform::Vec3;

using testing_support::SetField;

TouchRecord Record(int id, TouchPhase phase, Vec2 start, Vec2 position) {
  TouchRecord r;
  r.touchId = id;
  r.phase = phase;
  r.startPosition = start;
  r.position = position;
  return r;
}

// A screen canvas with an upgrade button covering x 50..150, y 50..150, and the joystick: the
// base image with the visualiser, the knob image its child.
struct JoysticVizualizerTest : ::testing::Test {
  void SetUp() override {
    platform::Display::SetSize({540, 960});
    platform::RegisterUiTypes();
    platform::RegisterInputTypes();
    game::RegisterPlayerTypes();
    game::RegisterHudTypes();
    SceneObject* canvas = world.Create("Canvas");
    canvas->AddComponent<platform::Canvas>();
    SceneObject* button = world.Create("Button", &canvas->GetTransform());
    button->GetTransform().SetLocalPosition(Vec3(100, 100, 0));
    button->AddComponent<UiImage>()->Rect()->SetSize(Vec2(100, 100));

    joystick = world.Create("Joystick", &canvas->GetTransform());
    joystick->SetActive(false);
    joystick->GetTransform().SetLocalPosition(Vec3(270, 300, 0));
    joystick->AddComponent<platform::UiRect>()->SetSize(Vec2(200, 200));
    base = joystick->AddComponent<UiImage>();
    knobObject = world.Create("Knob", &joystick->GetTransform());
    knobObject->AddComponent<platform::UiRect>()->SetSize(Vec2(90, 90));
    knob = knobObject->AddComponent<UiImage>();
    visualiser = joystick->AddComponent<JoysticVizualizer>();
    SetField(*visualiser, "input", &input);
    SetField(*visualiser, "mover", platform::Ref<UiImage>(knob));
    joystick->SetActive(true);
  }
  // One frame in which the input handler's current touch is this record.
  void Frame(const TouchRecord& r) {
    input.Touch = r;
    world.StepFrames(1);
  }
  Vec3 BasePosition() const { return joystick->GetTransform().Position(); }
  Vec3 KnobLocal() const { return knobObject->GetTransform().LocalPosition(); }
  bool Drawn() const { return base->Enabled() && knob->Enabled(); }
  bool Hidden() const { return !base->Enabled() && !knob->Enabled(); }

  InputHandler input;  // data assets outlive the scenes that use them
  testing_support::TestWorld world;
  SceneObject* joystick = nullptr;
  SceneObject* knobObject = nullptr;
  UiImage* base = nullptr;
  UiImage* knob = nullptr;
  JoysticVizualizer* visualiser = nullptr;
};

TEST_F(JoysticVizualizerTest, HiddenUntilATouchBeginsAndNeverInTheWayOfOne) {
  EXPECT_TRUE(Hidden());
  world.StepFrames(3);  // the empty record of phase None: nothing
  EXPECT_TRUE(Hidden());
  EXPECT_FALSE(base->RaycastTarget());
  EXPECT_FALSE(knob->RaycastTarget());
}

TEST_F(JoysticVizualizerTest, ATouchBegunOffTheInterfaceShowsTheJoystickUnderTheFinger) {
  knobObject->GetTransform().SetLocalPosition(Vec3(40, 40, 0));
  Frame(Record(1, TouchPhase::Began, {300, 500}, {300, 500}));
  EXPECT_TRUE(Drawn());
  EXPECT_EQ(BasePosition(), Vec3(300, 500, 0));
  EXPECT_EQ(KnobLocal(), Vec3(0, 0, 0));
}

TEST_F(JoysticVizualizerTest, ATouchBegunOnTheInterfaceShowsNothing) {
  const Vec3 authored = BasePosition();
  // Judged by where it began, whatever its record says it is now.
  Frame(Record(1, TouchPhase::Began, {100, 100}, {400, 400}));
  EXPECT_TRUE(Hidden());
  EXPECT_EQ(BasePosition(), authored);
  Frame(Record(1, TouchPhase::Moved, {100, 100}, {420, 400}));  // dragged off the button
  EXPECT_TRUE(Hidden());
  EXPECT_EQ(BasePosition(), authored);
}

TEST_F(JoysticVizualizerTest, TheKnobFollowsTheOffsetHeldWithinTheClamp) {
  const Vec2 start(300, 500);
  Frame(Record(1, TouchPhase::Began, start, start));
  struct Case {
    Vec2 offset;
    Vec3 knob;
  } cases[] = {
      {{30, -40}, {30, -40, 0}},  // inside
      {{60, 80}, {60, 80, 0}},    // exactly 100: left as it is
      {{300, 0}, {100, 0, 0}},    // held at 100 in the same direction
      {{-300, 400}, {-60, 80, 0}}, {{0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.offset.x << "," << c.offset.y);
    Frame(Record(1, TouchPhase::Moved, start, start + c.offset));
    EXPECT_NEAR(KnobLocal().x, c.knob.x, 1e-4f);
    EXPECT_NEAR(KnobLocal().y, c.knob.y, 1e-4f);
    EXPECT_EQ(KnobLocal().z, 0.0f);
    EXPECT_TRUE(Drawn());
    EXPECT_EQ(BasePosition(), Vec3(300, 500, 0));  // the base stays where the touch began
  }
}

TEST_F(JoysticVizualizerTest, TheClampIsTheDesignersRadius) {
  SetField(*visualiser, "clamp", 40);
  Frame(Record(1, TouchPhase::Began, {300, 500}, {300, 500}));
  Frame(Record(1, TouchPhase::Moved, {300, 500}, {300, 600}));
  EXPECT_NEAR(KnobLocal().y, 40.0f, 1e-4f);
  SetField(*visualiser, "clamp", 0);
  Frame(Record(1, TouchPhase::Moved, {300, 500}, {350, 600}));
  EXPECT_EQ(KnobLocal(), Vec3(0, 0, 0));
}

TEST_F(JoysticVizualizerTest, TheEndOfATouchOrOfTheInputHidesIt) {
  const Vec2 start(300, 500);
  struct Case {
    const char* name;
    TouchPhase phase;
    bool drawnAfter;
    int id;
  } cases[] = {
      {"held still", TouchPhase::Stationary, true, 1},
      {"ended", TouchPhase::Ended, false, 1},
      {"canceled", TouchPhase::Canceled, false, 1},
      {"the empty record of an input switched off", TouchPhase::None, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame(Record(1, TouchPhase::Began, start, start));
    Frame(Record(1, TouchPhase::Moved, start, {330, 540}));
    Frame(Record(c.id, c.phase, start, {380, 580}));
    EXPECT_EQ(Drawn(), c.drawnAfter);
    EXPECT_EQ(Hidden(), !c.drawnAfter);
    if (c.drawnAfter) {
      EXPECT_EQ(KnobLocal(), Vec3(30, 40, 0));  // the knob moved only on Moved
    }
  }
  Frame(Record(1, TouchPhase::Ended, start, {380, 580}));  // still the Ended record: stays hidden
  EXPECT_TRUE(Hidden());
}

TEST_F(JoysticVizualizerTest, ATouchWhoseBeginningCameAndWentWithinOneFrameStillShows) {
  struct Case {
    const char* name;
    TouchPhase phase;
    Vec2 start, position;
    bool drawn;
    Vec3 knob;
  } cases[] = {
      {"began and moved", TouchPhase::Moved, {300, 500}, {360, 580}, true, {60, 80, 0}},
      {"began, moved and came back to rest", TouchPhase::Stationary, {200, 400}, {500, 400}, true, {100, 0, 0}},
      {"began on the interface and moved", TouchPhase::Moved, {100, 100}, {300, 300}, false, {}},
  };
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame(Record(++id, TouchPhase::Ended, {0, 0}, {0, 0}));
    Frame(Record(++id, c.phase, c.start, c.position));
    EXPECT_EQ(Drawn(), c.drawn);
    if (!c.drawn) continue;
    EXPECT_EQ(BasePosition(), Vec3(c.start.x, c.start.y, 0));
    EXPECT_NEAR(KnobLocal().x, c.knob.x, 1e-4f);
    EXPECT_NEAR(KnobLocal().y, c.knob.y, 1e-4f);
    // Its later records are followed as usual, without beginning again.
    Frame(Record(id, TouchPhase::Moved, c.start, c.start + Vec2(0, 10)));
    EXPECT_EQ(BasePosition(), Vec3(c.start.x, c.start.y, 0));
    EXPECT_EQ(KnobLocal(), Vec3(0, 10, 0));
  }
}

TEST_F(JoysticVizualizerTest, ANewTouchRightWhereTheLastOneWasShownStillShows) {
  // The last finger lifted and came down again inside the shown base within one frame: the base
  // does not count as interface under it.
  Frame(Record(1, TouchPhase::Began, {300, 500}, {300, 500}));
  Frame(Record(2, TouchPhase::Began, {320, 510}, {320, 510}));
  EXPECT_TRUE(Drawn());
  EXPECT_EQ(BasePosition(), Vec3(320, 510, 0));
}

// The whole road: a finger through the devices and the shipped bindings to the input handler,
// then the joystick drawn from what the handler kept.
TEST_F(JoysticVizualizerTest, DrawnFromTouchesThroughTheInputPath) {
  platform::AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
  auto* player = world.Create("Input")->AddComponent<platform::PlayerInput>();
  ASSERT_TRUE(player->AddHandler("TouchMovement", input, "OnTouchMovement"));
  platform::InputDevices& d = *platform::InputDevices::Current();

  d.TouchBegan(0, {300, 500});
  d.TouchMoved(0, {300, 650});  // within the same frame: the handler saw Began, then Moved
  world.StepFrames(1);
  EXPECT_TRUE(Drawn());
  EXPECT_EQ(BasePosition(), Vec3(300, 500, 0));
  EXPECT_NEAR(KnobLocal().y, 100.0f, 1e-4f);
  world.StepFrames(2);  // held still
  EXPECT_TRUE(Drawn());
  d.TouchEnded(0, {300, 650});
  world.StepFrames(1);
  EXPECT_TRUE(Hidden());

  d.TouchBegan(0, {100, 100});  // on the button
  world.StepFrames(1);
  d.TouchMoved(0, {300, 300});
  world.StepFrames(1);
  EXPECT_TRUE(Hidden());
  d.TouchEnded(0, {300, 300});
  world.StepFrames(1);
  EXPECT_TRUE(Hidden());
  platform::AssetDatabase::Get().Reset();
}

TEST_F(JoysticVizualizerTest, WithoutItsInputItDrawsNothing) {
  SetField(*visualiser, "input", static_cast<InputHandler*>(nullptr));
  input.Touch = Record(1, TouchPhase::Began, {300, 500}, {300, 500});
  world.StepFrames(2);
  EXPECT_TRUE(Hidden());
}

}  // namespace
