// The behaviour every save store shares, run over the in-memory store and the SQLite file.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/save/MemorySaveStore.h"
#include "platform/save/SaveStore.h"
#include "platform/save/SqliteSaveStore.h"
#include "platform/save/TempDir.h"

namespace platform {

// GoogleTest finds this through the namespace of SaveStore, so it has to stay outside the unnamed
// namespace; otherwise failed comparisons would not print entries this way.
void PrintTo(const SaveStore::Entry& e, std::ostream* os) {
  *os << "{" << e.key << ", " << (e.isInt ? "int " : "text ") << e.intValue << ", \"" << e.text << "\"}";
}

namespace {

// One store to run the suite against. The name ends up in the test names, and the factory receives
// the fixture's directory in case the store needs a file.
struct StoreKind {
  const char* name;
  std::unique_ptr<SaveStore> (*make)(const TempDir& dir);
};

std::unique_ptr<SaveStore> MakeMemory(const TempDir&) { return std::make_unique<MemorySaveStore>(); }
std::unique_ptr<SaveStore> MakeSqlite(const TempDir& dir) {
  return std::make_unique<SqliteSaveStore>(dir.File("save.db"));
}

// GoogleTest builds a new fixture for each test and store kind, so a test starts with its own
// directory and an empty store.
class SaveStoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    Log::SetMuted(true);
    // Cleared before the store is made, so warnings raised by its creation or by Init are counted
    // in TearDown as well, while those of earlier tests are not.
    Log::Clear();
    store_ = GetParam().make(dir_);
    store_->Init();
  }
  void TearDown() override {
    // A healthy store never has anything to warn about.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);
  }

  SaveStore& Store() { return *store_; }

 private:
  // Members are destroyed in reverse order, so the store goes before the directory that may hold
  // its open file. Keep dir_ declared first.
  TempDir dir_;
  std::unique_ptr<SaveStore> store_;
};

// Texts that break stores which quote by hand, truncate at odd bytes or treat text as SQL.
const std::vector<std::string>& AwkwardTexts() {
  // The texts also serve as keys, so they must differ from each other and from the "text0",
  // "text1" names used beside them; a clash would upset the entry count.
  static const std::vector<std::string> texts = {
      "",
      "level_01",
      "Ünïcödé — 橋 🌉",
      "'; DROP TABLE save_entries;--",
      "x'); DELETE FROM save_entries; --",
      "\"double\" and 'single' quotes",
      "?1 :name @p $v %s %d",
      "line\nbreak\ttab\\backslash",
      " padded ",
      std::string(100000, 'z'),
  };
  return texts;
}

TEST_P(SaveStoreContract, AbsentKeysGiveTheirDefaults) {
  SaveStore& s = Store();
  EXPECT_FALSE(s.HasKey("Progress"));
  EXPECT_EQ(s.GetInt("Progress"), 0);
  EXPECT_EQ(s.GetInt("Progress", 7), 7);
  // An extreme default must come back unchanged, so no integer can serve as a hidden mark for
  // "absent".
  EXPECT_EQ(s.GetInt("Progress", INT_MIN), INT_MIN);
  EXPECT_EQ(s.GetString("Scene"), "");
  EXPECT_EQ(s.GetString("Scene", "level_01"), "level_01");
  EXPECT_TRUE(s.Entries().empty());
}

TEST_P(SaveStoreContract, IntegersRoundTrip) {
  SaveStore& s = Store();
  for (int value : {0, 1, -1, 42, -12345, 1 << 30, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(value);
    s.SetInt("money", value);
    EXPECT_TRUE(s.HasKey("money"));
    // The default 99 is not among the values, so a failed read cannot pass for a stored number.
    EXPECT_EQ(s.GetInt("money", 99), value);
  }
}

TEST_P(SaveStoreContract, AwkwardTextsRoundTripAsValuesAndAsKeys) {
  SaveStore& s = Store();
  const auto& texts = AwkwardTexts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    s.SetString("text" + std::to_string(i), texts[i]);
    s.SetInt(texts[i], static_cast<int>(i));
  }
  // Read back only after every write, so a write that damaged the table is caught too.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Shortened so that the text of 100000 characters does not flood a failure message.
    SCOPED_TRACE(texts[i].substr(0, 40));
    EXPECT_EQ(s.GetString("text" + std::to_string(i), "absent"), texts[i]);
    EXPECT_TRUE(s.HasKey(texts[i]));
    EXPECT_EQ(s.GetInt(texts[i], -1), static_cast<int>(i));
  }
  // Ten texts, each stored once as a value and once as a key, make 20 entries. A smaller number
  // means two keys were merged or a row was lost.
  EXPECT_EQ(s.Entries().size(), 2 * texts.size());
}

TEST_P(SaveStoreContract, KeysMatchExactly) {
  SaveStore& s = Store();
  s.SetInt("money", 1);
  s.SetInt("Money", 2);
  // The trailing space makes this a separate key. Trimming or ignoring case in lookups would let
  // these writes overwrite each other.
  s.SetInt("money ", 3);
  EXPECT_EQ(s.GetInt("money"), 1);
  EXPECT_EQ(s.GetInt("Money"), 2);
  EXPECT_EQ(s.GetInt("money "), 3);
  EXPECT_FALSE(s.HasKey("mone"));
  EXPECT_FALSE(s.HasKey("MONEY"));
}

