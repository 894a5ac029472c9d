/*
 * Checks the text form of input scripts: what a line may say, how faults are worded and numbered,
 * and that written text reads back to the same events. Most tests call InputScript::Parse on text
 * in memory, with a made-up name that then prefixes the messages. Those for Load use real paths,
 * among them a folder and a pipe. In both cases a failure is an empty optional with the reasons in
 * the caller's vector.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"

using namespace platform;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(InputScriptTest, GoodLinesRead) {
  using K = RawInputEvent::Kind;
  // byTime tells which of frame and seconds is compared; the other one is only filler in the
  // table.
  struct Case {
    const char* line;
    bool byTime;
    std::int64_t frame;
    double seconds;
    RawInputEvent event;
  };
  // The number in an event is the finger for touches (0 when the line names none) and the stick
  // for sticks, where left is 0, as without a side, and right is 1. Tabs, a comment after the
  // event and a trailing carriage return are accepted, key names may be in lower case ("up" is the
  // arrow key), and 1e3 reads as 1000.
  const std::vector<Case> cases = {
      {"at frame 10 touch began 270 300", false, 10, 0, {K::TouchBegan, 0, {270, 300}, Key::None}},
      {"at 1.5s touch moved 300 350", true, 1, 1.5, {K::TouchMoved, 0, {300, 350}, Key::None}},
      {"at frame 40 touch ended 300 350  # lifted", false, 40, 0, {K::TouchEnded, 0, {300, 350}, Key::None}},
      {"at frame 2 touch 3 canceled -5.25 1e3", false, 2, 0, {K::TouchCanceled, 3, {-5.25f, 1000}, Key::None}},
      {"at 0s mouse down 1 2", true, 1, 0, {K::MouseDown, 0, {1, 2}, Key::None}},
      {"\tat   frame 7\tmouse move 3 4", false, 7, 0, {K::MouseMoved, 0, {3, 4}, Key::None}},
      {"at frame 7 mouse up 3 4\r", false, 7, 0, {K::MouseUp, 0, {3, 4}, Key::None}},
      {"at frame 9 key down L", false, 9, 0, {K::KeyDown, 0, {0, 0}, Key::L}},
      {"at frame 9 key up up", false, 9, 0, {K::KeyUp, 0, {0, 0}, Key::Up}},
      {"at frame 5 stick 0 1", false, 5, 0, {K::Stick, 0, {0, 1}, Key::None}},
      {"at frame 5 stick left 0.3 -0.4", false, 5, 0, {K::Stick, 0, {0.3f, -0.4f}, Key::None}},
      {"at 2s stick right 1 0", true, 1, 2, {K::Stick, 1, {1, 0}, Key::None}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> errors;
    auto s = InputScript::Parse(std::string("# leading comment\n\n") + c.line, "t.txt", errors);
    ASSERT_TRUE(s.has_value()) << Joined(errors);
    ASSERT_EQ(s->Events().size(), 1u);
    const ScriptedInputEvent& e = s->Events()[0];
    EXPECT_EQ(e.line, 3);
    EXPECT_EQ(e.byTime, c.byTime);
    if (c.byTime) {
      EXPECT_DOUBLE_EQ(e.seconds, c.seconds);
    } else {
      EXPECT_EQ(e.frame, c.frame);
    }
    // Compares the whole event, so fields the line does not mention have to be at zero or
    // Key::None.
    EXPECT_EQ(e.event, c.event);
  }
}

TEST(InputScriptTest, BadLinesAreReportedWithTheirLineNumber) {
  struct Case {
    const char* text;
    std::vector<std::string> errors;
  };
  const std::vector<Case> cases = {
      {"touch began 1 2", {"t.txt:1: expected \"at frame N\" or \"at Ts\" first, got \"touch\""}},
      {"at frame touch began 1 2", {"t.txt:1: expected a frame number from 1 after \"frame\", got \"touch\""}},
      {"at frame 0 key down L", {"t.txt:1: expected a frame number from 1"}},
      {"at 1.5 key down L", {"t.txt:1: expected \"frame N\" or a time such as 1.5s after \"at\", got \"1.5\""}},
      {"at -1s key down L", {"t.txt:1: expected \"frame N\" or a time such as 1.5s"}},
      {"at frame 3", {"t.txt:1: expected an event (touch, mouse, key or stick) after the time"}},
      {"at frame 3 tuch began 1 2", {"t.txt:1: unknown event \"tuch\" (expected touch, mouse, key or stick)"}},
      {"at frame 3 touch start 1 2", {"t.txt:1: unknown touch event \"start\""}},
      {"at frame 3 touch began 1", {"t.txt:1: expected X and Y after \"began\""}},
      {"at frame 3 touch began 1 y", {"t.txt:1: expected numbers for X and Y after \"began\""}},
      {"at frame 3 touch began nan 1", {"t.txt:1: expected numbers for X and Y"}},
      {"at frame 3 touch began 1 2 3", {"t.txt:1: unexpected \"3\" after the event"}},
      {"at frame 3 touch -1 began 1 2", {"t.txt:1: finger -1 is out of range"}},
      {"at frame 3 mouse click 1 2", {"t.txt:1: unknown mouse event \"click\" (expected down, move or up)"}},
      {"at frame 3 key press L", {"t.txt:1: unknown key event \"press\" (expected down or up)"}},
      {"at frame 3 key down", {"t.txt:1: expected a key name after \"down\""}},
      {"at frame 3 key down Spacebar", {"t.txt:1: unknown key \"Spacebar\""}},
      {"at frame 3 stick up 1 2", {"t.txt:1: expected numbers for X and Y after \"stick\""}},
      {"at frame 9 key down L\n# fine\nat frame 5 key up L",
       {"t.txt:3: frame 5 comes after frame 9 of line 1: events must be in time order"}},
      {"at 2s key down L\nat 1.5s key up L", {"t.txt:2: time 1.5s comes after 2s of line 1"}},
      {"at frame 1 key down Q\nbad\nat frame 2 key up Q\nat frame 2 key jump Q",
       {"t.txt:2: expected \"at frame N\"", "t.txt:4: unknown key event \"jump\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> errors;
    EXPECT_FALSE(InputScript::Parse(c.text, "t.txt", errors).has_value());
    // Fatal, because the loop below indexes both lists by the size of one.
    ASSERT_EQ(errors.size(), c.errors.size()) << Joined(errors);
    for (std::size_t i = 0; i < errors.size(); ++i) {
      // A match searched from position 0 can only be at the start, so this tests for a prefix.
      EXPECT_EQ(errors[i].rfind(c.errors[i], 0), 0u)
          << "got: " << errors[i] << "\nwanted it to start with: " << c.errors[i];
    }
  }
}

TEST(InputScriptTest, TextReadsBackToTheSameEventsExactly) {
  // 270.125 is exact in binary but 0.1 and -0.30000001 are not, so they come back the same only if
  // enough digits are written out.
  const char* text =
      "at frame 1 touch began 270.125 300\n"
      "at frame 2 touch 4 moved 0.1 -0.30000001\n"
      "at 0.75s stick 0.3 -0.4\n"
      "at frame 3 stick right 1 0\n"
      "at frame 3 mouse down 5 6\n"
      "at frame 3 mouse move 5 7\n"
      "at frame 4 mouse up 5 7\n"
      "at frame 4 key down LeftShift\n"
      "at frame 4 key up F12\n"
      "at frame 5 touch 4 canceled 1 1\n"
      "at frame 5 touch ended 1 1\n";
  std::vector<std::string> errors;
  auto first = InputScript::Parse(text, "t.txt", errors);
  ASSERT_TRUE(first.has_value()) << Joined(errors);
  auto second = InputScript::Parse(first->ToText(), "again.txt", errors);
  ASSERT_TRUE(second.has_value()) << Joined(errors);
  ASSERT_EQ(first->Events().size(), second->Events().size());
  for (std::size_t i = 0; i < first->Events().size(); ++i) {
    const ScriptedInputEvent& a = first->Events()[i];
    const ScriptedInputEvent& b = second->Events()[i];
    EXPECT_EQ(a.event, b.event) << i;
    EXPECT_EQ(a.byTime, b.byTime) << i;
    EXPECT_EQ(a.frame, b.frame) << i;
    // Compared without a tolerance: a replay has to get the same values, not close ones.
    EXPECT_EQ(a.seconds, b.seconds) << i;
  }
  // Writing the events a second time changes nothing, so the written form is stable after one
  // trip.
  EXPECT_EQ(first->ToText(), second->ToText());
}

TEST(InputScriptTest, MissingFileIsOneFault) {
  std::vector<std::string> errors;
  EXPECT_FALSE(InputScript::Load("/nonexistent/dir/script.txt", errors).has_value());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("/nonexistent/dir/script.txt: cannot be read", 0), 0u) << errors[0];
}

// Only a whole regular file of bounded size is replayed; anything else is one fault naming it,
// found without blocking and without reading more than the limit.
TEST(InputScriptTest, OnlyAWholeRegularFileOfBoundedSizeIsRead) {
  // mkdtemp writes the chosen name over the X's, so this has to be an array of its own and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/digbridge-script-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  const std::string whole = (dir / "whole.txt").string(), cut = (dir / "cut.txt").string(),
                    fifo = (dir / "fifo").string(), huge = (dir / "huge.txt").string();
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before it is loaded.
  std::ofstream(whole) << "at frame 1 touch began 10 20\nat frame 2 touch ended 10 20\n";
  // The second line stops inside its first number. With no line end there is no telling "1" from
  // the beginning of "10", so the missing end itself is the fault.
  std::ofstream(cut) << "at frame 1 touch began 10 20\nat frame 2 touch ended 1";
  // A plain open of a pipe for reading waits for a writer, and there is none here, so a Load that
  // did this would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(huge).close();
  // One byte over the limit, the smallest size that has to be refused.
  std::filesystem::resize_file(huge, InputScript::kMaxBytes + 1);  // sparse: nothing is written
  struct Case {
    std::string path;
    std::string fault;  // empty: read
  };
  const Case cases[] = {
      {whole, ""},
      {cut, cut + ":2: the last line has no line end"},
      {dir.string(), dir.string() + ": is a folder"},
      {fifo, fifo + ": is not a regular file"},
      {"/dev/zero", "/dev/zero: is not a regular file"},
      {huge, huge + ": is " + std::to_string(InputScript::kMaxBytes + 1) + " bytes long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::string> errors;
    const std::optional<InputScript> script = InputScript::Load(c.path, errors);
    if (c.fault.empty()) {
      ASSERT_TRUE(script.has_value()) << Joined(errors);
      // Both lines have to be there, so a file that was read only in part would fail.
      EXPECT_EQ(script->Events().size(), 2u);
      continue;
    }
    EXPECT_FALSE(script.has_value());
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    // Faults about the path begin with the path itself; the cut file's adds the line number, 2.
    EXPECT_EQ(errors[0].rfind(c.fault, 0), 0u) << errors[0];
  }
  std::filesystem::remove_all(dir);
}

TEST(InputScriptTest, TextBeyondTheLimitsIsRefusedAndFaultsAreCapped) {
  std::vector<std::string> errors;
  // Blank lines count towards the limit although they hold no events, and the whole text gives one
  // fault, not one per line.
  EXPECT_FALSE(InputScript::Parse(std::string(InputScript::kMaxLines + 1, '\n'), "s", errors).has_value());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("more than"), std::string::npos) << errors[0];

  errors.clear();
  std::string bad;
  for (int i = 0; i < 1000; ++i) bad += "nonsense\n";
  EXPECT_FALSE(InputScript::Parse(bad, "s", errors).has_value());
  // The first kMaxFaults faults are listed and one closing line gives the number of the rest,
  // hence the extra entry. This needs the 1000 bad lines to be more than kMaxFaults.
  ASSERT_EQ(errors.size(), InputScript::kMaxFaults + 1u);
  EXPECT_EQ(errors.back(), "s: " + std::to_string(1000 - InputScript::kMaxFaults) + " more faulty lines not listed");
}

}  // namespace
