#pragma once
// Running the game's binary from a test, and reading what it wrote.
#include <string>

namespace testing_support {

struct CommandResult {
  int code = -1;    // exit code, -1 when it did not exit normally
  std::string out;  // standard output and error together
};

// Runs a shell command line and waits for it.
CommandResult RunCommand(const std::string& commandLine);
// The whole content of a file (empty when it cannot be read).
std::string ReadFile(const std::string& path);

}  // namespace testing_support
