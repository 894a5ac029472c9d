#pragma once
#include <string>
#include <string_view>

namespace platform {

// A name or value in double quotes, as messages show what a file or a user wrote.
inline std::string Quoted(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  out += s;
  out += '"';
  return out;
}

}  // namespace platform
