#pragma once
// Shared pieces of the game core's tests: designer-style field writes and a save store that
// records what was written, in order.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/CoreTypes.h"
#include "platform/save/MemorySaveStore.h"
#include "platform/save/SaveStore.h"
#include "platform/scene/Referenceable.h"
#include "platform/scene/TypeBuilder.h"
#include "support/Fields.h"

namespace core_test {

using testing_support::SetField;

// A memory store that also writes down every write and batch: "[", "Speed", ..., "]".
class RecordingSaveStore final : public platform::SaveStore {
 public:
  std::vector<std::string> journal;
  platform::MemorySaveStore values;

  void Init() override { values.Init(); }
  bool HasKey(std::string_view key) override { return values.HasKey(key); }
  int GetInt(std::string_view key, int d = 0) override { return values.GetInt(key, d); }
  std::string GetString(std::string_view key, std::string_view d = {}) override { return values.GetString(key, d); }
  void SetInt(std::string_view key, int v) override {
    journal.emplace_back(key);
    values.SetInt(key, v);
  }
  void SetString(std::string_view key, std::string_view v) override {
    journal.emplace_back(key);
    values.SetString(key, v);
  }
  void BeginBatch() override {
    journal.emplace_back("[");
    values.BeginBatch();
  }
  void EndBatch() override {
    journal.emplace_back("]");
    values.EndBatch();
  }
  std::vector<Entry> Entries() override { return values.Entries(); }
};

// Makes a store active for one scope and puts the previous one back.
class ActiveStore {
 public:
  explicit ActiveStore(platform::SaveStore& store) : previous_(platform::SaveStore::Active()) {
    platform::SaveStore::SetActive(&store);
  }
  ~ActiveStore() { platform::SaveStore::SetActive(previous_); }

 private:
  platform::SaveStore* previous_;
};

// The six keys of one full save, in their order, as one batch.
inline std::vector<std::string> OneFullSave() {
  return {"[", "Speed", "Capacity", "Power", "money", "Progress", "Scene", "]"};
}

}  // namespace core_test
