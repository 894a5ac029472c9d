#pragma once
#include <string>
#include <vector>

namespace platform {

// One fault found in a designer file: an error refuses the file, a warning does not.
struct AssetMessage {
  bool error = true;
  std::string text;  // "assets/scenes/level_01.json: Layers/Layer2 › Collectable: unknown field \"colour\""
  // A consequence of faults reported at another file (a refused data asset or template this file
  // names): it refuses this file too, but validation, which reports that file, leaves it out.
  bool follows = false;

  // The line as printed by validation: "error: ..." or "warning: ...".
  std::string Line() const;
  // The error texts of a list joined by newlines (what a refused scene load reports).
  static std::string JoinErrors(const std::vector<AssetMessage>& messages);
  // One line saying why a file was refused: "<what> is refused: <first error> (and N more)".
  static std::string Refusal(const std::string& what, const std::vector<AssetMessage>& messages);
  // True when any message of the list is an error.
  static bool AnyError(const std::vector<AssetMessage>& messages);
};

}  // namespace platform
