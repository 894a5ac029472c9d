// A game pad as the game sees it, whichever front end reads it: sticks through the dead zone with
// y up, the d-pad as arrow keys, and only changes passed on.
#include "platform/input/GamePad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/InputDevices.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

// Checks the dead zone by itself and then the events a pad hands to InputDevices. For the events,
// a case gets its own world and pad, feeds raw readings in, steps one frame so that they are
// handled, and compares what an InputRecorder took down, as script text, with the expected lines.
// The recorder has to be started before the feed and read after the frame.
TEST(GamePadDeadZone, RescalesFromTheEdgeOfTheDeadZone) {
  // Lengths up to 0.2 read as zero and the rest is stretched back to 0..1: 0.6 gives (0.6 - 0.2) /
  // (1 - 0.2) = 0.5. The pair 0.6, 0.8 has length 1 and stays as it is; scaling the axes
  // separately would give 0.5, 0.75.
  struct Case {
    Vec2 raw, expected;
  } cases[] = {
      {{0.1f, 0}, {0, 0}}, {{0.2f, 0}, {0, 0}},          {{0.6f, 0}, {0.5f, 0}},
      {{1, 0}, {1, 0}},    {{0.6f, 0.8f}, {0.6f, 0.8f}}, {{0, -0.6f}, {0, -0.5f}},
  };
  for (const Case& c : cases) {
    const Vec2 v = GamePad::ApplyDeadZone(c.raw);
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.raw.x << "," << c.raw.y;
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.raw.x << "," << c.raw.y;
  }
}

using Button = GamePad::Button;

// Each case starts from a fresh pad and lists the raw input the devices handled.
TEST(GamePad, PassesOnOnlyWhatChangesTheGamesViewOfThePad) {
  struct Case {
    const char* what;
    std::function<void(GamePad&, InputDevices&)> feed;
    std::vector<std::string> expected;
  } cases[] = {
      {"a stick pushed down reads y down, one axis at a time",
       [](GamePad& p, InputDevices& d) {
         p.SetAxis(0, 1, 1.0f, d);
         // The other axis was at 0 already, so this reading adds no event.
         p.SetAxis(0, 0, 0.0f, d);
       },
       {"stick 0 -1"}},
      {"a whole stick at once, the right one",
       [](GamePad& p, InputDevices& d) { p.SetStick(1, Vec2(-1, 0), d); },
       {"stick right -1 0"}},
      {"a wobble inside the dead zone, and a stick read again unchanged",
       [](GamePad& p, InputDevices& d) {
         // The length is about 0.14, inside the dead zone, so the stick still counts as centred
         // and nothing is passed on.
         p.SetStick(0, Vec2(0.1f, 0.1f), d);
         p.SetStick(0, Vec2(1, 0), d);
         p.SetStick(0, Vec2(1, 0), d);
         // This is inside the dead zone too, but the stick was last reported at 1 0, so the return
         // to the centre is a change.
         p.SetStick(0, Vec2(0.05f, 0), d);
       },
       {"stick 1 0", "stick 0 0"}},
      {"d-pad buttons as arrows, a button read down twice goes down once",
       [](GamePad& p, InputDevices& d) {
         p.SetButton(Button::Left, true, d);
         p.SetButton(Button::Left, true, d);
         p.SetButton(Button::Up, true, d);
         p.SetButton(Button::Left, false, d);
         // Right was not down, so letting it go passes nothing on.
         p.SetButton(Button::Right, false, d);
       },
       {"key down Left", "key down Up", "key up Left"}},
      {"a pad gone centres its pushed stick and lifts its held buttons",
       [](GamePad& p, InputDevices& d) {
         p.SetStick(1, Vec2(0, 1), d);
         p.SetButton(Button::Down, true, d);
         // The left stick and the other buttons were at rest and get no event.
         p.Release(d);
       },
       {"stick right 0 -1", "key down Down", "stick right 0 0", "key up Down"}},
      {"an unknown stick or axis is ignored",
       [](GamePad& p, InputDevices& d) {
         p.SetAxis(2, 0, 1.0f, d);
         p.SetAxis(0, 2, 1.0f, d);
         p.SetStick(-1, Vec2(1, 1), d);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TestWorld world;
    InputDevices& devices = *InputDevices::Current();
    InputRecorder recorder;
    recorder.Start(devices);
    GamePad pad;
    c.feed(pad, devices);
    world.StepFrames(1);
    recorder.Stop();
    std::vector<std::string> got;
    for (const ScriptedInputEvent& e : recorder.Script().Events()) got.push_back(InputScript::EventText(e.event));
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
}  // namespace platform
