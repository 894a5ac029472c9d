#include "platform/assets/JsonText.h"

#include "platform/assets/JsonReader.h"

namespace platform {

bool ParseJsonText(std::string_view text, const std::string& display, nlohmann::ordered_json& out,
                   std::vector<AssetMessage>& messages) {
  // The designer files' reader finds every fault with its place; what it accepts, nlohmann reads too.
  JsonDocument checked;
  if (!checked.Parse(text, display, messages)) return false;
  try {
    out = nlohmann::ordered_json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::ordered_json::exception& e) {
    messages.push_back({true, display + ": cannot be read: " + e.what()});
    return false;
  }
}

}  // namespace platform
