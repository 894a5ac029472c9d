#pragma once
#include <string>
#include <string_view>

namespace platform {

class InputBindings;

// The bindings files of the assets folder (input/<name>.json), each read once per run and kept.
class InputBindingsLibrary {
 public:
  // The bindings of that name; null with the reason (every fault of the file) when there is no
  // such file or it is refused. A name is only ever looked up in the folder, never used as a path.
  static const InputBindings* Find(std::string_view name, std::string& error);
  // Forgets every file read (tests; nothing may still point at them).
  static void Clear();
};

}  // namespace platform
