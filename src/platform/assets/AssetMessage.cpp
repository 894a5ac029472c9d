/*
 * Formats lists of file messages for printing and for refusals, with warnings left out of the
 * joined and refusal texts.
 */
#include "platform/assets/AssetMessage.h"

#include <algorithm>

namespace platform {

std::string AssetMessage::Line() const { return (error ? "error: " : "warning: ") + text; }

std::string AssetMessage::JoinErrors(const std::vector<AssetMessage>& messages) {
  std::string out;
  for (const AssetMessage& m : messages) {
    if (!m.error) continue;
    if (!out.empty()) out += '\n';
    out += m.text;
  }
  return out;
}

std::string AssetMessage::Refusal(const std::string& what, const std::vector<AssetMessage>& messages) {
  std::size_t errors = 0;
  std::string text = what + " is refused";
  // The counter goes up only on errors, and the first one supplies the text: three errors give the
  // first followed by "(and 2 more)", none gives just "is refused".
  for (const AssetMessage& m : messages) {
    if (m.error && errors++ == 0) text += ": " + m.text;
  }
  if (errors > 1) text += " (and " + std::to_string(errors - 1) + " more)";
  return text;
}

bool AssetMessage::AnyError(const std::vector<AssetMessage>& messages) {
  return std::any_of(messages.begin(), messages.end(), [](const AssetMessage& m) { return m.error; });
}

}  // namespace platform
