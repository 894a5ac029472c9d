#pragma once
#include <string_view>

#include "platform/save/SaveStore.h"

namespace platform {

// A save store whose durable writes are copied on to where they survive a reload. The browser
// build keeps its SQLite file in a folder the page copies to IndexedDB (IDBFS); that copy takes a
// while and is started by the page, so the policy is kept here: each Set outside a batch and each
// outermost batch's end asks for a copy; a write while a copy runs is taken by one more copy after
// it (never two at once); a copy that fails is said once until one goes through again (the next
// write tries again), and counted. Everything else is the wrapped store's.
class SyncingSaveStore final : public SaveStore {
 public:
  // What copies the saves (the page's IndexedDB copy); it reports back through CopyEnded.
  class Copier {
   public:
    virtual ~Copier() = default;
    // Starts copying the saves as they are now.
    virtual void StartCopy() = 0;
  };

  // Wraps `inner`; neither is owned and both outlive this store.
  SyncingSaveStore(SaveStore& inner, Copier& copier);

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

  // The copy started last has ended: `error` is empty when it went through, else why not.
  void CopyEnded(std::string_view error);

  // Durable writes so far (each asked for a copy).
  int Writes() const { return writes_; }
  // Copies that went through, and copies that failed.
  int Copies() const { return copies_; }
  int FailedCopies() const { return failedCopies_; }
  // A copy runs, or one waits for it to end.
  bool Copying() const { return copying_; }

 private:
  void Written();
  void StartCopy();

  SaveStore& inner_;
  Copier& copier_;
  int depth_ = 0;
  int writes_ = 0;
  int copies_ = 0;
  int failedCopies_ = 0;
  bool copying_ = false;
  bool again_ = false;
  bool failing_ = false;
};

}  // namespace platform