TEST_P(SaveStoreContract, SetReplacesValueAndType) {
  // Lambdas without captures convert to plain function pointers, so each case can carry its two
  // writes in order.
  struct Case {
    const char* name;
    void (*first)(SaveStore&);
    void (*second)(SaveStore&);
    bool isInt;
    int intValue;
    const char* text;
  };
  const Case cases[] = {
      {"int over int", [](SaveStore& s) { s.SetInt("k", 5); }, [](SaveStore& s) { s.SetInt("k", -6); }, true, -6, "-6"},
      {"text over text", [](SaveStore& s) { s.SetString("k", "old"); }, [](SaveStore& s) { s.SetString("k", ""); },
       false, 0, ""},
      {"text over int", [](SaveStore& s) { s.SetInt("k", 5); }, [](SaveStore& s) { s.SetString("k", "level_02"); },
       false, 0, "level_02"},
      {"int over text", [](SaveStore& s) { s.SetString("k", "level_02"); }, [](SaveStore& s) { s.SetInt("k", 0); },
       true, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one store and the key "k". That is harmless because the first write of a
    // case replaces whatever the previous case left.
    SaveStore& s = Store();
    c.first(s);
    c.second(s);
    // Reading with the wrong type must give the default, 77 or "dflt", even though a value of that
    // type may have been there before.
    EXPECT_EQ(s.GetInt("k", 77), c.isInt ? c.intValue : 77);
    EXPECT_EQ(s.GetString("k", "dflt"), c.isInt ? std::string("dflt") : std::string(c.text));
    // Exactly one entry may remain, so a store that kept integers and texts side by side would
    // fail. An integer entry also carries its decimal text, and a text entry has an intValue of 0.
    EXPECT_EQ(s.Entries(), (std::vector<SaveStore::Entry>{{"k", c.isInt, c.intValue, c.text}}));
  }
}

TEST_P(SaveStoreContract, ReadingWithTheOtherTypeGivesTheDefault) {
  SaveStore& s = Store();
  s.SetInt("Progress", 5);
  s.SetString("Scene", "7");
  EXPECT_TRUE(s.HasKey("Progress"));
  EXPECT_EQ(s.GetString("Progress", "none"), "none");
  EXPECT_TRUE(s.HasKey("Scene"));
  // A digit text is still a text: no parsing behind the game's back.
  EXPECT_EQ(s.GetInt("Scene", -1), -1);
}

TEST_P(SaveStoreContract, InitAgainKeepsEverything) {
  SaveStore& s = Store();
  s.SetInt("Speed", 3);
  // Init on a store in use must neither empty it nor stop later writes, which the write of Power
  // checks.
  s.Init();
  s.Init();
  EXPECT_EQ(s.GetInt("Speed"), 3);
  s.SetInt("Power", 4);
  EXPECT_EQ(s.GetInt("Power"), 4);
}

TEST_P(SaveStoreContract, EntriesAreSortedAndTyped) {
  SaveStore& s = Store();
  s.SetString("Scene", "level_03");
  s.SetInt("money", -20);
  s.SetInt("Capacity", 2);
  s.SetString("", "empty key");
  // Keys sort by byte value: the empty key first, then capitals before small letters, so "Scene"
  // precedes "money". The writes above are in another order on purpose.
  const std::vector<SaveStore::Entry> expected = {
      {"", false, 0, "empty key"},
      {"Capacity", true, 2, "2"},
      {"Scene", false, 0, "level_03"},
      {"money", true, -20, "-20"},
  };
  EXPECT_EQ(s.Entries(), expected);
}

TEST_P(SaveStoreContract, BatchWritesAllKeysAndReadsSeeThemInside) {
  SaveStore& s = Store();
  s.SetInt("Progress", 1);
  {
    SaveStore::Batch save(s);
    s.SetInt("Speed", 1);
    s.SetInt("Capacity", 2);
    s.SetInt("Power", 3);
    s.SetInt("money", 400);
    // Replaces the 1 written before the batch, so the value read inside shows whether pending
    // writes are visible.
    s.SetInt("Progress", 0);
    {
      SaveStore::Batch nested(s);
      s.SetString("Scene", "level_02");
    }
    // The nested batch has closed but the outer one is still open. Its end must not lose or hide
    // what was written so far, and the default -1 keeps a missing key apart from the stored 0.
    EXPECT_EQ(s.GetInt("Progress", -1), 0);
    EXPECT_EQ(s.GetString("Scene"), "level_02");
  }
  const std::vector<SaveStore::Entry> expected = {
      {"Capacity", true, 2, "2"},      {"Power", true, 3, "3"}, {"Progress", true, 0, "0"},
      {"Scene", false, 0, "level_02"}, {"Speed", true, 1, "1"}, {"money", true, 400, "400"},
  };
  EXPECT_EQ(s.Entries(), expected);
}

TEST_P(SaveStoreContract, UnmatchedEndBatchIsIgnored) {
  SaveStore& s = Store();
  // Sent before any batch was opened, this must not push the depth below zero, or the real batch
  // below would not close properly.
  s.EndBatch();
  s.SetInt("k", 1);
  s.BeginBatch();
  s.SetInt("k", 2);
  s.EndBatch();
  s.EndBatch();
  EXPECT_EQ(s.GetInt("k"), 2);
}

// Each test runs once per kind, under names such as
// Stores/SaveStoreContract.KeysMatchExactly/Sqlite. To hold another store to the same rules, add a
// factory and a StoreKind here; its name must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Stores, SaveStoreContract,
                         ::testing::Values(StoreKind{"Memory", &MakeMemory}, StoreKind{"Sqlite", &MakeSqlite}),
                         [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
