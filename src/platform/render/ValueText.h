#pragma once
#include <cstdio>
#include <string>

namespace platform {

// A number as designers wrote it ("0.5", "-3", "1e+06") for the messages of designer-file checks.
inline std::string ValueText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace platform
