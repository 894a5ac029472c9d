// SDL's device events as the game's raw input, and the window's own events (pause, quit, F3).
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "platform/frontend/SdlInput.h"
#include "platform/input/InputDevices.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {
namespace {

using Kind = RawInputEvent::Kind;

// The braces zero the rest of the event, so a test sets just the fields it names. Positions are
// window points from the top left. SDL marks a mouse event it made up from a touch with
// SDL_TOUCH_MOUSEID in which.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 from the top left. The device
// number tells a real touch from one made up from the mouse, which carries SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}
SDL_Event Axis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}
SDL_Event PadButton(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = button;
  return e;
}

// The finger field also carries the stick number: 0 for the left stick, 1 for the right one.
RawInputEvent Raw(Kind k, Vec2 v = Vec2(0, 0), int finger = 0, Key key = Key::None) {
  return RawInputEvent{k, finger, v, key};
}

std::string Describe(const std::vector<RawInputEvent>& events) {
  std::string s;
  for (const RawInputEvent& e : events) s += InputScript::EventText(e) + "; ";
  return s;
}

// The window is 540 x 960 points drawn at twice the density (1080 x 1920 pixels).
class SdlInputTest : public ::testing::Test {
 protected:
  // With unequal sizes a position left in window points fails the test: x 270 must come out as
  // 540.
  SdlInputTest() { input.SetSizes(Vec2i(540, 960), Vec2i(1080, 1920)); }

  // Feeds SDL events and returns what the devices handled at the next input step.
  std::vector<RawInputEvent> Feed(const std::vector<SDL_Event>& events) {
    InputDevices& devices = *InputDevices::Current();
    InputRecorder recorder;
    // The recorder has to run before the world steps, because that step, not Handle, is where the
    // devices work through the events.
    recorder.Start(devices);
    for (const SDL_Event& e : events) input.Handle(e, devices);
    world.StepFrames(1);
    recorder.Stop();
    std::vector<RawInputEvent> out;
    for (const ScriptedInputEvent& s : recorder.Script().Events()) out.push_back(s.event);
    return out;
  }

  testing_support::TestWorld world;
  SdlInput input;
};

// Worked positions: mouse (10, 20) doubles to (20, 40), and 1920 - 40 gives y 1880. Finger (0.25,
// 0.75) gives 0.25 * 1080 = 270 and (1 - 0.75) * 1920 = 480.
TEST_F(SdlInputTest, DeviceEventsBecomeRawInputInDrawablePixelsFromTheBottomLeft) {
  // The cases share one SdlInput, so the stick state carries over and their order matters. Full
  // right is (1, 0); full up added to it is cut to length 1, about 0.707 each way. The next case
  // starts from that held stick, so clearing x alone leaves (0, 1). The 3000 at its end is about
  // 0.09 of the range and gives no event, as the stick already rests at zero.
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<RawInputEvent> expected;
  } cases[] = {
      {"left button down and up",
       {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), MouseButton(SDL_MOUSEBUTTONUP, 10, 20)},
       {Raw(Kind::MouseDown, {20, 1880}), Raw(Kind::MouseUp, {20, 1880})}},
      {"mouse motion", {MouseMotion(270, 480)}, {Raw(Kind::MouseMoved, {540, 960})}},
      {"right button", {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT)}, {}},
      {"mouse made up from a touch",
       {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        MouseMotion(5, 5, SDL_TOUCH_MOUSEID)},
       {}},
      {"finger down, moved, up",
       {Finger(SDL_FINGERDOWN, 777, 0.25f, 0.75f), Finger(SDL_FINGERMOTION, 777, 0.5f, 0.5f),
        Finger(SDL_FINGERUP, 777, 0.5f, 0.5f)},
       {Raw(Kind::TouchBegan, {270, 480}), Raw(Kind::TouchMoved, {540, 960}), Raw(Kind::TouchEnded, {540, 960})}},
      {"touch made up from the mouse", {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)}, {}},
      {"keys by name, repeats dropped",
       {KeyEvent(SDL_KEYDOWN, SDLK_w), KeyEvent(SDL_KEYDOWN, SDLK_w, 1), KeyEvent(SDL_KEYUP, SDLK_w),
        KeyEvent(SDL_KEYDOWN, SDLK_LEFT)},
       {Raw(Kind::KeyDown, {}, 0, Key::W), Raw(Kind::KeyUp, {}, 0, Key::W), Raw(Kind::KeyDown, {}, 0, Key::Left)}},
      {"a key the game has no name for", {KeyEvent(SDL_KEYDOWN, SDLK_PRINTSCREEN)}, {}},
      {"left stick right, y up",
       {Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768)},
       {Raw(Kind::Stick, {1, 0}), Raw(Kind::Stick, {std::sqrt(0.5f) * 1.0f, std::sqrt(0.5f) * 1.0f})}},
      {"stick let go, then a wobble inside the dead zone",
       {Axis(SDL_CONTROLLER_AXIS_LEFTX, 0), Axis(SDL_CONTROLLER_AXIS_LEFTY, 0), Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000)},
       {Raw(Kind::Stick, {0, 1}), Raw(Kind::Stick, {0, 0})}},
      {"right stick", {Axis(SDL_CONTROLLER_AXIS_RIGHTY, 32767)}, {Raw(Kind::Stick, {0, -1}, 1)}},
      {"d-pad as arrows",
       {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP),
        PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_UP)},
       {Raw(Kind::KeyDown, {}, 0, Key::Up), Raw(Kind::KeyUp, {}, 0, Key::Up)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<RawInputEvent> got = Feed(c.events);
    // Fatal, because the loop below indexes both lists by the size of got. It ends the whole test,
    // not just this case.
    ASSERT_EQ(got.size(), c.expected.size()) << Describe(got);
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, c.expected[i].kind) << i;
      EXPECT_EQ(got[i].finger, c.expected[i].finger) << i;
      EXPECT_EQ(got[i].key, c.expected[i].key) << i;
      EXPECT_NEAR(got[i].value.x, c.expected[i].value.x, 1e-4f) << i;
      EXPECT_NEAR(got[i].value.y, c.expected[i].value.y, 1e-4f) << i;
    }
  }
}

