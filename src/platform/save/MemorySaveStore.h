#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/save/SaveStore.h"

namespace platform {

// A save store that lives in memory, for tests: nothing persists, every write lands at once, and
// counters let a test check what the game wrote.
class MemorySaveStore final : public SaveStore {
 public:
  // Counts the call; there is nothing to open.
  void Init() override;
  // True if the key holds a value of either type.
  bool HasKey(std::string_view key) override;
  // The integer under the key, or defaultValue if absent or a text.
  int GetInt(std::string_view key, int defaultValue = 0) override;
  // The text under the key, or defaultValue if absent or an integer.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
  // Stores an integer under the key and counts the write.
  void SetInt(std::string_view key, int value) override;
  // Stores a text under the key and counts the write.
  void SetString(std::string_view key, std::string_view value) override;
  // Opens a (nested) batch; writes still land at once.
  void BeginBatch() override;
  // Closes a batch; the outermost one counts as a completed batch.
  void EndBatch() override;
  // Every stored key, sorted by key.
  std::vector<Entry> Entries() override;

  // Number of Set calls completed so far.
  std::size_t WriteCount() const { return writeCount_; }
  // Number of outermost batches completed so far.
  std::size_t BatchCount() const { return batchCount_; }
  // Number of Init calls so far.
  std::size_t InitCount() const { return initCount_; }
  // Current batch nesting depth (0 outside a batch).
  int BatchDepth() const { return batchDepth_; }

 private:
  using Value = std::variant<int, std::string>;

  std::map<std::string, Value, std::less<>> values_;
  std::size_t writeCount_ = 0;
  std::size_t batchCount_ = 0;
  std::size_t initCount_ = 0;
  int batchDepth_ = 0;
};

}  // namespace platform
