/*
 * Keeps findings in call order, copying field and text so callers may pass temporary strings; an
 * empty report, or one holding only warnings, has no errors.
 */
#include "platform/assets/ValidationReport.h"

#include <algorithm>

namespace platform {

void ValidationReport::Error(std::string_view field, std::string_view text) {
  entries_.push_back({Severity::Error, std::string(field), std::string(text)});
}

void ValidationReport::Warning(std::string_view field, std::string_view text) {
  entries_.push_back({Severity::Warning, std::string(field), std::string(text)});
}

bool ValidationReport::HasErrors() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.severity == Severity::Error; });
}

}  // namespace platform
