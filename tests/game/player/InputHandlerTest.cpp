/*
 * Drives an input handler with hand-built touch and stick contexts, then with simulated device
 * events, and checks the direction vector left in RawInput. Touch drags and stick values both end
 * up in that one vector, with screen y mapped to world z, so the result depends on the order of
 * the calls. A touch is judged once, when it begins: one that starts on the interface button
 * leaves the vector alone until the next touch begins. The last tests wire the handler to a player
 * input by operation name, which needs the type registration done first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/player/InputHandler.h"
#include "game/player/PlayerTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/InputContext.h"
#include "platform/input/InputDevices.h"
#include "platform/input/InputTypes.h"
#include "platform/input/PlayerInput.h"
#include "platform/scene/Calls.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

using namespace platform;
using game::InputHandler;

namespace {

class Panel : public UiGraphic {};

// A world with an interface element covering x 50..150, y 50..150 (an upgrade button, say).
struct UiWorld {
  testing_support::TestWorld world;
  SceneObject* button = nullptr;
  // The size is spread evenly about the local position, so 100 ± 100 / 2 gives the 50..150 range
  // on both axes that the tests aim at or avoid.
  UiWorld() {
    SceneObject* canvas = world.Create("Canvas");
    canvas->AddComponent<Canvas>();
    button = world.Create("Button", &canvas->GetTransform());
    button->GetTransform().SetLocalPosition(Vec3(100, 100, 0));
    button->AddComponent<Panel>()->Rect()->SetSize(Vec2(100, 100));
  }
};

// The touch id is the same for every record, so successive touches in a test differ only by their
// phase and positions.
TouchRecord Record(TouchPhase phase, Vec2 start, Vec2 position) {
  TouchRecord r;
  r.phase = phase;
  r.startPosition = start;
  r.position = position;
  r.touchId = 1;
  return r;
}

// The action phase is Performed even for an ended or canceled touch. The handler therefore has to
// learn how a touch ends from the record's own phase.
void Touch(InputHandler& h, TouchPhase phase, Vec2 start, Vec2 position) {
  const TouchRecord r = Record(phase, start, position);
  h.OnTouchMovement(InputContext::ForTouch(r, InputActionPhase::Performed));
}

void Stick(InputHandler& h, Vec2 value, InputActionPhase phase = InputActionPhase::Performed) {
  h.OnMovement(InputContext::ForAxis(value, phase));
}

// x and z get a small tolerance because scaled drags such as 0.03 round in float. y must be
// exactly zero, as input never leaves the ground plane.
void ExpectVec(const Vec3& got, const Vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-6f);
  EXPECT_EQ(got.y, 0.0f);
  EXPECT_NEAR(got.z, want.z, 1e-6f);
}

TEST(InputHandlerTest, StartsAtRest) {
  InputHandler h;
  EXPECT_EQ(h.RawInput, Vec3(0, 0, 0));
  EXPECT_EQ(h.InputValue(), Vec2(0, 0));
  EXPECT_EQ(h.Touch.phase, TouchPhase::None);
  EXPECT_EQ(h.Touch.position, Vec2(0, 0));
  EXPECT_FALSE(h.TouchOverUi());
  // The expected vectors below are written out as numbers that assume this limit, so changing it
  // means recalculating them.
  EXPECT_EQ(InputHandler::TOUCH_LIMIT_UNITS, 100.0f);
}

// A drag is divided by 100 pixels and its length held at 1 with the direction kept. For example
// (-300, 400) is 500 long and becomes (-0.6, 0.8), while (-3, 4) stays short at (-0.03, 0.04).
TEST(InputHandlerTest, TouchDragTable) {
  struct Case {
    Vec2 drag;
    Vec3 want;
  };
  const std::vector<Case> cases = {
      {{50, 50}, {0.5f, 0, 0.5f}}, {{60, 80}, {0.6f, 0, 0.8f}},  // exactly 100 pixels: not rescaled
      {{300, 0}, {1, 0, 0}},       {{-300, 400}, {-0.6f, 0, 0.8f}},
      {{0, -100}, {0, 0, -1}},     {{-3, 4}, {-0.03f, 0, 0.04f}},
      {{0, 0}, {0, 0, 0}},
  };
  UiWorld ui;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "drag " << c.drag.x << "," << c.drag.y);
    InputHandler h;
    const Vec2 start(270, 300);
    Touch(h, TouchPhase::Began, start, start);
    EXPECT_EQ(h.RawInput, Vec3(0, 0, 0));  // at Began the finger is where it started
    // Canceled and None recompute the vector from the drag just as Moved does; only Ended clears
    // it.
    for (TouchPhase phase : {TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Canceled, TouchPhase::None}) {
      Touch(h, phase, start, start + c.drag);
      ExpectVec(h.RawInput, c.want);
      EXPECT_LE(glm::length(h.RawInput), 1.0f + 1e-6f);
    }
    // The record still carries the full drag here, so the zero comes from the phase and not from
    // the distance.
    Touch(h, TouchPhase::Ended, start, start + c.drag);
    EXPECT_EQ(h.RawInput, Vec3(0, 0, 0));
    EXPECT_EQ(h.Touch.phase, TouchPhase::Ended);
  }
}

TEST(InputHandlerTest, TouchThatBeginsOnTheInterfaceIsIgnoredToItsEnd) {
  UiWorld ui;
  InputHandler h;
  // A nonzero value lets the checks tell an ignored touch from one that resets the vector.
  Stick(h, {0.3f, -0.4f});  // something to keep
  const Vec3 kept = h.RawInput;
  const Vec2 start(100, 100);  // on the button
  const std::vector<std::pair<TouchPhase, Vec2>> life = {
      {TouchPhase::Began, start},           {TouchPhase::Moved, {400, 400}},  // dragged off the button
      {TouchPhase::Stationary, {400, 400}}, {TouchPhase::Canceled, {450, 400}}, {TouchPhase::Ended, {450, 400}},
  };
  for (const auto& [phase, position] : life) {
    SCOPED_TRACE(std::string(TouchPhaseName(phase)));
    Touch(h, phase, start, position);
    EXPECT_EQ(h.RawInput, kept);
    // The flag is settled at Began and outlasts both the move to (400, 400) and the Ended record.
    EXPECT_TRUE(h.TouchOverUi());
    // The record is still kept on every callback, for the joystick drawing.
    EXPECT_EQ(h.Touch.phase, phase);
    EXPECT_EQ(h.Touch.position, position);
  }
  // The next touch, off the interface, drives again.
  Touch(h, TouchPhase::Began, {400, 400}, {400, 400});
  EXPECT_FALSE(h.TouchOverUi());
  // This touch does drive, and its zero drag replaces the stick value kept so far.
  EXPECT_EQ(h.RawInput, Vec3(0, 0, 0));
}

TEST(InputHandlerTest, TouchThatBeginsOffTheInterfaceKeepsDrivingOverIt) {
  UiWorld ui;
  InputHandler h;
  const Vec2 start(100, 200);  // just above the button
  Touch(h, TouchPhase::Began, start, start);
  Touch(h, TouchPhase::Moved, start, {100, 100});  // now over the button
  ExpectVec(h.RawInput, {0, 0, -1});
  Touch(h, TouchPhase::Ended, start, {100, 100});
  EXPECT_EQ(h.RawInput, Vec3(0, 0, 0));
}

TEST(InputHandlerTest, InterfaceTestUsesTheStartPosition) {
  UiWorld ui;
  InputHandler h;
  // A Began record whose position already lies off the button still counts as begun on it.
  Touch(h, TouchPhase::Began, {100, 100}, {300, 300});
  EXPECT_TRUE(h.TouchOverUi());
  EXPECT_EQ(h.RawInput, Vec3(0, 0, 0));
}

// Unlike a drag, a stick value isn't held to length 1: (1, 1) and (-2, 0.5) pass through
// unchanged. The action phase doesn't filter anything either, so Started and Canceled values are
// written too.
TEST(InputHandlerTest, StickInputAsReadWithoutScaling) {
  struct Case {
    Vec2 stick;
    InputActionPhase phase;
  };
  const std::vector<Case> cases = {
      {{0.3f, -0.4f}, InputActionPhase::Performed}, {{1, 1}, InputActionPhase::Performed},
      {{0.001f, 0}, InputActionPhase::Started},     {{-2, 0.5f}, InputActionPhase::Performed},
      {{0, 0}, InputActionPhase::Canceled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stick.x << "," << c.stick.y);
    InputHandler h;
    Stick(h, c.stick, c.phase);
    EXPECT_EQ(h.RawInput, Vec3(c.stick.x, 0, c.stick.y));
    EXPECT_EQ(h.InputValue(), c.stick);
  }
}

TEST(InputHandlerTest, ZeroInputCountsAsNoInput) {
  InputHandler h;
  Stick(h, {0.3f, -0.4f});
  EXPECT_FALSE(math::IsZero(h.RawInput));
  Stick(h, {0, 0}, InputActionPhase::Canceled);
  EXPECT_TRUE(math::IsZero(h.RawInput));
  // A drag far below a pixel is still "no input" by the game's zero test.
  UiWorld ui;
  Touch(h, TouchPhase::Began, {300, 300}, {300, 300});
  // About 0.0001 pixel over 100 gives roughly 0.000001, which the zero test swallows; the
  // one-pixel drag below gives 0.01 and counts.
  Touch(h, TouchPhase::Moved, {300, 300}, {300.0001f, 300});
  EXPECT_TRUE(math::IsZero(h.RawInput));
  Touch(h, TouchPhase::Moved, {300, 300}, {301, 300});
  EXPECT_FALSE(math::IsZero(h.RawInput));
}

TEST(InputHandlerTest, WhicheverHandlerRanLastDecides) {
  UiWorld ui;
  InputHandler h;
  Touch(h, TouchPhase::Began, {300, 300}, {300, 300});
  Touch(h, TouchPhase::Moved, {300, 300}, {350, 300});
  Stick(h, {0, 1});
  EXPECT_EQ(h.RawInput, Vec3(0, 0, 1));
  Touch(h, TouchPhase::Stationary, {300, 300}, {350, 300});
  ExpectVec(h.RawInput, {0.5f, 0, 0});
  // A canceled touch keeps its vector until a stick value arrives.
  Touch(h, TouchPhase::Canceled, {300, 300}, {300, 250});
  // The vector follows the canceled record's own position, (0, -50) / 100, rather than staying at
  // the earlier (0.5, 0, 0).
  ExpectVec(h.RawInput, {0, 0, -0.5f});
  Stick(h, {0, 0}, InputActionPhase::Canceled);
  EXPECT_EQ(h.RawInput, Vec3(0, 0, 0));
}

TEST(InputHandlerTest, OperationsAreRegisteredForWiring) {
  platform::RegisterInputTypes();
  game::RegisterPlayerTypes();
  const TypeInfo* type = TypeRegistry::Get().Find("InputHandler");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->category, TypeCategory::DataAsset);
  for (const char* name : {"OnMovement", "OnTouchMovement"}) {
    SCOPED_TRACE(name);
    const OperationInfo* op = type->FindOperation(name);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->signature, SignatureOf<InputContext>());  // fits an input action's handler list
  }
}

// The whole road: devices → the shipped default bindings → a player input → the handler.
TEST(InputHandlerTest, DrivenByThePlayerInput) {
  platform::RegisterInputTypes();
  game::RegisterPlayerTypes();
  AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
  UiWorld ui;
  InputHandler h;
  auto* input = ui.world.Create("Input")->AddComponent<PlayerInput>();
  // Wiring must succeed before going on, because an unconnected handler would still satisfy every
  // step that expects zero.
  ASSERT_TRUE(input->AddHandler("Movement", h, "OnMovement"));
  ASSERT_TRUE(input->AddHandler("TouchMovement", h, "OnTouchMovement"));
  InputDevices& d = *InputDevices::Current();
  struct Step {
    const char* name;
    std::function<void()> push;
    Vec3 want;
  };
  // The steps share one handler and build on each other, so their order matters. The finger on the
  // button expects zero only because releasing W left zero; after the stick step the same touch
  // expects (0.3, 0, -0.4).
  const std::vector<Step> steps = {
      {"mouse pressed off the interface",
       [&] {
         d.MouseDown({300, 500});
       },
       {0, 0, 0}},
      {"dragged right and up",
       [&] {
         d.MouseMoved({350, 550});
       },
       {0.5f, 0, 0.5f}},
      {"held still", [] {}, {0.5f, 0, 0.5f}},
      {"released",
       [&] {
         d.MouseUp({350, 550});
       },
       {0, 0, 0}},
      {"W held", [&] { d.KeyDown(Key::W); }, {0, 0, 1}},
      {"W released", [&] { d.KeyUp(Key::W); }, {0, 0, 0}},
      {"a finger on the button",
       [&] {
         d.TouchBegan(0, {100, 100});
       },
       {0, 0, 0}},
      {"dragged off it",
       [&] {
         d.TouchMoved(0, {400, 100});
       },
       {0, 0, 0}},
      {"lifted",
       [&] {
         d.TouchEnded(0, {400, 100});
       },
       {0, 0, 0}},
      {"the stick",
       [&] {
         d.StickMoved({0.3f, -0.4f});
       },
       {0.3f, 0, -0.4f}},
      {"a finger over the button leaves the stick's value",
       [&] {
         d.TouchBegan(0, {100, 100});
       },
       {0.3f, 0, -0.4f}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.push();
    ui.world.StepFrames(1);
    ExpectVec(h.RawInput, s.want);
  }
  // The ignored finger is recorded all the same, although it never changed the vector.
  EXPECT_EQ(h.Touch.phase, TouchPhase::Began);
}

TEST(InputHandlerTest, SwitchingThePlayerInputOffLeavesNoDriftingVector) {
  platform::RegisterInputTypes();
  game::RegisterPlayerTypes();
  AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
  UiWorld ui;
  InputHandler h;
  SceneObject* object = ui.world.Create("Input");
  auto* input = object->AddComponent<PlayerInput>();
  ASSERT_TRUE(input->AddHandler("Movement", h, "OnMovement"));
  ASSERT_TRUE(input->AddHandler("TouchMovement", h, "OnTouchMovement"));
  InputDevices& d = *InputDevices::Current();
  d.TouchBegan(0, {300, 300});
  d.TouchMoved(0, {300, 400});
  ui.world.StepFrames(1);
  ExpectVec(h.RawInput, {0, 0, 1});
  // The level end switches the input's object off with the finger still down: the touch action
  // lets go with its empty record and the vehicle is not left driving on its own.
  object->SetActive(false);
  // No frame is stepped before this check, so the release has to happen within SetActive itself.
  EXPECT_EQ(h.RawInput, Vec3(0, 0, 0));
  EXPECT_EQ(h.Touch.phase, TouchPhase::None);
  // The finger goes on moving while the object is inactive, and none of it may reach the handler
  // over the next three frames.
  d.TouchMoved(0, {300, 500});
  ui.world.StepFrames(3);
  EXPECT_EQ(h.RawInput, Vec3(0, 0, 0));
}

}  // namespace
