/*
 * Maps clip names to files by listing the audio folder once; Find and Display then answer from the
 * stored map and folder name without touching the disk.
 */
#include "platform/audio/AudioClipIndex.h"

#include <filesystem>
#include <system_error>

namespace platform {

void AudioClipIndex::Build(const std::string& root, const std::string& displayRoot) {
  namespace fs = std::filesystem;
  built_ = true;
  root_ = root;
  displayDir_ = displayRoot + "/audio";
  clips_.clear();
  std::error_code ec;
  // The error_code overloads keep a missing folder from throwing: the loop does not run, and the
  // index counts as built but empty.
  for (fs::directory_iterator it(fs::path(root) / "audio", ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".wav" || !it->is_regular_file(ec)) continue;
    clips_.emplace(p.stem().string(), p.string());
  }
}

const std::string* AudioClipIndex::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it != clips_.end() ? &it->second : nullptr;
}

std::string AudioClipIndex::Display(std::string_view name) const {
  return displayDir_ + "/" + std::string(name) + ".wav";
}

}  // namespace platform
