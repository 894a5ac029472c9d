// Fuzzes the input-script reader (replays and recordings): any bytes as a script file. A script
// that reads must write back to text that reads to the same events.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> errors;
  const auto script = platform::InputScript::ParseFile(text, "fuzz.txt", errors);
  if (!script) return 0;
  const std::string written = script->ToText();
  const auto again = platform::InputScript::ParseFile(written, "again.txt", errors);
  if (!again || again->Events().size() != script->Events().size() || again->ToText() != written) std::abort();
  return 0;
}
