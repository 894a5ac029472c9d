/*
 * Tests numbers from designer files against fixed limits and words the message when one is broken;
 * an empty string means the value is fine. CheckNumber chooses the limit from the last part of the
 * field's name, CheckExtent uses one limit for every part of a vector.
 */
#include "platform/assets/FieldLimits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace platform {
namespace {

// The field's own name: "bursts[0].count" -> "count".
std::string_view OwnName(std::string_view field) {
  const std::size_t cut = field.find_last_of(".]");
  if (cut != std::string_view::npos) field.remove_prefix(cut + 1);
  return field;
}

bool SameLetters(std::string_view a, std::string_view b) {
  // The four-iterator form also demands equal lengths. The unsigned char matters, as tolower is
  // undefined for negative values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && SameLetters(s.substr(s.size() - end.size()), end);
}

bool Contains(std::string_view s, std::string_view part) {
  // Written as a sum because s.size() - part.size() would wrap round when s is the shorter.
  for (std::size_t i = 0; i + part.size() <= s.size(); ++i) {
    if (SameLetters(s.substr(i, part.size()), part)) return true;
  }
  return false;
}

}  // namespace

std::string FieldLimits::Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

std::string FieldLimits::CheckNumber(std::string_view field, double value, bool integer) {
  // Both limits are upper bounds: most values are far below them, whatever the field's name.
  if (value <= std::min(kLongestDuration, kLargestCount)) return {};
  const std::string_view name = OwnName(field);
  const bool duration = EndsWith(name, "duration") || EndsWith(name, "delay") || EndsWith(name, "time");
  if (duration && value > kLongestDuration) {
    return "is " + Number(value) + " s, above an hour (" + Number(kLongestDuration) + " s)";
  }
  // Only whole-number fields count objects, so a fractional "maxSpeed" is not held to this limit.
  const bool count = integer && (Contains(name, "count") || Contains(name, "number") || Contains(name, "max") ||
                                 Contains(name, "amount"));
  if (count && value > kLargestCount) {
    return "is " + Number(value) + ", which would make more than " + Number(kLargestCount) + " objects";
  }
  return {};
}

std::string FieldLimits::CheckExtent(const double* parts, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // Applies to both signs, and the limit itself is allowed. Only the first part beyond it is
    // reported.
    if (std::fabs(parts[i]) > kWorldExtent) {
      return "value " + Number(parts[i]) + " at index " + std::to_string(i) + " is beyond the world's extent (\u00b1" +
             Number(kWorldExtent) + ")";
    }
  }
  return {};
}

}  // namespace platform
