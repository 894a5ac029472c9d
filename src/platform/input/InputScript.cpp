/*
 * Reads and writes input scripts, a text format with one timed event per line. Load opens and
 * checks a file, ParseFile refuses text whose last line is unfinished, and Parse splits the text
 * into lines and words, checks the time order and leaves the event part to ReadEvent. Faults are
 * gathered line by line so that one run reports many of them, but a single fault is enough to
 * refuse the script. ToText goes the other way through EventText and writes the words that
 * ReadEvent accepts, so both must change together.
 */
#include "platform/input/InputScript.h"
#include "platform/log/Quoted.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>

namespace platform {
namespace {

using Kind = RawInputEvent::Kind;

// The words of a line, comments cut off.
std::vector<std::string_view> Words(std::string_view line) {
  // A # starts a comment wherever it stands, even inside a word.
  if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string_view> out;
  std::size_t i = 0;
  // Carriage returns count as blanks, so files with Windows line ends parse too. The words are
  // views into the caller's text and must not outlive it.
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

bool ReadFloat(std::string_view w, float& out) {
  const char* end = w.data() + w.size();
  const auto r = std::from_chars(w.data(), end, out);
  // The whole word has to be a number: "1.5x" stops before the x and is refused. The finite test
  // is needed because from_chars also accepts "inf" and "nan".
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

bool ReadDouble(std::string_view w, double& out) {
  const char* end = w.data() + w.size();
  const auto r = std::from_chars(w.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

bool ReadInt(std::string_view w, std::int64_t& out) {
  const char* end = w.data() + w.size();
  const auto r = std::from_chars(w.data(), end, out);
  // A number too large for 64 bits sets an error code and is refused, not wrapped.
  return r.ec == std::errc() && r.ptr == end;
}

// The shortest text that reads back as the same float.
std::string Number(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the length comes from the returned pointer.
  return std::string(buf, r.ptr);
}

std::string Number(double v) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Reads the event words after the time; the fault's text when they are not an event.
std::string ReadEvent(const std::vector<std::string_view>& w, std::size_t i, RawInputEvent& e) {
  if (i >= w.size()) return "expected an event (touch, mouse, key or stick) after the time";
  const std::string_view device = w[i++];
  // Reads two words at i into the event's value and steps past them, or returns the fault and
  // leaves i alone. With 6 words and i = 4 the pair just fits, since 4 + 2 is not above 6.
  auto position = [&](std::string_view what) -> std::string {
    if (i + 2 > w.size()) return "expected X and Y after " + Quoted(what);
    if (!ReadFloat(w[i], e.value.x) || !ReadFloat(w[i + 1], e.value.y)) {
      return "expected numbers for X and Y after " + Quoted(what) + ", got " + Quoted(w[i]) + " " + Quoted(w[i + 1]);
    }
    i += 2;
    return {};
  };
  std::string fault;
  if (device == "touch") {
    std::int64_t finger = 0;
    // The finger number may be left out: in "touch began 5 6" the word "began" is no integer, so
    // the finger stays 0 and the word is read as the event.
    if (i < w.size() && ReadInt(w[i], finger)) {
      // Checked while still 64 bits wide, so the cast to int below cannot lose anything.
      if (finger < 0 || finger > 1000) return "finger " + std::string(w[i]) + " is out of range (0 to 1000)";
      ++i;
    }
    e.finger = static_cast<int>(finger);
    if (i >= w.size()) return "expected began, moved, ended or canceled after \"touch\"";
    const std::string_view what = w[i++];
    if (what == "began") {
      e.kind = Kind::TouchBegan;
    } else if (what == "moved") {
      e.kind = Kind::TouchMoved;
    } else if (what == "ended") {
      e.kind = Kind::TouchEnded;
    } else if (what == "canceled") {
      e.kind = Kind::TouchCanceled;
    } else {
      return "unknown touch event " + Quoted(what) + " (expected began, moved, ended or canceled)";
    }
    fault = position(what);
  } else if (device == "mouse") {
    if (i >= w.size()) return "expected down, move or up after \"mouse\"";
    const std::string_view what = w[i++];
    if (what == "down") {
      e.kind = Kind::MouseDown;
    } else if (what == "move") {
      e.kind = Kind::MouseMoved;
    } else if (what == "up") {
      e.kind = Kind::MouseUp;
    } else {
      return "unknown mouse event " + Quoted(what) + " (expected down, move or up)";
    }
    fault = position(what);
  } else if (device == "key") {
    if (i >= w.size()) return "expected down or up after \"key\"";
    const std::string_view what = w[i++];
    if (what == "down") {
      e.kind = Kind::KeyDown;
    } else if (what == "up") {
      e.kind = Kind::KeyUp;
    } else {
      return "unknown key event " + Quoted(what) + " (expected down or up)";
    }
    if (i >= w.size()) return "expected a key name after " + Quoted(what);
    e.key = KeyFromName(w[i]);
    // Key::None doubles as the answer for an unknown name, so a script cannot name it as a key.
    if (e.key == Key::None) return "unknown key " + Quoted(w[i]);
    ++i;
  } else if (device == "stick") {
    e.kind = Kind::Stick;
    e.finger = 0;
    // The side is optional and defaults to left; the index moves on only when one was given.
    if (i < w.size() && (w[i] == "left" || w[i] == "right")) e.finger = w[i++] == "right" ? 1 : 0;
    fault = position("stick");
  } else {
    return "unknown event " + Quoted(device) + " (expected touch, mouse, key or stick)";
  }
  if (!fault.empty()) return fault;
  // Leftover words are a fault, so a line with an extra number is refused instead of being half
  // read.
  if (i < w.size()) return "unexpected " + Quoted(w[i]) + " after the event";
  return {};
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& display,
                                              std::vector<std::string>& errors) {
  // Tested before any line is split, which bounds the work spent on oversized input.
  if (text.size() > kMaxBytes) {
    errors.push_back(display + ": is " + std::to_string(text.size()) + " bytes long; a script may have at most " +
                     std::to_string(kMaxBytes) + " bytes");
    return std::nullopt;
  }
  InputScript script;
  bool ok = true;
  int faults = 0;
  // Frame lines and time lines are each ordered among themselves and not against each other: "at
  // frame 10" may be followed by "at 0.5s".
  std::int64_t lastFrame = 0;
  double lastSeconds = 0;
  int lastFrameLine = 0, lastTimeLine = 0;
  int lineNo = 0;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t nl = text.find('\n', at);
    const std::string_view line = text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
    // Moving one past the end finishes the loop. For "a\nb", 3 characters long, at goes 0, 2, 4
    // and both lines are visited.
    at = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    // Blank and comment lines count too. Exceeding the limit ends parsing at once, with the faults
    // found so far still in errors.
    if (++lineNo > kMaxLines) {
      errors.push_back(display + ": has more than " + std::to_string(kMaxLines) + " lines, the most a script may have");
      return std::nullopt;
    }
    const std::vector<std::string_view> w = Words(line);
    if (w.empty()) continue;
    auto fault = [&](const std::string& what) {
      // Faults beyond the limit are counted but not listed, which keeps the report short for a
      // file that is wrong throughout.
      if (++faults <= kMaxFaults) errors.push_back(display + ":" + std::to_string(lineNo) + ": " + what);
      ok = false;
    };
    ScriptedInputEvent e;
    e.line = lineNo;
    std::size_t i = 0;
    if (w[0] != "at" || w.size() < 2) {
      fault("expected \"at frame N\" or \"at Ts\" first, got " + Quoted(w[0]));
      continue;
    }
    if (w[1] == "frame") {
      if (w.size() < 3 || !ReadInt(w[2], e.frame) || e.frame < 1) {
        fault("expected a frame number from 1 after \"frame\"" + (w.size() < 3 ? "" : ", got " + Quoted(w[2])));
        continue;
      }
      // Equal frames are allowed; such events keep the order of their lines.
      if (e.frame < lastFrame) {
        fault("frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(lastFrame) + " of line " +
              std::to_string(lastFrameLine) + ": events must be in time order");
        continue;
      }
      // Moved on only once the order test has passed, so one misplaced line does not shift the
      // mark for those after it. A fault in the event words further on does not undo it.
      lastFrame = e.frame;
      lastFrameLine = lineNo;
      i = 3;
    } else {
      const std::string_view t = w[1];
      double seconds = 0;
      // The length test refuses a bare "s". For "1.5s" the suffix is cut and 1.5 is read; a
      // negative time is refused.
      if (t.size() < 2 || t.back() != 's' || !ReadDouble(t.substr(0, t.size() - 1), seconds) || seconds < 0) {
        fault("expected \"frame N\" or a time such as 1.5s after \"at\", got " + Quoted(t));
        continue;
      }
      if (seconds < lastSeconds) {
        fault("time " + std::string(t) + " comes after " + Number(lastSeconds) + "s of line " +
              std::to_string(lastTimeLine) + ": events must be in time order");
        continue;
      }
      e.byTime = true;
      e.seconds = seconds;
      lastSeconds = seconds;
      lastTimeLine = lineNo;
      i = 2;
    }
    if (const std::string what = ReadEvent(w, i, e.event); !what.empty()) {
      fault(what);
      continue;
    }
    script.Add(e);
  }
  // With 3 faults above the limit, this last message says that 3 more were not listed.
  if (faults > kMaxFaults) {
    errors.push_back(display + ": " + std::to_string(faults - kMaxFaults) + " more faulty lines not listed");
  }
  // Decided only after the last line, so the caller gets the faults of the whole text and never a
  // partial script.
  if (!ok) return std::nullopt;
  return script;
}

std::optional<InputScript> InputScript::ParseFile(std::string_view text, const std::string& display,
                                                  std::vector<std::string>& errors) {
  // Text above the size limit is passed on, so that Parse reports its size instead of a missing
  // line end. Empty text has no unfinished line and is passed on as well.
  if (!text.empty() && text.back() != '\n' && text.size() <= kMaxBytes) {
    // Starts at 1 because the unfinished last line has no line break to count: "a\nb" gives 2.
    int lines = 1;
    for (const char c : text) lines += c == '\n';
    errors.push_back(display + ":" + std::to_string(lines) +
                     ": the last line has no line end: the file was cut short (is it still being written?)");
    return std::nullopt;
  }
  return Parse(text, display, errors);
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::vector<std::string>& errors) {
  // Opened without waiting (a pipe with no writer would block for ever) and checked on the open
  // file itself, so what is read is what was checked.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    errors.push_back(path + ": cannot be read (" + std::strerror(errno) + ")");
    return std::nullopt;
  }
  struct stat info {};
  std::string text;
  std::string fault;
  if (::fstat(fd, &info) != 0) {
    fault = std::string("cannot be read (") + std::strerror(errno) + ")";
  } else if (!S_ISREG(info.st_mode)) {
    // Refused before reading, since only a regular file has a size that can be checked up front.
    fault = S_ISDIR(info.st_mode) ? "is a folder, not a script file" : "is not a regular file";
  } else if (static_cast<std::size_t>(info.st_size) > kMaxBytes) {
    fault = "is " + std::to_string(info.st_size) + " bytes long; a script may have at most " +
            std::to_string(kMaxBytes) + " bytes";
  } else {
    // At most one byte more than allowed, in case the file grows while it is read.
    text.resize(static_cast<std::size_t>(info.st_size) + 1);
    // The buffer has one byte to spare, so an unchanged file of 100 bytes is read into 101; the
    // next read returns 0 and ends the loop without growing.
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      // A signal interrupted the call before anything was read; try again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        fault = std::string("cannot be read (") + std::strerror(errno) + ")";
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
      // A full buffer means the file grew after its size was taken. The buffer doubles up to one
      // byte above the limit; if that fills too, the loop ends and Parse refuses the text as too
      // long.
      if (got == text.size() && text.size() <= kMaxBytes) text.resize(std::min(text.size() * 2, kMaxBytes + 1));
    }
    // Drops the unused tail, which would otherwise reach the parser as zero bytes.
    text.resize(got);
  }
  ::close(fd);
  // Tested after the close, so the descriptor is released on failure as well.
  if (!fault.empty()) {
    errors.push_back(path + ": " + fault);
    return std::nullopt;
  }
  return ParseFile(text, path, errors);
}

std::string InputScript::EventText(const RawInputEvent& e) {
  const std::string xy = Number(e.value.x) + " " + Number(e.value.y);
  // Finger 0 is left out because ReadEvent assumes it: finger 3 gives "touch 3 began 5 6", finger
  // 0 gives "touch began 5 6".
  const std::string finger = e.finger == 0 ? "" : std::to_string(e.finger) + " ";
  switch (e.kind) {
    case Kind::TouchBegan:
      return "touch " + finger + "began " + xy;
    case Kind::TouchMoved:
      return "touch " + finger + "moved " + xy;
    case Kind::TouchEnded:
      return "touch " + finger + "ended " + xy;
    case Kind::TouchCanceled:
      return "touch " + finger + "canceled " + xy;
    case Kind::MouseDown:
      return "mouse down " + xy;
    case Kind::MouseMoved:
      return "mouse move " + xy;
    case Kind::MouseUp:
      return "mouse up " + xy;
    case Kind::KeyDown:
      return "key down " + std::string(KeyName(e.key));
    case Kind::KeyUp:
      return "key up " + std::string(KeyName(e.key));
    case Kind::Stick:
      // The left stick goes unnamed for the same reason.
      return std::string(e.finger == 1 ? "stick right " : "stick ") + xy;
  }
  return {};
}

std::string InputScript::ToText() const {
  std::string out;
  for (const ScriptedInputEvent& e : events_) {
    // Each event keeps the kind of time it was given, so a result may read "at frame 12 key down
    // ..." or "at 1.5s mouse up 3 4".
    out += e.byTime ? "at " + Number(e.seconds) + "s " : "at frame " + std::to_string(e.frame) + " ";
    out += EventText(e.event);
    // The last line gets its line end too; ParseFile would refuse the text without it.
    out += '\n';
  }
  return out;
}

bool InputScript::WriteFile(const std::string& path, std::string& error) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string text = ToText();
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closed before the test because buffered data may be written only now, and a failure then shows
  // in the stream's state. An existing file was already emptied on opening, so a failed write does
  // not keep its old content.
  out.close();
  if (!out) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace platform
