/*
 * Creates a uniquely named directory on construction, joins names to its path without touching the
 * disk, and deletes the whole tree on destruction.
 */
#include "platform/save/TempDir.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

namespace platform {

TempDir::TempDir(bool inMemory) {
  // Writable arrays, since mkdtemp replaces the X characters in place.
  char shm[] = "/dev/shm/digbridge-save-XXXXXX";
  char pattern[] = "/tmp/digbridge-save-XXXXXX";
  if (inMemory && mkdtemp(shm)) {
    path_ = shm;
    return;
  }
  if (!mkdtemp(pattern)) {
    std::perror("mkdtemp");
    std::abort();
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  // Takes any failure to delete, so the destructor does not throw.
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
