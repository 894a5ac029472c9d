/*
 * Keeps saved values in memory, each key holding either an int or a string, and counts
 * initialisations, writes and finished batches. Writes take effect at once, even inside a batch;
 * batching affects only the counters.
 */
#include "platform/save/MemorySaveStore.h"

namespace platform {

void MemorySaveStore::Init() { ++initCount_; }

bool MemorySaveStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

int MemorySaveStore::GetInt(std::string_view key, int defaultValue) {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // There is no conversion between types: a key holding the string "5" yields the default here.
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

std::string MemorySaveStore::GetString(std::string_view key, std::string_view defaultValue) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

void MemorySaveStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    // Assigning may also change the stored type, so a string key becomes an int key.
    it->second = value;
  }
  ++writeCount_;
}

void MemorySaveStore::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else {
    it->second = std::string(value);
  }
  ++writeCount_;
}

void MemorySaveStore::BeginBatch() { ++batchDepth_; }

void MemorySaveStore::EndBatch() {
  if (batchDepth_ == 0) return;
  // Only closing the outermost batch counts, so two nested batches add 1.
  if (--batchDepth_ == 0) ++batchCount_;
}

std::vector<SaveStore::Entry> MemorySaveStore::Entries() {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    if (const int* number = std::get_if<int>(&value)) {
      // An int entry carries its value as text too, while a string entry has 0 as its number.
      entries.push_back({key, true, *number, std::to_string(*number)});
    } else {
      entries.push_back({key, false, 0, std::get<std::string>(value)});
    }
  }
  return entries;
}

}  // namespace platform
