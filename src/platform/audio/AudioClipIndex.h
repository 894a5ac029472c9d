#pragma once
#include <map>
#include <string>
#include <string_view>

namespace platform {

// The sound files of an assets folder: every audio/<name>.wav, found by listing the folder once.
// Clips are only ever looked up here by name; a name from a file never becomes a path itself.
class AudioClipIndex {
 public:
  // Lists root/audio (displayRoot stands for root in messages: "assets").
  void Build(const std::string& root, const std::string& displayRoot);
  // True once Build ran.
  bool Built() const { return built_; }
  // The folder the index was built from.
  const std::string& Root() const { return root_; }

  // The file of the clip of that name (null when the folder has none).
  const std::string* Find(std::string_view name) const;
  // The file as messages name it ("assets/audio/dig.wav").
  std::string Display(std::string_view name) const;
  // The folder as messages name it ("assets/audio").
  const std::string& DisplayDir() const { return displayDir_; }
  // Every indexed name, sorted.
  const std::map<std::string, std::string, std::less<>>& Clips() const { return clips_; }

 private:
  bool built_ = false;
  std::string root_;
  std::string displayDir_;
  std::map<std::string, std::string, std::less<>> clips_;  // name -> path on disk
};

}  // namespace platform
