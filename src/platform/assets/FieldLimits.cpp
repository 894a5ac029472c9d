#include "platform/assets/FieldLimits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace platform {
namespace {

// The field's own name, lower case: "bursts[0].count" -> "count".
std::string OwnName(std::string_view field) {
  const std::size_t cut = field.find_last_of(".]");
  if (cut != std::string_view::npos) field.remove_prefix(cut + 1);
  std::string out(field);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

std::string FieldLimits::Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

std::string FieldLimits::CheckNumber(std::string_view field, double value, bool integer) {
  const std::string name = OwnName(field);
  const bool duration = EndsWith(name, "duration") || EndsWith(name, "delay") || EndsWith(name, "time");
  if (duration && value > kLongestDuration) {
    return "is " + Number(value) + " s, above an hour (" + Number(kLongestDuration) + " s)";
  }
  const bool count = integer && (name.find("count") != std::string::npos || name.find("number") != std::string::npos ||
                                 name.find("max") != std::string::npos || name.find("amount") != std::string::npos);
  if (count && value > kLargestCount) {
    return "is " + Number(value) + ", which would make more than " + Number(kLargestCount) + " objects";
  }
  return {};
}

std::string FieldLimits::CheckExtent(const double* parts, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (std::fabs(parts[i]) > kWorldExtent) {
      return "value " + Number(parts[i]) + " at index " + std::to_string(i) + " is beyond the world's extent (\u00b1" +
             Number(kWorldExtent) + ")";
    }
  }
  return {};
}

}  // namespace platform
