#pragma once
#include "platform/save/SaveStore.h"

namespace platform {

// A save store that tells the page after every durable write: each Set outside a batch and each
// outermost batch's end. The browser build keeps its SQLite file in a folder the page copies to
// IndexedDB (IDBFS), and that copy is what survives a reload; everything else is the wrapped store's.
class SyncingSaveStore final : public SaveStore {
 public:
  // Wraps `inner` (not owned; it outlives this store); `written` runs after each durable write.
  SyncingSaveStore(SaveStore& inner, void (*written)());

  void Init() override { inner_.Init(); }
  bool HasKey(std::string_view key) override { return inner_.HasKey(key); }
  int GetInt(std::string_view key, int defaultValue = 0) override { return inner_.GetInt(key, defaultValue); }
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) override {
    return inner_.GetString(key, defaultValue);
  }
  void SetInt(std::string_view key, int value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void BeginBatch() override;
  void EndBatch() override;
  std::vector<Entry> Entries() override { return inner_.Entries(); }

  // Writes made durable so far (each one told the page).
  int Writes() const { return writes_; }

 private:
  void Written();

  SaveStore& inner_;
  void (*written_)();
  int depth_ = 0;
  int writes_ = 0;
};

}  // namespace platform
