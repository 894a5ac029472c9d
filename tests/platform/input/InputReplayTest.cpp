/*
 * Plays input scripts into a fresh world and checks which action callbacks come out and in which
 * frame. Play drives this: a player feeds the devices, a recorder listens to the same devices, and
 * the log of callbacks is returned with the recording as text. Because that text is itself a
 * script, the tests can play it again and ask for the same callbacks and the same text. The last
 * test covers players and recorders whose lifetimes differ from the world's.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/time/Time.h"

using namespace platform;
using input_test::InputWorld;

namespace {

using Lines = std::vector<std::string>;

// An ASSERT would need a void function, so this uses EXPECT and returns an empty script on
// failure; the caller then carries on and fails in its own checks.
InputScript ParseOrFail(const std::string& text) {
  std::vector<std::string> errors;
  std::optional<InputScript> s = InputScript::Parse(text, "script.txt", errors);
  EXPECT_TRUE(s.has_value()) << (errors.empty() ? "" : errors[0]);
  return s ? *s : InputScript();
}

// Plays a script from the start of a fresh world for `frames` frames; every callback is logged
// with the frame it came in. The recording of the run is handed back through `recorded`.
Lines Play(const InputScript& script, int frames, std::string* recorded = nullptr, float timeScale = 1) {
  InputWorld w;
  // The time scale is static, so it is set for each run, also when it is 1; otherwise the
  // half-speed case would slow down the runs after it.
  Time::SetTimeScale(timeScale);
  InputScriptPlayer player(script);
  InputRecorder recorder;
  player.Start(w.Devices());
  // Player and recorder both start before the first frame, so a frame number means the same to
  // both and a recording can be replayed as it is.
  recorder.Start(w.Devices());
  Lines out;
  for (int f = 1; f <= frames; ++f) {
    for (const std::string& line : w.Frame()) out.push_back(std::to_string(f) + ": " + line);
  }
  // The frame count has to reach past the last event: a script that still has lines to play fails
  // here.
  EXPECT_TRUE(player.Finished());
  if (recorded) *recorded = recorder.Text();
  return out;
}

TEST(InputScriptPlayerTest, EventsArriveAtTheirFrameOrTime) {
  struct Case {
    const char* name;
    const char* script;
    int frames;
    float timeScale;
    Lines expect;
  };
  // A press logs Started and Performed, a release Canceled, even when both fall in one frame. At
  // half speed a frame adds 0.01 s, so 0.1 s is the tenth. In the last case 0.2 s is also the
  // tenth frame, and the line for frame 2 behind it comes only then.
  const std::vector<Case> cases = {
      {"by frame",
       "at frame 3 key down M\nat frame 3 key up M\n",
       4,
       1,
       {"3: AddMoney Started down", "3: AddMoney Performed down", "3: AddMoney Canceled up"}},
      // 0.1 s at 0.02 s a frame is the fifth frame; 1.5 s the 75th, though the frame times add
      // up to a hair less in single precision.
      {"by time",
       "at 0.1s key down L\nat 1.5s key up L\n",
       80,
       1,
       {"5: ClearLayer Started down", "5: ClearLayer Performed down", "75: ClearLayer Canceled up"}},
      {"at 0s: the first frame",
       "at 0s key down L\n",
       1,
       1,
       {"1: ClearLayer Started down", "1: ClearLayer Performed down"}},
      {"scaled time: at half speed 0.1 s is ten frames",
       "at 0.1s key down L\n",
       12,
       0.5f,
       {"10: ClearLayer Started down", "10: ClearLayer Performed down"}},
      {"a line waits for the ones before it",
       "at 0.2s key down L\nat frame 2 key down M\n",
       12,
       1,
       {"10: ClearLayer Started down", "10: ClearLayer Performed down", "10: AddMoney Started down",
        "10: AddMoney Performed down"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Play(ParseOrFail(c.script), c.frames, nullptr, c.timeScale), c.expect);
  }
}

// Frame and time lines are mixed on purpose: 0.1 s is frame 5, between the lines for frames 3 and
// 9. The last event is in frame 23, so the 30 frames played cover them all.
const char* kSession =
    "# a short session: drive with a finger, steer with keys and the stick, use the debug keys\n"
    "at frame 1 touch began 270 300\n"
    "at frame 3 touch moved 300 350\n"
    "at 0.1s touch moved 320.5 340.25\n"
    "at frame 9 touch ended 320.5 340.25\n"
    "at frame 9 key down W\n"
    "at frame 10 key down D\n"
    "at frame 12 key up W\n"
    "at frame 12 key up D\n"
    "at frame 13 stick 0.3 -0.4\n"
    "at frame 15 stick 0 0\n"
    "at frame 16 mouse down 10 10\n"
    "at frame 17 mouse move 60 10\n"
    "at frame 20 mouse up 60 10\n"
    "at frame 21 key down L\n"
    "at frame 21 key up L\n"
    "at frame 22 touch 2 began 5 5\n"
    "at frame 23 touch 2 canceled 5 6\n";

TEST(InputReplayTest, TheSameScriptGivesTheSameCallsAndTheRecordingReplaysThem) {
  const InputScript script = ParseOrFail(kSession);
  std::string recordedFirst, recordedSecond, recordedReplay;
  const Lines first = Play(script, 30, &recordedFirst);
  const Lines second = Play(script, 30, &recordedSecond);
  // Two empty logs would be equal too and prove nothing.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  EXPECT_EQ(recordedFirst, recordedSecond);
  // The recording names every event by the frame it was handled in, time lines included.
  EXPECT_NE(recordedFirst.find("at frame 5 touch moved 320.5 340.25\n"), std::string::npos) << recordedFirst;
  // The recording holds frame numbers where the session had a time, yet it has to give the same
  // calls, and recording it again has to give the same text.
  const Lines replay = Play(ParseOrFail(recordedFirst), 30, &recordedReplay);
  EXPECT_EQ(replay, first);
  EXPECT_EQ(recordedReplay, recordedFirst);
}

TEST(InputReplayTest, RecordingFileReadsBack) {
  std::string recorded;
  Play(ParseOrFail(kSession), 30, &recorded);
  const std::string path = ::testing::TempDir() + "input_recording.txt";
  InputScript script = ParseOrFail(recorded);
  std::string error;
  ASSERT_TRUE(script.WriteFile(path, error)) << error;
  std::vector<std::string> errors;
  std::optional<InputScript> loaded = InputScript::Load(path, errors);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->ToText(), recorded);
  EXPECT_FALSE(script.WriteFile("/nonexistent/dir/x.txt", error));
  EXPECT_EQ(error, "/nonexistent/dir/x.txt: cannot be written");
}

TEST(InputReplayTest, PlayerAndRecorderOutliveOrPrecedeTheirWorld) {
  // Either may be destroyed before or after the devices' world without harm.
  InputScriptPlayer early(ParseOrFail("at frame 1 key down L\n"));
  InputRecorder earlyRecorder;
  {
    InputWorld w;
    early.Start(w.Devices());
    earlyRecorder.Start(w.Devices());
    // Declared after the world and so destroyed before it, while the two outside the block outlive
    // it.
    InputScriptPlayer late(ParseOrFail("at frame 1 key down M\n"));
    late.Start(w.Devices());
    // Two players feed the same devices in one frame: Started and Performed for L and again for M.
    EXPECT_EQ(w.Frame().size(), 4u);
    // Its only event has been sent, but it still counts as playing until its world is gone.
    EXPECT_TRUE(early.Playing());
  }
  EXPECT_FALSE(early.Playing());
  EXPECT_FALSE(earlyRecorder.Recording());
  // The text outlives the world and holds the events of both players, in the order they were
  // started.
  EXPECT_EQ(earlyRecorder.Text(), "at frame 1 key down L\nat frame 1 key down M\n");
}

}  // namespace
