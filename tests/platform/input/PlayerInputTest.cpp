/*
 * Pushes raw key, touch, mouse and stick events at InputDevices, steps a world, and compares the
 * callback lines in the log with the exact text expected. Events wait in a queue until the next
 * frame, which delivers them in the order pushed, so what a test pushes before Frame() decides
 * what that call returns. Tables of frames go through RunScenarios; the other tests drive a world
 * by hand to cover switching off and on, replaced or missing bindings, clicks on the interface,
 * device limits and the conversions of a callback's value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "platform/input/InputBindings.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiClickReceiver.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRect.h"

using namespace platform;
using input_test::InputWorld;

namespace {

using Lines = std::vector<std::string>;
using Push = std::function<void(InputDevices&)>;

// One frame of a scenario: what the devices get before it, and the callbacks it must deliver.
struct Step {
  // May be empty, which leaves the devices alone for that frame; held keys and fingers stay held.
  Push push;
  // Compared as a whole and in order, so an empty list demands that the frame delivers nothing.
  Lines expect;
};
struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

// Each scenario gets a new world, so touch ids start again at 1 and no key is left held, while the
// steps of one scenario build on each other. A mismatch does not stop the later frames, so one
// early fault can show up in several of them; the traces give the scenario and the frame, counted
// from 1.
void RunScenarios(const std::vector<Scenario>& scenarios) {
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    InputWorld w;
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i + 1));
      if (s.steps[i].push) s.steps[i].push(w.Devices());
      EXPECT_EQ(w.Frame(), s.steps[i].expect);
    }
  }
}

// A std::function made from nullptr tests false, which is what RunScenarios checks before calling
// it.
const Push kIdle = nullptr;

// Began arrives as Started, Moved and Stationary as Performed, Ended and Canceled as Canceled. A
// finger that is down with no event in a frame still yields one Stationary record. The delta
// counts from the previous record, not from the start: (270,300) to (300,350) gives (30,50), and
// lifting at (310,350) then gives (10,0).
TEST(PlayerInputTouchTest, TouchPhasesFromRawEvents) {
  RunScenarios({
      {"a finger down, dragged, held still, lifted",
       {{[](InputDevices& d) {
           d.TouchBegan(0, {270, 300});
         },
         {"TouchMovement Started Began (270,300) from (270,300) d(0,0) #1"}},
        {[](InputDevices& d) {
           d.TouchMoved(0, {300, 350});
         },
         {"TouchMovement Performed Moved (300,350) from (270,300) d(30,50) #1"}},
        {kIdle, {"TouchMovement Performed Stationary (300,350) from (270,300) d(0,0) #1"}},
        {kIdle, {"TouchMovement Performed Stationary (300,350) from (270,300) d(0,0) #1"}},
        {[](InputDevices& d) {
           d.TouchEnded(0, {310, 350});
         },
         {"TouchMovement Canceled Ended (310,350) from (270,300) d(10,0) #1"}},
        {kIdle, {}}}},
      {"down and up within one frame: both records, no stationary",
       {{[](InputDevices& d) {
           d.TouchBegan(0, {10, 20});
           d.TouchEnded(0, {10, 20});
         },
         {"TouchMovement Started Began (10,20) from (10,20) d(0,0) #1",
          "TouchMovement Canceled Ended (10,20) from (10,20) d(0,0) #1"}},
        {kIdle, {}}}},
      {"several moves in a frame each arrive; a move to the same place is a stationary record",
       {{[](InputDevices& d) {
           d.TouchBegan(3, {0, 0});
         },
         {"TouchMovement Started Began (0,0) from (0,0) d(0,0) #1"}},
        {[](InputDevices& d) {
           // Each move is measured against the one before it, giving (5,0), (0,7) and (0,0). The
           // zero delta turns the third into a Stationary record, and the frame adds no further
           // one of its own.
           d.TouchMoved(3, {5, 0});
           d.TouchMoved(3, {5, 7});
           d.TouchMoved(3, {5, 7});
         },
         {"TouchMovement Performed Moved (5,0) from (0,0) d(5,0) #1",
          "TouchMovement Performed Moved (5,7) from (0,0) d(0,7) #1",
          "TouchMovement Performed Stationary (5,7) from (0,0) d(0,0) #1"}}}},
      {"a canceled touch ends the action with its last position",
       {{[](InputDevices& d) {
           d.TouchBegan(0, {100, 100});
         },
         {"TouchMovement Started Began (100,100) from (100,100) d(0,0) #1"}},
        {[](InputDevices& d) {
           // The cancel brings its own position, so the last delta is (120,90) minus (100,100),
           // which is (20,-10).
           d.TouchCanceled(0, {120, 90});
         },
         {"TouchMovement Canceled Canceled (120,90) from (100,100) d(20,-10) #1"}},
        {kIdle, {}}}},
      {"the primary binding follows the first finger only; a later finger is left out",
       {{[](InputDevices& d) {
           d.TouchBegan(0, {1, 1});
         },
         {"TouchMovement Started Began (1,1) from (1,1) d(0,0) #1"}},
        {[](InputDevices& d) {
           // The second finger's begin and move leave no line; the one line is the first finger's,
           // held still at (1,1).
           d.TouchBegan(1, {50, 50});
           d.TouchMoved(1, {60, 50});
         },
         {"TouchMovement Performed Stationary (1,1) from (1,1) d(0,0) #1"}},
        {[](InputDevices& d) {
           d.TouchEnded(0, {1, 1});
         },
         {"TouchMovement Canceled Ended (1,1) from (1,1) d(0,0) #1"}},
        // The second finger is still down, but it began as a second finger: not followed.
        {[](InputDevices& d) {
           d.TouchMoved(1, {70, 50});
         },
         {}},
        {[](InputDevices& d) {
           // Finger 1 must lift first, so that finger 0 begins with no other finger down and is
           // followed. The id is #3 because the unfollowed second finger had used up #2: ids
           // number touches, while finger numbers are reused.
           d.TouchEnded(1, {70, 50});
           d.TouchBegan(0, {9, 9});
         },
         {"TouchMovement Started Began (9,9) from (9,9) d(0,0) #3"}}}},
      {"events of a finger that is not down are ignored",
       {{[](InputDevices& d) {
           d.TouchMoved(4, {1, 1});
           d.TouchEnded(4, {1, 1});
         },
         {}}}},
      {"a finger that begins again without ending: the old touch is canceled first",
       {{[](InputDevices& d) {
           d.TouchBegan(0, {1, 1});
         },
         {"TouchMovement Started Began (1,1) from (1,1) d(0,0) #1"}},
        {[](InputDevices& d) {
           // Both records come in the same frame. The old touch is canceled where it last was,
           // (1,1), and not at the new place, and the new one gets its own id.
           d.TouchBegan(0, {5, 5});
         },
         {"TouchMovement Canceled Canceled (1,1) from (1,1) d(0,0) #1",
          "TouchMovement Started Began (5,5) from (5,5) d(0,0) #2"}}}},
  });
}

TEST(PlayerInputTouchTest, MouseStandsInForOneFinger) {
  RunScenarios({
      {"press, drag, hold, release",
       {{[](InputDevices& d) {
           d.MouseMoved({5, 5});  // hovering: no touch
         },
         {}},
        {[](InputDevices& d) {
           d.MouseDown({200, 400});
         },
         {"TouchMovement Started Began (200,400) from (200,400) d(0,0) #1"}},
        {[](InputDevices& d) {
           d.MouseMoved({250, 380});
         },
         {"TouchMovement Performed Moved (250,380) from (200,400) d(50,-20) #1"}},
        {kIdle, {"TouchMovement Performed Stationary (250,380) from (200,400) d(0,0) #1"}},
        {[](InputDevices& d) {
           // The last move already reached (250,380), so the release has a zero delta.
           d.MouseUp({250, 380});
         },
         {"TouchMovement Canceled Ended (250,380) from (200,400) d(0,0) #1"}},
        {[](InputDevices& d) {
           d.MouseMoved({300, 300});
         },
         {}}}},
      {"a second press while held and a release while up are ignored",
       {{[](InputDevices& d) {
           // The release comes while the button is up and starts nothing. The press at (3,3)
           // neither begins a second touch nor moves the first, which stays at (2,2).
           d.MouseUp({1, 1});
           d.MouseDown({2, 2});
           d.MouseDown({3, 3});
         },
         {"TouchMovement Started Began (2,2) from (2,2) d(0,0) #1"}}}},
  });
}

TEST(PlayerInputTouchTest, TouchRecordCarriesItsFacts) {
  InputWorld w;
  w.Devices().TouchBegan(0, {10, 10});
  w.Frame();
  const InputAction* touch = w.input->FindAction("TouchMovement");
  ASSERT_NE(touch, nullptr);
  // A copy, so it has to be read again after each frame; `touch` itself keeps pointing at the live
  // action.
  TouchRecord r = touch->LastTouch();
  EXPECT_TRUE(r.IsPrimary());
  EXPECT_TRUE(r.IsInProgress());
  EXPECT_FALSE(r.Has(kTouchFromMouse));
  EXPECT_EQ(r.pressure, 1.0f);
  EXPECT_NEAR(r.startTime, 0.02, 1e-6);  // the run's unscaled time of the frame it began in
  // A quick touch that stays put is a tap; a second one right after counts up.
  w.Devices().TouchEnded(0, {12, 11});
  // The lift at (12,11) is about 2.2 away from the start at (10,10), which is still near enough
  // for a tap.
  w.Frame();
  r = touch->LastTouch();
  EXPECT_TRUE(r.IsTap());
  EXPECT_EQ(r.tapCount, 1);
  EXPECT_FALSE(r.IsInProgress());
  w.Devices().TouchBegan(0, {11, 11});
  w.Frame();
  w.Devices().TouchEnded(0, {11, 11});
  w.Frame();
  EXPECT_EQ(touch->LastTouch().tapCount, 2);
  // A drag is no tap, however short.
  w.Devices().TouchBegan(0, {11, 11});
  // The finger goes 69 to the side and is lifted exactly where it began. Start and end alone would
  // look like a tap, so the distance travelled in between has to count. The tap count also falls
  // from 2 to 0.
  w.Devices().TouchMoved(0, {80, 11});
  w.Devices().TouchEnded(0, {11, 11});
  w.Frame();
  EXPECT_FALSE(touch->LastTouch().IsTap());
  EXPECT_EQ(touch->LastTouch().tapCount, 0);
  // A long press is no tap either.
  w.Devices().MouseDown({11, 11});
  // Twenty steps of 0.02 s keep the button down for about 0.4 s, too long for a tap although the
  // pointer never moves.
  w.world.StepFrames(20);
  w.Devices().MouseUp({11, 11});
  w.Frame();
  EXPECT_FALSE(touch->LastTouch().IsTap());
  EXPECT_TRUE(touch->LastTouch().Has(kTouchFromMouse));
}

// Movement calls back only when its value changes: leaving rest gives Started and Performed,
// another non-zero value gives Performed alone, and a return to zero gives Canceled. A held key is
// therefore silent, unlike a held finger. Diagonals are brought to length 1: W and D add up to
// (1,1), and 1 / 1.41421 is 0.707107.
TEST(PlayerInputMovementTest, TwoAxisFromKeysAndStick) {
  RunScenarios({
      {"WASD: one key, a diagonal, back to one, released",
       {{[](InputDevices& d) { d.KeyDown(Key::W); }, {"Movement Started (0,1)", "Movement Performed (0,1)"}},
        {kIdle, {}},
        {[](InputDevices& d) { d.KeyDown(Key::D); }, {"Movement Performed (0.707107,0.707107)"}},
        {[](InputDevices& d) { d.KeyUp(Key::W); }, {"Movement Performed (1,0)"}},
        {[](InputDevices& d) { d.KeyUp(Key::D); }, {"Movement Canceled (0,0)"}}}},
      {"arrows, and opposite keys cancel out",
       {{[](InputDevices& d) { d.KeyDown(Key::Left); }, {"Movement Started (-1,0)", "Movement Performed (-1,0)"}},
        {[](InputDevices& d) { d.KeyDown(Key::Right); }, {"Movement Canceled (0,0)"}},
        {[](InputDevices& d) { d.KeyUp(Key::Left); }, {"Movement Started (1,0)", "Movement Performed (1,0)"}},
        {[](InputDevices& d) { d.KeyDown(Key::Down); }, {"Movement Performed (0.707107,-0.707107)"}}}},
      {"a key repeat and a stray release change nothing",
       {{[](InputDevices& d) {
           d.KeyDown(Key::S);
           d.KeyDown(Key::S);
           d.KeyUp(Key::A);
         },
         {"Movement Started (0,-1)", "Movement Performed (0,-1)"}}}},
      {"the stick as reported, unscaled, then back to rest",
       {{[](InputDevices& d) {
           d.StickMoved({0.3f, -0.4f});
         },
         {"Movement Started (0.3,-0.4)", "Movement Performed (0.3,-0.4)"}},
        {[](InputDevices& d) {
           d.StickMoved({0.3f, -0.4f});
         },
         {}},
        {[](InputDevices& d) {
           // A push as small as 0.05 still comes through as it is, and the action stays in use
           // until the stick reports exactly (0,0).
           d.StickMoved({0, 0.05f});
         },
         {"Movement Performed (0,0.05)"}},
        {[](InputDevices& d) {
           d.StickMoved({0, 0});
         },
         {"Movement Canceled (0,0)"}}}},
      {"keys and stick together: the one pushed farther decides",
       {{[](InputDevices& d) {
           d.KeyDown(Key::W);
           // The key's (0,1) has length 1 and the stick's (0.3,-0.4) only 0.5, so the key decides
           // and the two are not added.
           d.StickMoved({0.3f, -0.4f});
         },
         {"Movement Started (0,1)", "Movement Performed (0,1)"}},
        {[](InputDevices& d) {
           // The length is now about 1.08, just over the key's 1, so the stick takes over.
           d.StickMoved({0.6f, 0.9f});
         },
         {"Movement Performed (0.6,0.9)"}},
        {[](InputDevices& d) {
           // W is still held, so the value falls back to the key's. The action never came to rest,
           // hence Performed and no Canceled.
           d.StickMoved({0, 0});
         },
         {"Movement Performed (0,1)"}}}},
      {"the right stick is not bound to movement",
       {{[](InputDevices& d) {
           // The second argument picks the stick; without it the event goes to stick 0.
           d.StickMoved({1, 0}, 1);
         },
         {}}}},
  });
}

// Started and Performed come together on the press and Canceled on the release. Holding the key or
// pressing it again while it is down adds nothing.
TEST(PlayerInputButtonTest, ButtonPhases) {
  RunScenarios({
      {"one press: started and performed once, canceled on release",
       {{[](InputDevices& d) { d.KeyDown(Key::L); }, {"ClearLayer Started down", "ClearLayer Performed down"}},
        {kIdle, {}},
        {[](InputDevices& d) { d.KeyDown(Key::L); }, {}},
        {[](InputDevices& d) { d.KeyUp(Key::L); }, {"ClearLayer Canceled up"}},
        {kIdle, {}}}},
      {"two buttons in one frame, in the order pressed",
       {{[](InputDevices& d) {
           // A press and release within one frame still give all three callbacks. M's release
           // comes after L's lines because delivery follows the order of the events and not that
           // of the actions.
           d.KeyDown(Key::M);
           d.KeyDown(Key::L);
           d.KeyUp(Key::M);
         },
         {"AddMoney Started down", "AddMoney Performed down", "ClearLayer Started down", "ClearLayer Performed down",
          "AddMoney Canceled up"}}}},
      {"keys bound to nothing",
       {{[](InputDevices& d) {
           d.KeyDown(Key::Q);
           d.KeyUp(Key::Q);
         },
         {}}}},
  });
}

TEST(PlayerInputGateTest, SwitchingOffCancelsOnceAndStopsDelivery) {
  // Both ways of switching off: the component, and its object.
  const std::vector<std::pair<const char*, std::function<void(InputWorld&, bool)>>> ways = {
      {"component", [](InputWorld& w, bool on) { w.input->SetEnabled(on); }},
      {"object", [](InputWorld& w, bool on) { w.object->SetActive(on); }},
  };
  for (const auto& [name, set] : ways) {
    SCOPED_TRACE(name);
    InputWorld w;
    InputDevices& d = w.Devices();
    // Puts three actions in use and leaves AddMoney idle, so the switch-off below must cancel
    // three and say nothing of the fourth. Frame() also empties the log of these first lines.
    d.KeyDown(Key::W);
    d.KeyDown(Key::L);
    d.TouchBegan(0, {100, 100});
    d.TouchMoved(0, {130, 100});
    w.Frame();
    set(w, false);
    // Each action in use ends with its idle value: no movement, the empty touch, the button up.
    EXPECT_EQ(w.log.Take(), (Lines{"Movement Canceled (0,0)", "TouchMovement Canceled None (0,0) from (0,0) d(0,0) #0",
                                   "ClearLayer Canceled up"}));
    // The switch-off empties the stored touch as well, so polling does not show a finger that is
    // no longer followed. Id 0 means no touch, as the ids given out start at 1.
    EXPECT_EQ(w.input->FindAction("TouchMovement")->LastTouch().touchId, 0);
    // Nothing at all while off.
    d.TouchMoved(0, {150, 100});
    d.KeyDown(Key::M);
    // ClearLayer was already canceled by the switch-off, so this release must not cancel it again.
    d.KeyUp(Key::L);
    // The stick stays at 0.5 for the rest of the test. W is held with length 1 and outweighs it,
    // which is why Movement returns as (0,1).
    d.StickMoved({0.5f, 0});
    d.TouchBegan(1, {10, 10});
    // These frames use up the queued events while the input is off; left in the queue, they would
    // be heard after it is switched on.
    EXPECT_EQ(w.Frame(), Lines{});
    EXPECT_EQ(w.Frame(), Lines{});
    set(w, true);
    // Switching on delivers nothing by itself; a movement still held starts in the next frame.
    EXPECT_EQ(w.log.Take(), Lines{});
    // Back on: movement held meanwhile counts again; the old finger and the held M are ignored
    // until released; a new press and a new first finger are heard.
    EXPECT_EQ(w.Frame(), (Lines{"Movement Started (0,1)", "Movement Performed (0,1)"}));
    d.TouchMoved(0, {160, 100});
    // The press of M was never delivered, so its release gives no Canceled either.
    d.KeyUp(Key::M);
    EXPECT_EQ(w.Frame(), Lines{});
    // Both old fingers have to lift before a new one counts as the first. It gets #3, since the
    // finger that began while the input was off took #2.
    d.TouchEnded(0, {160, 100});
    d.TouchEnded(1, {10, 10});
    d.TouchBegan(2, {40, 40});
    d.KeyDown(Key::M);
    EXPECT_EQ(w.Frame(), (Lines{"TouchMovement Started Began (40,40) from (40,40) d(0,0) #3", "AddMoney Started down",
                                "AddMoney Performed down"}));
  }
}

// Switches a player input off from inside a callback.
class Switcher : public DataAsset {
 public:
  // Must be set before the first callback, as OnInput uses it unchecked.
  PlayerInput* input = nullptr;
  void OnInput(const InputContext& c) {
    // Switching off sends a Canceled back into this same handler before SetActive returns. Acting
    // on Performed alone keeps that nested call from switching off again.
    if (c.Performed()) input->GetObject().SetActive(false);
  }
  static void Describe(TypeBuilder<Switcher>& t) { t.Operation("OnInput", &Switcher::OnInput); }
};

TEST(PlayerInputGateTest, SwitchingOffInsideAHandlerStopsTheRestAtOnce) {
  InputWorld w;
  Register<Switcher>();
  Switcher off;
  off.input = w.input;
  // ClearLayer goes to the switcher first, then (as wired before) to the log.
  PlayerInput* input = w.input;
  // This input is wired to the same log and would add its own lines for L and M, so it is silenced
  // and the log emptied.
  input->SetEnabled(false);
  w.log.Take();
  SceneObject* o = w.world.Create("Other");
  auto* p = o->AddComponent<PlayerInput>();
  off.input = p;
  // Handlers run in the order they are added. With the log wired first, it would hear Performed
  // before the switcher acts, and the expected lines would differ.
  ASSERT_TRUE(p->AddHandler("ClearLayer", off, "OnInput"));
  ASSERT_TRUE(p->AddHandler("ClearLayer", w.log, "OnInput"));
  ASSERT_TRUE(p->AddHandler("AddMoney", w.log, "OnInput"));
  w.Devices().KeyDown(Key::L);
  w.Devices().KeyDown(Key::M);
  // Started reaches both; Performed switches off before the log hears it; the cancel reaches both;
  // the M pressed in the same frame is never delivered.
  EXPECT_EQ(w.Frame(), (Lines{"ClearLayer Started down", "ClearLayer Canceled up"}));
  // The switcher turned off the object itself, not just its player input.
  EXPECT_FALSE(o->ActiveSelf());
}

TEST(PlayerInputGateTest, DestroyedHandlerTargetsAreSkipped) {
  InputWorld w;
  auto log2 = std::make_unique<input_test::InputLog>();
  ASSERT_TRUE(w.input->AddHandler("ClearLayer", *log2, "OnInput"));
  // Destroyed while still wired. The frame must pass over the dead target and still give the
  // world's log, wired to the same action, its two lines.
  log2.reset();
  w.Devices().KeyDown(Key::L);
  EXPECT_EQ(w.Frame(), (Lines{"ClearLayer Started down", "ClearLayer Performed down"}));
}

TEST(PlayerInputGateTest, TwoPlayerInputsBothHearTheDevices) {
  InputWorld w;
  input_test::InputLog other;
  // Has the default bindings but none of the first input's handlers, so its one handler has to be
  // added here.
  auto* p = w.world.Create("Second")->AddComponent<PlayerInput>();
  ASSERT_TRUE(p->AddHandler("AddMoney", other, "OnInput"));
  // An operation the target does not have is refused with false. The handler added before it
  // stays, and `other` still gets each line once.
  EXPECT_FALSE(p->AddHandler("AddMoney", other, "NoSuchOperation"));
  w.Devices().KeyDown(Key::M);
  EXPECT_EQ(w.Frame(), (Lines{"AddMoney Started down", "AddMoney Performed down"}));
  EXPECT_EQ(other.Take(), (Lines{"AddMoney Started down", "AddMoney Performed down"}));
}

TEST(PlayerInputBindingsTest, BindingsSetInCodeReplaceTheFile) {
  InputWorld w;
  InputActionDefinition jump;
  jump.name = "Jump";
  jump.type = InputActionType::Button;
  InputBinding space;
  space.kind = InputBinding::Kind::Key;
  space.key = Key::Space;
  jump.bindings.push_back(space);
  InputBindings b;
  b.Add(jump);
  // Comes before AddHandler, because "Jump" is not among the default bindings. The old actions are
  // replaced and not merged: Movement is gone, and W below gives no line.
  w.input->SetBindings(b);
  ASSERT_TRUE(w.input->AddHandler("Jump", w.log, "OnInput"));
  EXPECT_EQ(w.input->FindAction("Movement"), nullptr);
  w.Devices().KeyDown(Key::Space);
  w.Devices().KeyDown(Key::W);
  EXPECT_EQ(w.Frame(), (Lines{"Jump Started down", "Jump Performed down"}));
  // The action's own state is readable by polling, too.
  const InputAction* a = w.input->FindAction("Jump");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsPressed());
  // The key is still down after the frame, so the phase rests at Performed even though both
  // callbacks are over.
  EXPECT_EQ(a->Phase(), InputActionPhase::Performed);
}

TEST(PlayerInputBindingsTest, MissingBindingsFileLeavesNoActionsAndSaysWhy) {
  // There is no InputWorld here, since its player input would come up on the default bindings; the
  // assets and types are set up directly instead.
  input_test::UseShippedAssets();
  testing_support::TestWorld world;
  SceneObject* o = world.Create("P");
  // With the object inactive, the name can be set before the player input comes up and looks for
  // its bindings, which happens at SetActive(true).
  o->SetActive(false);
  auto* p = o->AddComponent<PlayerInput>();
  p->SetBindingsName("nonexistent");
  o->SetActive(true);
  EXPECT_TRUE(p->Actions().empty());
  // At least one and not exactly one, as the log is not cleared here and may hold more messages of
  // this kind.
  EXPECT_GE(Log::Count(LogLevel::Error, "no bindings named \"nonexistent\""), 1u);
  // Now the name changes on an active component. One with path parts gives no actions either.
  p->SetBindingsName("../input/default");
  EXPECT_TRUE(p->Actions().empty());
  // A player input without actions must still get through a frame.
  world.StepFrames(1);
}

// A button of the interface that counts its clicks.
class ClickCounter : public Component, public UiClickReceiver {
 public:
  int clicks = 0;
  void OnPointerClick(const PointerEvent&) override { ++clicks; }
};
// Adds nothing of its own; it gives the button the Rect() that is sized below.
class Panel : public UiGraphic {};

TEST(InputDevicesUiTest, TouchesPressAndClickTheInterface) {
  InputWorld w;
  SceneObject* canvas = w.world.Create("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* button = w.world.Create("Button", &canvas->GetTransform());
  // The points (110,90), (105,95) and (100,100) used below lie on the button, and (400,400) lies
  // far off it.
  button->GetTransform().SetLocalPosition(Vec3(100, 100, 0));
  button->AddComponent<Panel>()->Rect()->SetSize(Vec2(50, 50));
  auto* counter = button->AddComponent<ClickCounter>();
  InputDevices& d = w.Devices();
  struct Case {
    const char* name;
    std::function<void(InputDevices&)> press, release;
    int clicks;
  };
  const std::vector<Case> cases = {
      {"finger down and up on the button",
       [](InputDevices& d) {
         d.TouchBegan(0, {110, 90});
       },
       [](InputDevices& d) {
         // Lifted at a different point than it was pressed, but still on the button, so it clicks.
         d.TouchEnded(0, {105, 95});
       },
       1},
      {"mouse click on the button",
       [](InputDevices& d) {
         d.MouseDown({100, 100});
       },
       [](InputDevices& d) {
         d.MouseUp({100, 100});
       },
       1},
      {"pressed on it, released off it",
       [](InputDevices& d) {
         d.TouchBegan(0, {110, 90});
       },
       [](InputDevices& d) {
         d.TouchEnded(0, {400, 400});
       },
       0},
      {"pressed off it, released on it",
       [](InputDevices& d) {
         d.TouchBegan(0, {400, 400});
       },
       [](InputDevices& d) {
         d.TouchEnded(0, {110, 90});
       },
       0},
      {"a canceled touch does not click",
       [](InputDevices& d) {
         d.TouchBegan(0, {110, 90});
       },
       [](InputDevices& d) {
         // Happens at the very point of the press, so only its being a cancel keeps it from
         // clicking.
         d.TouchCanceled(0, {110, 90});
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one button and one world, so the count starts from zero for each.
    counter->clicks = 0;
    c.press(d);
    w.Frame();
    c.release(d);
    w.Frame();
    EXPECT_EQ(counter->clicks, c.clicks);
    // Whatever the outcome, no press may linger, or it could affect the next case.
    EXPECT_EQ(UiEventSystem::Current()->PressedObject(0), nullptr);
  }
  // The interface hears touches even while the player input is off.
  w.input->SetEnabled(false);
  counter->clicks = 0;
  // Press and release now fall within a single frame, and the click still counts.
  d.TouchBegan(0, {110, 90});
  d.TouchEnded(0, {110, 90});
  w.Frame();
  EXPECT_EQ(counter->clicks, 1);
}

TEST(InputDevicesTest, StateAndLimits) {
  InputWorld w;
  InputDevices& d = w.Devices();
  for (int f = 0; f < 12; ++f) d.TouchBegan(f, {static_cast<float>(f), 0});
  d.KeyDown(Key::A);
  d.StickMoved({0.25f, 0.5f});
  d.StickMoved({9, 9}, 7);  // no such stick
  // 12 touches, 1 key and 2 stick events make 15. Touches over the limit and the unknown stick are
  // queued like the rest and dropped only when the frame handles them.
  EXPECT_EQ(d.PendingCount(), 15u);
  w.Frame();
  EXPECT_EQ(d.PendingCount(), 0u);
  EXPECT_EQ(d.ActiveTouchCount(), InputDevices::kMaxTouches);  // the eleventh and twelfth are left out
  EXPECT_TRUE(d.IsKeyDown(Key::A));
  EXPECT_FALSE(d.IsKeyDown(Key::B));
  EXPECT_EQ(d.Stick(0), Vec2(0.25f, 0.5f));
  // Asking for a stick that does not exist gives the rest position, not the (9,9) pushed for it.
  EXPECT_EQ(d.Stick(7), Vec2(0, 0));
  // FindTouch takes a touch id and not a finger number: finger 0 has id 1.
  ASSERT_NE(d.FindTouch(1), nullptr);
  EXPECT_TRUE(d.FindTouch(1)->IsPrimary());
  ASSERT_NE(d.FindTouch(2), nullptr);
  EXPECT_FALSE(d.FindTouch(2)->IsPrimary());
  // The touches left out used up no ids, so 11 is still free and goes to the next touch that finds
  // a place.
  EXPECT_EQ(d.FindTouch(11), nullptr);
  // The end has to come before the new begin. Events are handled in order, so the place is freed
  // in time within the same frame, and the count stays at the limit.
  d.TouchEnded(0, {0, 0});
  d.TouchBegan(10, {0, 0});  // a place is free again
  w.Frame();
  EXPECT_EQ(d.ActiveTouchCount(), InputDevices::kMaxTouches);
  EXPECT_EQ(d.FindTouch(1), nullptr);
  EXPECT_NE(d.FindTouch(11), nullptr);
}

TEST(InputContextTest, ValuesReadAsTheActionTypeYields) {
  TouchRecord t;
  t.phase = TouchPhase::Moved;
  t.position = {3, 4};
  t.pressure = 0.5f;
  t.flags = kTouchInProgress;
  const InputContext touch = InputContext::ForTouch(t, InputActionPhase::Performed);
  EXPECT_EQ(touch.ReadValue<Vec2>(), Vec2(3, 4));
  EXPECT_EQ(touch.ReadValue<TouchRecord>().position, Vec2(3, 4));
  // One context answers for every value type: a touch reads as its position, its whole record, a
  // bool, or its pressure of 0.5 as a float.
  EXPECT_TRUE(touch.ReadValue<bool>());
  EXPECT_FLOAT_EQ(touch.ReadValue<float>(), 0.5f);
  EXPECT_TRUE(touch.Performed());
  // Built without an action, so the name is empty.
  EXPECT_EQ(touch.ActionName(), "");
  const InputContext axis = InputContext::ForAxis({3, 4}, InputActionPhase::Started);
  EXPECT_EQ(axis.ReadValue<Vec2>(), Vec2(3, 4));
  // An axis read as a float is its length: the root of 9 + 16 is 5.
  EXPECT_FLOAT_EQ(axis.ReadValue<float>(), 5.0f);
  EXPECT_TRUE(axis.ReadValue<bool>());
  // A context that holds no touch gives an empty record and does not fail.
  EXPECT_EQ(axis.ReadValue<TouchRecord>().phase, TouchPhase::None);
  // Value and phase are independent here: the button reads as pressed although the phase is
  // Canceled.
  const InputContext button = InputContext::ForButton(true, InputActionPhase::Canceled);
  EXPECT_EQ(button.ReadValue<Vec2>(), Vec2(1, 0));
  EXPECT_FLOAT_EQ(button.ReadValue<float>(), 1.0f);
  EXPECT_TRUE(button.Canceled());
  // An axis is true as a bool only away from rest, so (0,0) reads false.
  EXPECT_EQ(InputContext::ForAxis({0, 0}, InputActionPhase::Canceled).ReadValue<bool>(), false);
}

}  // namespace
