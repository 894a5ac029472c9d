#pragma once
#include <string>

#include "app/lib/CommandLine.h"

namespace app {

// The designers' files: next to the sources in a developer build; DIGBRIDGE_ASSETS overrides.
std::string AssetsRoot();
// Runs the game as the options say (headless runs step fixed frames) and returns the exit code:
// a GameSession driven by a blocking loop.
int RunGame(const Options& options);
// Checks the designer files (all shipped ones, or the given paths); prints one line per fault and
// returns non-zero when any is an error.
int RunValidate(const Options& options);
// The whole program: parses the arguments and runs.
int Main(int argc, char** argv);

}  // namespace app
