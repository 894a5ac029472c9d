#include "platform/save/TempDir.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

namespace platform {

TempDir::TempDir() {
  char pattern[] = "/tmp/digbridge-save-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("mkdtemp");
    std::abort();
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(std::string_view name) const {
  std::string file = path_;
  file += '/';
  file.append(name);
  return file;
}

}  // namespace platform
