#pragma once
// Small JSON files read into nlohmann's document (input bindings), with the designer files' checks.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetMessage.h"

namespace platform {

// Parses JSON text into out; false with one message naming the file, line and column when it is
// not JSON, nests too deep or holds a number beyond the range of a double (as JsonDocument).
bool ParseJsonText(std::string_view text, const std::string& display, nlohmann::ordered_json& out,
                   std::vector<AssetMessage>& messages);

}  // namespace platform
