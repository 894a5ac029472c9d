#include "platform/frontend/web/SyncingSaveStore.h"

namespace platform {

SyncingSaveStore::SyncingSaveStore(SaveStore& inner, void (*written)()) : inner_(inner), written_(written) {}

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
  if (written_) written_();
}

}  // namespace platform
