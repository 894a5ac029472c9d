/*
 * Checks the counters that the in-memory save store keeps of its own use, and the process-wide
 * pointer to the active store.
 */
#include <gtest/gtest.h>

#include "platform/save/MemorySaveStore.h"
#include "platform/save/SaveStore.h"

namespace platform {
namespace {

TEST(MemorySaveStore, CountsWritesBatchesAndInits) {
  MemorySaveStore store;
  store.Init();
  store.Init();
  // Repeated Init calls are counted even when the store is already set up.
  EXPECT_EQ(store.InitCount(), 2u);

  for (int save = 0; save < 2; ++save) {
    SaveStore::Batch batch(store);
    store.SetInt("Speed", save);
    store.SetInt("Capacity", save);
    store.SetInt("Power", save);
    store.SetInt("money", save);
    store.SetInt("Progress", save);
    store.SetString("Scene", "level_01");
    EXPECT_EQ(store.BatchDepth(), 1);
  }
  // Two rounds of six writes make 12. Writes count singly even inside a batch, while each batch
  // counts once, when its scope closes.
  EXPECT_EQ(store.WriteCount(), 12u);
  EXPECT_EQ(store.BatchCount(), 2u);
  EXPECT_EQ(store.BatchDepth(), 0);
}

TEST(MemorySaveStore, OnlyTheOutermostBatchCounts) {
  MemorySaveStore store;
  store.BeginBatch();
  store.BeginBatch();
  store.EndBatch();
  EXPECT_EQ(store.BatchCount(), 0u);
  store.EndBatch();
  // The depth runs 2, 1, 0 and stays at 0 here. A batch is counted when the depth returns to 0, so
  // this call must not add one.
  store.EndBatch();  // unmatched: ignored
  EXPECT_EQ(store.BatchCount(), 1u);
  EXPECT_EQ(store.BatchDepth(), 0);
}

TEST(MemorySaveStore, ReadsAreNotWrites) {
  MemorySaveStore store;
  store.SetInt("money", 5);
  (void)store.GetInt("money");
  (void)store.GetString("Scene");
  (void)store.HasKey("Power");
  (void)store.Entries();
  EXPECT_EQ(store.WriteCount(), 1u);
}

TEST(SaveStoreActive, IsWhatWasLastSet) {
  MemorySaveStore a;
  MemorySaveStore b;
  SaveStore* before = SaveStore::Active();
  SaveStore::SetActive(&a);
  EXPECT_EQ(SaveStore::Active(), &a);
  SaveStore::SetActive(&b);
  EXPECT_EQ(SaveStore::Active(), &b);
  SaveStore::SetActive(nullptr);
  EXPECT_EQ(SaveStore::Active(), nullptr);
  // The pointer outlives this test and the two stores do not, so the earlier value is put back.
  SaveStore::SetActive(before);
}

}  // namespace
}  // namespace platform
