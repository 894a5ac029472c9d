#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The game's key-value store of what it keeps between runs.
//
// Values are typed: a key holds either an integer or a text. Reading a key with the other type's
// getter gives the default, as if the key were absent (HasKey still answers true). A Set replaces
// both the value and the type. Outside a batch each Set is durable when it returns; inside one,
// the keys become durable together when the outermost batch ends, so the stored state is never
// half old, half new. Every operation works before Init (it opens on demand). Main thread only.
class SaveStore {
 public:
  // One stored key, for dumps and tools.
  struct Entry {
    std::string key;
    bool isInt = false;  // true: an integer (intValue); false: a text
    int intValue = 0;    // the integer, or 0 for a text
    std::string text;    // the text, or the integer in decimal

    // Field-wise equality.
    bool operator==(const Entry&) const = default;
  };

  // Holds a batch open for its lifetime: every Set inside lands in one transaction.
  class Batch {
   public:
    // Begins a batch on the store, which must outlive this scope.
    explicit Batch(SaveStore& store);
    // Ends the batch; the outermost one commits.
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SaveStore& store_;
  };

  SaveStore() = default;
  // Closes the store; an unfinished batch is dropped, not committed.
  virtual ~SaveStore() = default;
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // Opens and prepares the store; calling it again is harmless.
  virtual void Init() = 0;
  // True if the key holds a value of either type.
  virtual bool HasKey(std::string_view key) = 0;
  // The integer under the key, or defaultValue if absent or a text.
  virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
  // The text under the key, or defaultValue if absent or an integer.
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) = 0;
  // Stores an integer under the key, replacing any value of either type.
  virtual void SetInt(std::string_view key, int value) = 0;
  // Stores a text under the key, replacing any value of either type.
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  // Opens a batch; batches nest by count and only the outermost EndBatch commits.
  virtual void BeginBatch() = 0;
  // Closes a batch; an EndBatch without a matching BeginBatch is ignored.
  virtual void EndBatch() = 0;

  // Every stored key, sorted by key (byte order).
  virtual std::vector<Entry> Entries() = 0;

  // The store the game reads and writes; null until the runner (or a test) sets one.
  static SaveStore* Active();
  // Makes the store active (not owned; null clears it). The caller keeps it alive while active.
  static void SetActive(SaveStore* store);
};

}  // namespace platform
