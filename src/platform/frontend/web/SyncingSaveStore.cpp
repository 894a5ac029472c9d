#include "platform/frontend/web/SyncingSaveStore.h"

#include <string>

#include "platform/log/Log.h"

namespace platform {

SyncingSaveStore::SyncingSaveStore(SaveStore& inner, Copier& copier) : inner_(inner), copier_(copier) {}

void SyncingSaveStore::SetInt(std::string_view key, int value) {
  inner_.SetInt(key, value);
  if (depth_ == 0) Written();
}

void SyncingSaveStore::SetString(std::string_view key, std::string_view value) {
  inner_.SetString(key, value);
  if (depth_ == 0) Written();
}

void SyncingSaveStore::BeginBatch() {
  ++depth_;
  inner_.BeginBatch();
}

void SyncingSaveStore::EndBatch() {
  if (depth_ == 0) return;  // unmatched, as the wrapped store ignores it
  inner_.EndBatch();
  if (--depth_ == 0) Written();
}

void SyncingSaveStore::Written() {
  ++writes_;
  // The running copy may have read the folder before this write: one more copy follows it.
  if (copying_) {
    again_ = true;
    return;
  }
  StartCopy();
}

void SyncingSaveStore::StartCopy() {
  copying_ = true;
  copier_.StartCopy();
}

void SyncingSaveStore::CopyEnded(std::string_view error) {
  if (!copying_) return;  // none was asked for
  copying_ = false;
  if (error.empty()) {
    ++copies_;
    if (failing_) Log::Info("the game is saved in this browser again");
    failing_ = false;
  } else {
    ++failedCopies_;
    // A full or refused storage fails every copy alike: it is said once, until one goes through.
    if (!failing_) {
      Log::Warning("the game could not be saved in this browser (" + std::string(error) +
                   "); the next save tries again");
    }
    failing_ = true;
  }
  if (again_) {
    again_ = false;
    StartCopy();
  }
}

}  // namespace platform
