/*
 * Turns the argument list into an Options value in one pass from left to right, or stops at the
 * first mistake with a message in error. Numbers go through two strict helpers and a range check
 * before they are stored, while names and paths are taken as they come. The frame and second
 * limits are checked against each other only after the loop, so either may come first. A repeated
 * flag keeps its last value.
 */
#include "app/lib/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace app {
namespace {

// Succeeds only if the whole string is one number: "12" passes, while "", "12x" and " 12" fail, as
// does a value too big for 64 bits. out may be written even on failure ("12x" leaves 12 in it), so
// callers test the result first.
bool ParseInt(const std::string& s, std::int64_t& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// A finite number (from_chars also reads "nan" and "inf").
bool ParseDouble(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

// The longest run a command line may ask for: about eleven days of game time.
constexpr double kMaxSeconds = 1e6;
constexpr std::int64_t kMaxFrames = 100'000'000;
// Frame times from a tenth of a millisecond to a second.
constexpr double kMinDt = 1e-4;
constexpr double kMaxDt = 1.0;

}  // namespace

const char* Usage() {
  return "usage: digbridge [--headless] [--scene NAME] [--frames N | --seconds S] [--dt S] [--seed N]\n"
         "                 [--save PATH] [--autoplay] [--record FILE] [--replay FILE] [--dump FILE]\n"
         "                 [--screenshot FILE] [--size WxH]\n"
         "       digbridge validate [PATH...]\n";
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options o;
  std::size_t i = 0;
  if (!args.empty() && args[0] == "validate") {
    o.validate = true;
    o.validatePaths.assign(args.begin() + 1, args.end());
    return o;
  }
  // Takes the next argument as the flag's value and moves i onto it, so the loop's own step then
  // goes past it. The argument is not inspected: "--scene --headless" asks for a scene named
  // "--headless".
  auto value = [&](const std::string& flag, std::string& out) {
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return false;
    }
    out = args[++i];
    return true;
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      if (!value(a, o.scene)) return std::nullopt;
    } else if (a == "--frames") {
      std::int64_t n;
      if (!value(a, v)) return std::nullopt;
      // n has no initial value, so the parse must come first: the range tests run only once it has
      // succeeded.
      if (!ParseInt(v, n) || n < 1 || n > kMaxFrames) {
        error =
            "--frames needs a whole number of frames from 1 to " + std::to_string(kMaxFrames) + ", not \"" + v + "\"";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--seconds") {
      double s;
      if (!value(a, v)) return std::nullopt;
      if (!ParseDouble(v, s) || s <= 0 || s > kMaxSeconds) {
        error = "--seconds needs a number of seconds above 0 and at most 1000000, not \"" + v + "\"";
        return std::nullopt;
      }
      o.seconds = s;
    } else if (a == "--dt") {
      double s;
      if (!value(a, v)) return std::nullopt;
      if (!ParseDouble(v, s) || s < kMinDt || s > kMaxDt) {
        error = "--dt needs a frame time in seconds from 0.0001 to 1, not \"" + v + "\"";
        return std::nullopt;
      }
      o.dt = static_cast<float>(s);
    } else if (a == "--seed") {
      std::int64_t n;
      if (!value(a, v)) return std::nullopt;
      // The seed is read as a signed number, so it runs from 0 to the largest signed 64-bit value.
      if (!ParseInt(v, n) || n < 0) {
        error = "--seed needs a whole number, not \"" + v + "\"";
        return std::nullopt;
      }
      o.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--save") {
      if (!value(a, o.savePath)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(a, o.recordPath)) return std::nullopt;
    } else if (a == "--replay") {
      if (!value(a, o.replayPath)) return std::nullopt;
    } else if (a == "--dump") {
      if (!value(a, o.dumpPath)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(a, o.screenshotPath)) return std::nullopt;
    } else if (a == "--size") {
      if (!value(a, v)) return std::nullopt;
      // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2",
      // which does not parse.
      const std::size_t x = v.find('x');
      std::int64_t w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 || h < 64 ||
          w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT in pixels (64 to 8192), not \"" + v + "\"";
        return std::nullopt;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  if (o.frames && o.seconds) {
    error = "give --frames or --seconds, not both";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
