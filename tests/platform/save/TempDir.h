#pragma once
#include <string>
#include <string_view>

namespace platform {

// A fresh directory under /tmp for one test, removed with everything in it when the test ends.
class TempDir {
 public:
  // Creates the directory; aborts the test run if /tmp is unusable. In memory, it is made in
  // /dev/shm where there is one, for tests that write thousands of small files.
  explicit TempDir(bool inMemory = false);
  // Removes the directory and its contents.
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory's path.
  const std::string& Path() const { return path_; }
  // The path of a name inside the directory.
  std::string File(std::string_view name) const;

 private:
  std::string path_;
};

}  // namespace platform
