// The browser's save store: which writes ask the page for a copy to IndexedDB, one copy at a
// time, and a copy that fails is said and counted, not taken for a save.
#include "platform/frontend/web/SyncingSaveStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/log/Log.h"
#include "platform/save/MemorySaveStore.h"

namespace platform {
namespace {

// Counts the copies asked for; the test ends them.
class FakeCopier final : public SyncingSaveStore::Copier {
 public:
  void StartCopy() override { ++started; }
  int started = 0;
};

class SyncingSaveStoreTest : public ::testing::Test {
 protected:
  SyncingSaveStoreTest() {
    Log::Clear();
    Log::SetMuted(true);
  }
  ~SyncingSaveStoreTest() override { Log::SetMuted(false); }

  MemorySaveStore inner;
  FakeCopier copier;
  SyncingSaveStore store{inner, copier};
};

TEST_F(SyncingSaveStoreTest, EachDurableWriteAsksForOneCopy) {
  struct Case {
    const char* what;
    std::function<void(SaveStore&)> write;
    int writes;
  } cases[] = {
      {"a Set outside a batch", [](SaveStore& s) { s.SetInt("money", 5); }, 1},
      {"a text", [](SaveStore& s) { s.SetString("Scene", "level_02"); }, 1},
      {"a batch, however many keys and however nested",
       [](SaveStore& s) {
         SaveStore::Batch outer(s);
         s.SetInt("money", 6);
         {
           SaveStore::Batch inner(s);
           s.SetInt("Progress", 2);
         }
         s.SetString("Scene", "level_03");
       },
       1},
      {"an EndBatch without a batch", [](SaveStore& s) { s.EndBatch(); }, 0},
      {"reads",
       [](SaveStore& s) {
         s.GetInt("money");
         s.HasKey("Scene");
         s.Entries();
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int writes = store.Writes(), started = copier.started;
    c.write(store);
    EXPECT_EQ(store.Writes() - writes, c.writes);
    EXPECT_EQ(copier.started - started, c.writes);
    if (store.Copying()) store.CopyEnded("");
  }
  EXPECT_EQ(inner.GetInt("money"), 6);
  EXPECT_EQ(inner.GetString("Scene"), "level_03");
  EXPECT_EQ(store.Copies(), 3);
}

TEST_F(SyncingSaveStoreTest, WritesDuringACopyAreTakenByOneMoreCopyAfterIt) {
  store.SetInt("money", 1);
  store.SetInt("money", 2);
  store.SetInt("money", 3);
  EXPECT_EQ(copier.started, 1);  // never two copies at once
  store.CopyEnded("");
  EXPECT_EQ(copier.started, 2);  // the two later writes, in one copy
  EXPECT_TRUE(store.Copying());
  store.CopyEnded("");
  EXPECT_FALSE(store.Copying());
  EXPECT_EQ(copier.started, 2);
  EXPECT_EQ(store.Copies(), 2);
  EXPECT_EQ(store.Writes(), 3);
  store.CopyEnded("");  // a stray report changes nothing
  EXPECT_EQ(store.Copies(), 2);
}

TEST_F(SyncingSaveStoreTest, AFailedCopyIsSaidOnceAndCountedAndTheNextWriteTriesAgain) {
  const auto warnings = [] { return Log::Count(LogLevel::Warning, "could not be saved in this browser"); };
  store.SetInt("money", 1);
  store.SetInt("money", 2);  // waits for the first copy
  store.CopyEnded("QuotaExceededError");
  EXPECT_EQ(store.FailedCopies(), 1);
  EXPECT_EQ(store.Copies(), 0);
  EXPECT_EQ(warnings(), 1u);
  EXPECT_EQ(Log::Count(LogLevel::Warning, "QuotaExceededError"), 1u);
  EXPECT_EQ(copier.started, 2);  // the waiting write is still copied
  store.CopyEnded("QuotaExceededError");
  EXPECT_EQ(store.FailedCopies(), 2);
  EXPECT_EQ(warnings(), 1u);  // the same fault is not said again and again
  EXPECT_FALSE(store.Copying());

  store.SetInt("money", 3);
  EXPECT_EQ(copier.started, 3);
  store.CopyEnded("");
  EXPECT_EQ(store.Copies(), 1);
  EXPECT_EQ(Log::Count(LogLevel::Info, "saved in this browser again"), 1u);

  store.SetInt("money", 4);
  store.CopyEnded("file system error 63");
  EXPECT_EQ(warnings(), 2u);  // a new failure after one went through is said again
}

}  // namespace
}  // namespace platform