// The first finger takes 0 and the second 1. Lifting the first still reports 0 and then frees it,
// so the third finger gets 0 while 42 keeps 1 in its later motion. The id 9000000001 needs more
// than 32 bits.
TEST_F(SdlInputTest, FingersGetSmallNumbersThatFreeWhenTheyLift) {
  const auto got = Feed({Finger(SDL_FINGERDOWN, 9000000001LL, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 42, 0.2f, 0.2f),
                         Finger(SDL_FINGERUP, 9000000001LL, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 5, 0.3f, 0.3f),
                         Finger(SDL_FINGERMOTION, 42, 0.4f, 0.4f)});
  const int fingers[] = {0, 1, 0, 0, 1};
  ASSERT_EQ(got.size(), 5u) << Describe(got);
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].finger, fingers[i]) << i;
}

// Records the application pause notifications it gets.
class PauseProbe : public Component {
 public:
  static void Describe(TypeBuilder<PauseProbe>&) {}
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  std::vector<bool> calls;
};

class WindowEventTest : public frontend_test::FrontendFixture {
 protected:
  // SDL_PushEvent copies the event into SDL's queue, so the local one may go out of scope. The
  // tests then call PumpEvents to have it handled.
  void Push(Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
  }
};

// Focus and minimising both count: after MINIMIZED and FOCUS_LOST, RESTORED alone leaves the world
// paused until FOCUS_GAINED. The probe hears changes, not events, so the six events give four
// calls: true, false, true, false.
TEST_F(WindowEventTest, LosingFocusOrBeingMinimisedPausesTheWorldUntilBack) {
  Register<PauseProbe>();
  auto* probe = world.Create("Probe")->AddComponent<PauseProbe>();
  frontend.PumpEvents();  // whatever the window said when it opened
  probe->calls.clear();
  struct Case {
    Uint8 event;
    bool paused;
  } cases[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_FOCUS_GAINED, false}, {SDL_WINDOWEVENT_MINIMIZED, true},
      {SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_RESTORED, true},      {SDL_WINDOWEVENT_FOCUS_GAINED, false},
  };
  std::vector<bool> expectedCalls;
  bool was = false;
  for (const Case& c : cases) {
    Push(c.event);
    frontend.PumpEvents();
    EXPECT_EQ(frontend.Paused(), c.paused) << static_cast<int>(c.event);
    if (c.paused != was) expectedCalls.push_back(c.paused);
    was = c.paused;
  }
  EXPECT_EQ(probe->calls, expectedCalls);
}

TEST_F(WindowEventTest, ClosingTheWindowAsksTheWorldToQuit) {
  EXPECT_FALSE(world.World().QuitRequested());
  Push(SDL_WINDOWEVENT_CLOSE);
  frontend.PumpEvents();
  EXPECT_TRUE(frontend.CloseRequested());
  EXPECT_TRUE(world.World().QuitRequested());
}

// The recorder runs through both toggles, so an F3 that leaks into the game's input at either one
// shows up in the last check.
TEST_F(WindowEventTest, F3TogglesTheFrameTimeReadoutAndIsNotAGameKey) {
  InputRecorder recorder;
  recorder.Start(*InputDevices::Current());
  DrawFrame();
  // At counts y from the bottom, so 940 of 960 is near the top edge, in the left corner that the
  // readout covers.
  const frontend_test::Rgb before = At(60, 940);
  SDL_Event down = KeyEvent(SDL_KEYDOWN, SDLK_F3), up = KeyEvent(SDL_KEYUP, SDLK_F3);
  SDL_PushEvent(&down);
  // Both halves of the key press are sent: the overlay must switch once for the pair, not on and
  // straight off again.
  SDL_PushEvent(&up);
  frontend.PumpEvents();
  EXPECT_TRUE(frontend.Overlay().Visible());
  for (int i = 0; i < 3; ++i) {
    frontend.Present();
    DrawFrame();
  }
  const frontend_test::Rgb after = At(60, 940);
  EXPECT_NE(after.r + after.g + after.b, before.r + before.g + before.b);  // the panel (and its text) shows
  EXPECT_NE(std::string(frontend.Overlay().Text()).find("fps"), std::string::npos);
  SDL_PushEvent(&down);
  SDL_PushEvent(&up);
  frontend.PumpEvents();
  EXPECT_FALSE(frontend.Overlay().Visible());
  // The step gives a queued key the chance to reach the recorder; without it the empty list would
  // say nothing about the second press.
  world.StepFrames(1);
  EXPECT_TRUE(recorder.Script().Events().empty());
}

}  // namespace
}  // namespace platform
