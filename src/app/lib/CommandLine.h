#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the player or a script asked for on the command line.
struct Options {
  bool validate = false;  // `digbridge validate [PATH...]`
  std::vector<std::string> validatePaths;
  bool headless = false;
  std::string scene;                   // start in this scene instead of the boot scene
  std::optional<std::int64_t> frames;  // stop after this many frames
  std::optional<double> seconds;       // or after this much game time
  float dt = 1.0f / 60.0f;             // fixed frame time of headless runs
  std::uint64_t seed = 1;
  std::string savePath;  // empty: the default save file
  bool autoplay = false;
  std::string recordPath;
  std::string replayPath;
  std::string dumpPath;
  std::string screenshotPath;
  int width = 540;
  int height = 960;
  bool help = false;
};

// Parses the arguments (without the program name). On a mistake returns nullopt and sets error.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

// The usage text.
const char* Usage();

}  // namespace app
