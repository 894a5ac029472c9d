// What only the file store does: persistence, crash safety, and unreadable files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"
#include "platform/save/SqliteSaveStore.h"
#include "platform/save/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A missing or unopenable file reads as an empty string, so a comparison with the expected bytes
// fails instead of throwing. Binary mode keeps each byte as it is stored.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces whatever the file held. The stream closes on return, so a store opened on the next line
// finds all the bytes in place.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Compares file contents without printing kilobytes of binary on failure.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // Stops at the end of the shorter string when one is a prefix of the other: "abc" against "abcd"
  // reports byte 3.
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return ::testing::AssertionFailure() << actual.size() << " bytes against " << expected.size()
                                       << " expected, first difference at byte " << at;
}

// Runs SQL on the file directly, as an outside tool (or an older build) would.
void RawExec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // ASSERT_EQ leaves only this helper, not the test that called it, and it compiles only in
  // functions that return void.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // sqlite3_exec runs all statements of a string separated by semicolons and stops at the first
  // that fails. The message it then allocates is freed below; freeing null after a success does
  // nothing.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  // Closing the last connection to a file in write-ahead log mode folds the log into the main
  // file, so a ReadFile after this call sees the edit.
  sqlite3_close(db);
}

// Runs the body in a forked child and returns its wait status. The body ends the child itself
// (by a signal or _exit) or returns its exit code.
int RunInChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  // _exit skips exit handlers, static destructors and the flushing of stdio buffers copied from
  // the parent, so the child never carries on as a second test runner. Objects local to the body
  // are still destroyed if it returns normally.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// WTERMSIG means something only when a signal ended the child, hence the order of the two tests.
bool KilledBy(int status, int signal) { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }

// The game's whole save, as the game manager writes it.
void WriteSave(SaveStore& s, int level, const char* scene) {
  // All numbers follow from the level, so two saves of different levels differ in every integer:
  // level 3 gives money 300, level 5 gives 500. A mixture of two saves therefore cannot pass for
  // either one.
  s.SetInt("Speed", level);
  s.SetInt("Capacity", level);
  s.SetInt("Power", level);
  s.SetInt("money", level * 100);
  s.SetInt("Progress", level);
  s.SetString("Scene", scene);
}

// What Entries() must return after WriteSave with the same arguments. The order is that of the key
// bytes, not of the writes: capitals sort before small letters, which puts "money" last. Change
// the two functions together.
std::vector<SaveStore::Entry> SaveEntries(int level, const char* scene) {
  return {{"Capacity", true, level, std::to_string(level)}, {"Power", true, level, std::to_string(level)},
          {"Progress", true, level, std::to_string(level)}, {"Scene", false, 0, scene},
          {"Speed", true, level, std::to_string(level)},    {"money", true, level * 100, std::to_string(level * 100)}};
}

// Reads through a store of its own, so it sees what reached the file and not what another open
// store holds in memory. Opening may log, and tests that count warnings afterwards include those
// of this call.
std::vector<SaveStore::Entry> EntriesOf(const std::string& path) {
  SqliteSaveStore store(path);
  return store.Entries();
}

// The log is shared by the whole process, so SetUp clears it to let each test count its warnings
// from zero. Members are initialised in the order of declaration: dir_ must stay above path_,
// whose initialiser calls it.
class SqliteSaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetMuted(true);
    Log::Clear();
  }

  TempDir dir_;
  const std::string path_ = dir_.File("save.db");
};

// The inner block closes the first store, so the values checked afterwards can only come from the
// file.
TEST_F(SqliteSaveStoreTest, ValuesAndTypesSurviveReopening) {
  {
    SqliteSaveStore store(path_);
    store.Init();
    WriteSave(store, 3, "level_02");
    store.SetInt("Speed", -7);  // replaced before closing
  }
  SqliteSaveStore reopened(path_);
  reopened.Init();
  std::vector<SaveStore::Entry> expected = SaveEntries(3, "level_02");
  // Index 4 is "Speed" in the sorted list from SaveEntries.
  expected[4] = {"Speed", true, -7, "-7"};
  EXPECT_EQ(reopened.Entries(), expected);
  EXPECT_EQ(reopened.GetString("Scene"), "level_02");
  // Reading a string key as an integer gives the caller's default and, as the count below shows,
  // logs nothing.
  EXPECT_EQ(reopened.GetInt("Scene", 5), 5);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);
}

TEST_F(SqliteSaveStoreTest, FirstOperationOpensTheFileWithoutInit) {
  SqliteSaveStore store(path_);
  // Asking about a key is already an operation: it has to cope with a file that does not exist yet
  // and answer no.
  EXPECT_FALSE(store.HasKey("Progress"));
  store.SetInt("Progress", 2);
  EXPECT_TRUE(fs::exists(path_));
  // The first store is still open here, so the value must be committed and visible to a second
  // connection, not just held by the writer.
  EXPECT_EQ(EntriesOf(path_), (std::vector<SaveStore::Entry>{{"Progress", true, 2, "2"}}));
}

TEST_F(SqliteSaveStoreTest, CreatesMissingParentDirectories) {
  const std::string nested = dir_.File("a/b/c/save.db");
  {
    SqliteSaveStore store(nested);
    store.SetString("Scene", "level_01");
  }
  EXPECT_EQ(EntriesOf(nested), (std::vector<SaveStore::Entry>{{"Scene", false, 0, "level_01"}}));
  EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);
}

// The journal mode is stored in the database file, so a plain SQLite connection that sets nothing
// itself reports what the store chose.
TEST_F(SqliteSaveStoreTest, FileIsInWriteAheadLogMode) {
  SqliteSaveStore store(path_);
  store.Init();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  // The text belongs to the statement and is gone once that is finalised, so the comparison has to
  // come first.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// Each case builds a different kind of broken file. The same checks then follow for all: the old
// bytes are kept under a new name, one warning names both paths, and an empty store that writes to
// a real file takes over.
TEST_F(SqliteSaveStoreTest, UnreadableFilesAreMovedAsideAndTheGameStartsFresh) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const std::string& path) {
         // As 131 is odd, the bytes run through all 256 values before repeating. They start 7,
         // 138, 13, which is not how a SQLite header begins.
         std::string bytes;
         for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 131 + 7) % 256);
         WriteFile(path, bytes);
       }},
      {"database header over garbage",
       [](const std::string& path) {
         // The length 16 is given because the header text ends in a zero byte that a plain C
         // string would lose. With the filler it makes 16 + 4080 = 4096 bytes.
         WriteFile(path, std::string("SQLite format 3\0", 16) + std::string(4080, '\xff'));
       }},
      // Page 3 is the key index: opening and listing do not read it, so only a full check finds
      // the damage before a save writes into it.
      {"damaged page",
       [](const std::string& path) {
         {
           SqliteSaveStore store(path);
           // Declared after the store and so destroyed before it: the batch commits, then the
           // store closes and folds its log into the file that is read below.
           SaveStore::Batch batch(store);
           for (int i = 0; i < 300; ++i) store.SetString(std::to_string(i), std::string(200, 'v'));
         }
         std::string bytes = ReadFile(path);
         // 300 values of 200 bytes are about 60,000 bytes, well over three pages of 4096. The
         // check keeps the loop below inside the string.
         ASSERT_GT(bytes.size(), 3u * 4096u);
         // Pages count from 1, so page 3 covers bytes 8192 to 12287.
         for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = '\xa5';
         WriteFile(path, bytes);
       }},
      // SQLite would open it read-only without a word, and refuse every save.
      {"later format version",
       [](const std::string& path) {
         {
           SqliteSaveStore store(path);
           store.SetInt("money", 3);
         }
         std::string bytes = ReadFile(path);
         // Byte 18 of a SQLite header is the write version, 1 or 2 in files that can be written.
         // The read version in byte 19 stays valid, so reading would still work and only saving
         // would fail.
         bytes[18] = 0x12;
         WriteFile(path, bytes);
       }},
      {"table of another layout",
       [](const std::string& path) {
         // The table has the right name but lacks the int_value column that the store's own table
         // has, so finding the name alone must not be enough to accept a file.
         RawExec(path,
                 "CREATE TABLE save_entries (key TEXT, value BLOB);"
                 "INSERT INTO save_entries VALUES ('Scene', x'00ff');");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A directory for each case keeps the first free name at .corrupt-1.
    TempDir dir;
    const std::string path = dir.File("save.db");
    c.make(path);
    // Taken before the store opens the file, since opening replaces it. The log is cleared after
    // make, because some cases use a store to build their file.
    const std::string original = ReadFile(path);
    Log::Clear();
    {
      SqliteSaveStore store(path);
      store.Init();
      const std::string aside = path + ".corrupt-1";
      EXPECT_TRUE(SameBytes(ReadFile(aside), original));
      ASSERT_EQ(Log::Count(LogLevel::Warning), 1u);
      // The closing quote matters: the path is a prefix of the name it is moved to, so without the
      // quote that longer name would match as well. With a total of one warning, this line and the
      // next prove that the same message names both.
      EXPECT_EQ(Log::Count(LogLevel::Warning, "\"" + path + "\""), 1u);
      EXPECT_EQ(Log::Count(LogLevel::Warning, "\"" + aside + "\""), 1u);
      EXPECT_FALSE(store.InMemoryOnly());
      EXPECT_TRUE(store.Entries().empty());
      store.SetString("Scene", "level_01");
    }
    // The fresh file is a real save, found by the next run without further warnings.
    EXPECT_EQ(EntriesOf(path), (std::vector<SaveStore::Entry>{{"Scene", false, 0, "level_01"}}));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
  }
}

// SQLite finds a log by adding -wal to the database's name, so the suffix has to stay last:
// save.db-wal becomes save.db.corrupt-1-wal. The old log then stays paired with its own database
// and does not lie beside the fresh one.
TEST_F(SqliteSaveStoreTest, CompanionFilesMoveAsideWithTheFile) {
  WriteFile(path_, std::string(3000, '\x13'));
  WriteFile(path_ + "-wal", "old wal bytes");
  WriteFile(path_ + "-shm", "old shm bytes");
  SqliteSaveStore store(path_);
  // No Init here: the write itself has to find the damage, move the three files and then store its
  // value in the new file.
  store.SetInt("Progress", 1);
  EXPECT_TRUE(SameBytes(ReadFile(path_ + ".corrupt-1"), std::string(3000, '\x13')));
  EXPECT_EQ(ReadFile(path_ + ".corrupt-1-wal"), "old wal bytes");
  EXPECT_EQ(ReadFile(path_ + ".corrupt-1-shm"), "old shm bytes");
  EXPECT_EQ(store.GetInt("Progress"), 1);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
}

TEST_F(SqliteSaveStoreTest, MovesAsideToTheFirstFreeName) {
  WriteFile(path_ + ".corrupt-1", "an older broken save");
  // A name counts as taken even if only a companion file uses it. Moving the save to .corrupt-2
  // would pair it with a log that is not its own, so the search goes on to 3.
  WriteFile(path_ + ".corrupt-2-wal", "companion of another");
  WriteFile(path_, "not a database at all, and long enough to look like one to nobody");
  SqliteSaveStore store(path_);
  store.Init();
  EXPECT_EQ(ReadFile(path_ + ".corrupt-1"), "an older broken save");
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-2"));
  EXPECT_EQ(ReadFile(path_ + ".corrupt-3"), "not a database at all, and long enough to look like one to nobody");
  EXPECT_EQ(Log::Count(LogLevel::Warning, path_ + ".corrupt-3"), 1u);
}

// SQLite itself takes a file of zero bytes for an empty database, so there is nothing to rescue
// and no reason to warn.
TEST_F(SqliteSaveStoreTest, AnEmptyFileIsAFreshSaveNotACorruptOne) {
  WriteFile(path_, "");
  SqliteSaveStore store(path_);
  store.SetInt("money", 9);
  EXPECT_EQ(store.GetInt("money"), 9);
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
  EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);
}

// Neither path can be opened as a file, and neither holds a save to move aside. The store must
// warn once, leave the disk alone and still behave as a store.
TEST_F(SqliteSaveStoreTest, WithoutAUsableFileTheStoreKeepsWorkingInMemory) {
  struct Case {
    const char* name;
    std::function<std::string(const TempDir& dir)> make;  // returns the save path to use
  };
  const Case cases[] = {
      {"parent is a file",
       [](const TempDir& dir) {
         WriteFile(dir.File("blocker"), "a file where the folder should be");
         return dir.File("blocker/save.db");
       }},
      {"path is a directory",
       [](const TempDir& dir) {
         // The inner directory is a marker: it shows at the end that the directory was neither
         // replaced nor emptied.
         fs::create_directories(dir.File("save.db/inside"));
         return dir.File("save.db");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = c.make(dir);
    Log::Clear();
    SqliteSaveStore store(path);
    store.Init();
    EXPECT_TRUE(store.InMemoryOnly());
    ASSERT_EQ(Log::Count(LogLevel::Warning), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Warning, path), 1u);
    {
      // The block ends the batch before the entries are read. Batches have to work without a file
      // too, and add no second warning.
      SaveStore::Batch batch(store);
      WriteSave(store, 2, "level_03");
    }
    EXPECT_EQ(store.Entries(), SaveEntries(2, "level_03"));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
    // Nothing that was there is touched.
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    // False for the first case, where nothing can exist below a plain file.
    if (fs::is_directory(path)) {
      EXPECT_TRUE(fs::is_directory(path + "/inside"));
    }
  }
}

// The parent saves level 1 and closes, then a child begins a batch with level 5 and dies in it. As
// all keys change, one value let through early would show up in the comparison.
TEST_F(SqliteSaveStoreTest, ABatchCutShortLeavesTheWholeOldSave) {
  struct Case {
    const char* name;
    void (*body)(SaveStore& s);  // ends the process with the batch still open
  };
  const Case cases[] = {
      {"killed inside the batch",
       [](SaveStore& s) {
         s.BeginBatch();
         WriteSave(s, 5, "level_09");
         // SIGKILL cannot be caught, so no destructor gets the chance to commit or roll back. The
         // next open has to ignore the unfinished batch.
         raise(SIGKILL);
       }},
      {"exits inside the batch",
       [](SaveStore& s) {
         s.BeginBatch();
         WriteSave(s, 5, "level_09");
         _exit(0);
       }},
      {"killed after the inner end of a nested batch",
       [](SaveStore& s) {
         s.BeginBatch();
         s.BeginBatch();
         WriteSave(s, 5, "level_09");
         // Ends only the inner of two batches. If this committed, the file would hold level 5
         // although the outer batch is still open.
         s.EndBatch();
         raise(SIGKILL);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("save.db");
    {
      SqliteSaveStore store(path);
      WriteSave(store, 1, "level_01");
    }
    const int status = RunInChild([&] {
      // The child opens a store of its own, because a SQLite connection must not be carried across
      // a fork. The parent's store is closed by then.
      SqliteSaveStore store(path);
      c.body(store);
      return 99;  // the body did not end the process
    });
    // Accepts the two intended endings. The 99 from a body that returned, or another signal, fails
    // here.
    EXPECT_TRUE(KilledBy(status, SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    EXPECT_EQ(EntriesOf(path), SaveEntries(1, "level_01"));
  }
}

TEST_F(SqliteSaveStoreTest, AWriteIsOnDiskWhenItReturns) {
  struct Case {
    const char* name;
    void (*body)(SaveStore& s);
    std::vector<SaveStore::Entry> expected;
  };
  const Case cases[] = {
      {"single set", [](SaveStore& s) { s.SetInt("k", 42); }, {{"k", true, 42, "42"}}},
      {"batch",
       [](SaveStore& s) {
         // The batch is committed when this lambda returns, which is before the caller raises the
         // signal.
         SaveStore::Batch batch(s);
         WriteSave(s, 4, "level_05");
       },
       SaveEntries(4, "level_05")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("save.db");
    const int status = RunInChild([&] {
      SqliteSaveStore store(path);
      c.body(store);
      raise(SIGKILL);  // no destructor, no close: only what the write itself did counts
      return 99;
    });
    // Makes sure that the child died at the intended point and not earlier, by a crash or by
    // returning 99.
    ASSERT_TRUE(KilledBy(status, SIGKILL));
    EXPECT_EQ(EntriesOf(path), c.expected);
  }
}

// Refusal can come at three moments: at a single write, at the commit, or halfway through a batch.
// In each case the refused change must vanish completely, be reported once, and leave a store that
// still accepts small saves. Different exit codes tell the parent which check failed.
TEST_F(SqliteSaveStoreTest, AWriteTheDiskRefusesIsDroppedWithOneWarning) {
  // The child limits how large it may grow files, which the disk reports as full.
  struct Case {
    const char* name;
    bool inBatch;
    std::size_t bigSize;
  };
  const Case cases[] = {
      {"outside a batch", false, 1 << 20},
      {"batch refused at commit", true, 1 << 20},        // fits the page cache
      {"batch refused while writing", true, 16u << 20},  // spills the page cache into the log
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("save.db");
    const int status = RunInChild([&] {
      SqliteSaveStore store(path);
      // Written before the limit is set, so there is an old value that must survive the refused
      // batch.
      store.SetInt("kept", 1);
      // By default this signal kills the process that exceeds the limit. Ignored, it turns the
      // oversized write into an ordinary error that the store can handle.
      signal(SIGXFSZ, SIG_IGN);
      // Soft and hard limit are both 256 KiB, a quarter of the smaller value of 1 MiB. The limit
      // stays with the child, which is why this test needs one.
      const rlimit limit{256 << 10, 256 << 10};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
      Log::Clear();
      const std::string big(c.bigSize, 'b');
      if (c.inBatch) {
        SaveStore::Batch batch(store);
        // Small enough to succeed alone, but part of the batch: after the refusal the value has to
        // be 1 again, not 2.
        store.SetInt("kept", 2);
        store.SetString("big", big);
        // Comes after the big value, so when the batch has already failed during writing, this
        // call must not slip through as a save of its own.
        store.SetInt("after", 3);
      } else {
        store.SetString("big", big);
      }
      if (Log::Count(LogLevel::Warning) != 1) return 11;
      if (store.GetInt("kept") != 1) return 12;
      // Outside any batch in all three cases. The count must stay at one, so repeated refusals do
      // not fill the log.
      store.SetString("big", big);  // refused again: already said
      if (Log::Count(LogLevel::Warning) != 1) return 15;
      if (store.HasKey("big") || store.HasKey("after")) return 13;
      // The store carries on: the next small save goes through.
      store.SetInt("small", 5);
      if (store.GetInt("small") != 5 || Log::Count(LogLevel::Warning) != 1) return 14;
      return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "child died by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Opened again in the parent, without the limit, the file must agree with what the child read
    // from its store.
    EXPECT_EQ(EntriesOf(path), (std::vector<SaveStore::Entry>{{"kept", true, 1, "1"}, {"small", true, 5, "5"}}));
  }
}

TEST_F(SqliteSaveStoreTest, DestroyingTheStoreInsideABatchDropsIt) {
  {
    SqliteSaveStore store(path_);
    store.SetInt("Progress", 1);
    // Called directly rather than through SaveStore::Batch, whose destructor would end the batch.
    // The store's own destructor meets it open and must roll back to 1.
    store.BeginBatch();
    store.SetInt("Progress", 2);
  }
  EXPECT_EQ(EntriesOf(path_), (std::vector<SaveStore::Entry>{{"Progress", true, 1, "1"}}));
}

// 1099511627776 is 2 to the power of 40, which the database column can hold but an int cannot.
// Plain truncation to 32 bits would give 0.
TEST_F(SqliteSaveStoreTest, AnIntegerBeyondIntRangeReadsAsTheNearestIntWithAWarning) {
  {
    SqliteSaveStore store(path_);
    store.SetInt("money", 1);
    store.SetInt("Speed", 1);
  }
  // Edited as a save of an earlier build, which carries no checksum, could be.
  RawExec(path_,
          "PRAGMA application_id = 0;"
          "UPDATE save_entries SET int_value = 1099511627776 WHERE key = 'money';"
          "UPDATE save_entries SET int_value = -1099511627776 WHERE key = 'Speed'");
  SqliteSaveStore store(path_);
  EXPECT_TRUE(store.HasKey("money"));
  // The default of -1 is passed to show that the result is the nearest int and not the answer for
  // a missing key.
  EXPECT_EQ(store.GetInt("money", -1), INT_MAX);
  EXPECT_EQ(store.GetInt("Speed", -1), INT_MIN);
  // Both reads warned: the positive number is also part of the text "-1099511627776", so this
  // search finds the two messages.
  EXPECT_EQ(Log::Count(LogLevel::Warning, "1099511627776"), 2u);
  // Entries() does not clamp. It lists such a value as no integer, with 0 in the number field and
  // all its digits in the text.
  EXPECT_EQ(store.Entries(), (std::vector<SaveStore::Entry>{{"Speed", false, 0, "-1099511627776"},
                                                            {"money", false, 0, "1099511627776"}}));
}

// The save as the game leaves it, closed.
void WriteClosedSave(const std::string& path) {
  SqliteSaveStore store(path);
  // Destroyed before the store, so the batch is committed before the file is closed.
  SaveStore::Batch batch(store);
  // SavedOrFreshWithAWarning compares with these same arguments, so the two must change together.
  WriteSave(store, 3, "level_02");
}

// Whatever a file holds, the store either reads back exactly what was saved or starts fresh with
// one warning: never other values, never silently.
::testing::AssertionResult SavedOrFreshWithAWarning(const std::string& path) {
  Log::Clear();
  SqliteSaveStore store(path);
  const std::vector<SaveStore::Entry> entries = store.Entries();
  // Errors count like warnings, so the store is free to choose the level but not to stay silent.
  const std::size_t warnings = Log::Count(LogLevel::Warning) + Log::Count(LogLevel::Error);
  // One warning is allowed even when all values are right, as when the store repairs a key index
  // and says so.
  if (entries == SaveEntries(3, "level_02") && warnings <= 1) return ::testing::AssertionSuccess();
  if (entries.empty() && warnings == 1) return ::testing::AssertionSuccess();
  auto result = ::testing::AssertionFailure() << entries.size() << " keys read with " << warnings << " warnings";
  for (const SaveStore::Entry& e : entries) result << "; " << e.key << "=" << e.text;
  for (const LogMessage& m : Log::Messages()) result << "\n  " << m.text;
  return result;
}

// Each statement leaves a valid SQLite file that still has the game's table, so a check for damage
// alone would accept it. What gives it away is an extra object in the schema or an absurd number
// of rows.
TEST_F(SqliteSaveStoreTest, AFileWithAnythingButTheGamesTableIsMovedAsideAndTheGameStartsFresh) {
  const char* cases[] = {
      // A trigger that never ends: the first save would hang.
      "CREATE TRIGGER spin BEFORE UPDATE ON save_entries BEGIN"
      " SELECT count(*) FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n);"
      " END",
      // Triggers that drop every save without a word.
      "CREATE TRIGGER keep BEFORE UPDATE ON save_entries BEGIN SELECT RAISE(IGNORE); END;"
      "CREATE TRIGGER keep_new BEFORE INSERT ON save_entries BEGIN SELECT RAISE(IGNORE); END",
      "CREATE VIEW everything AS SELECT * FROM save_entries",
      "CREATE TABLE other (x)",
      "CREATE INDEX by_value ON save_entries (int_value)",
      // Far more rows than any save: the full check would run for a long time.
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 300000)"
      " INSERT INTO save_entries (key, int_value) SELECT 'k' || x, x FROM n",
  };
  for (const char* sql : cases) {
    SCOPED_TRACE(sql);
    TempDir dir;
    const std::string path = dir.File("save.db");
    WriteClosedSave(path);
    RawExec(path, sql);
    const std::string original = ReadFile(path);
    Log::Clear();
    {
      // Entries() is the first operation, so the file has to be judged before anything is read
      // from it or written to it.
      SqliteSaveStore store(path);
      EXPECT_TRUE(store.Entries().empty());
      EXPECT_FALSE(store.InMemoryOnly());
      EXPECT_EQ(Log::Count(LogLevel::Warning, path + ".corrupt-1"), 1u);
      EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
      EXPECT_TRUE(SameBytes(ReadFile(path + ".corrupt-1"), original));
      {
        // Saving over the fresh file shows that nothing of the old schema, such as a trigger that
        // drops writes, came along.
        SaveStore::Batch batch(store);
        WriteSave(store, 4, "level_03");
      }
    }
    EXPECT_EQ(EntriesOf(path), SaveEntries(4, "level_03")) << "the fresh save holds";
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
  }
}

// Byte offsets of every copy of the text in the file, with the type of the b-tree page holding it.
std::vector<std::pair<std::size_t, char>> Occurrences(const std::string& bytes, const std::string& text) {
  constexpr std::size_t kPage = 4096;
  std::vector<std::pair<std::size_t, char>> found;
  // Moves on by one byte after each hit, so overlapping copies are found too.
  for (std::size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1)) {
    // Integer division rounds down to the start of the page: offset 9000 gives 2 * 4096 = 8192.
    const std::size_t page = at / kPage * kPage;
    // A b-tree page begins with its type byte, except the first page, where the 100 bytes of the
    // file header come before it.
    found.emplace_back(at, bytes[page == 0 ? 100 : page]);
  }
  return found;
}

// The key text stands both in the table and in its index. Only the index copy is altered, so the
// row itself is intact and the store can repair the file instead of giving it up.
TEST_F(SqliteSaveStoreTest, AKeyIndexThatDisagreesWithTheTableIsRebuiltAndNothingIsLost) {
  WriteClosedSave(path_);
  std::string bytes = ReadFile(path_);
  bool flipped = false;
  for (const auto& [at, pageType] : Occurrences(bytes, "money")) {
    if (pageType == 0x0a) {   // a leaf page of an index
      // The fifth letter is 'y', 0x79, and flipping its lowest bit gives 0x78, 'x'.
      bytes[at + 4] ^= 0x01;  // "monex": the table's row is no longer found through the index
      flipped = true;
    }
  }
  ASSERT_TRUE(flipped);
  WriteFile(path_, bytes);
  SqliteSaveStore store(path_);
  // Looks the key up by name, which would give the default of -1 if the damaged index were
  // trusted.
  EXPECT_EQ(store.GetInt("money", -1), 300);
  EXPECT_EQ(store.Entries(), SaveEntries(3, "level_02"));
  EXPECT_EQ(Log::Count(LogLevel::Warning, "rebuilt"), 1u);
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
}

TEST_F(SqliteSaveStoreTest, AFlippedBitAnywhereGivesTheSavedValuesOrAFreshStartWithAWarning) {
  WriteClosedSave(path_);
  const std::string original = ReadFile(path_);
  ASSERT_FALSE(fs::exists(path_ + "-wal")) << "closing folds the log into the file";
  // Every bit of the header, then bytes across the rest of the file, each with another bit.
  std::vector<std::pair<std::size_t, int>> flips;
  for (std::size_t at = 0; at < 100; ++at) {
    for (int bit = 0; bit < 8; ++bit) flips.emplace_back(at, bit);
  }
  // Since 5 and 8 have no common factor, the bit changes at each step and all eight take turns:
  // byte 100 gets bit 4, then 105 bit 1, 110 bit 6, 115 bit 3.
  for (std::size_t at = 100; at < original.size(); at += 5) flips.emplace_back(at, static_cast<int>(at % 8));
  TempDir dir(/*inMemory=*/true);
  const std::string path = dir.File("save.db");
  for (const auto& [at, bit] : flips) {
    // Clears what the last round left, such as a file moved aside or a log, so each flip is judged
    // on its own.
    for (const fs::directory_entry& e : fs::directory_iterator(dir.Path())) fs::remove(e.path());
    std::string bytes = original;
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
    WriteFile(path, bytes);
    EXPECT_TRUE(SavedOrFreshWithAWarning(path)) << "bit " << bit << " of byte " << at;
  }
}

// The edit goes through SQLite, so the file is sound as a database and only the checksum can tell.
// Unlike the test with the out-of-range integers, it leaves application_id alone, so the save
// still counts as sealed.
TEST_F(SqliteSaveStoreTest, ASealedSaveEditedBehindTheGamesBackIsNotPlayed) {
  WriteClosedSave(path_);
  RawExec(path_, "UPDATE save_entries SET int_value = 999999 WHERE key = 'money'");
  EXPECT_TRUE(SavedOrFreshWithAWarning(path_));
  // Rules out the other accepted outcome, in which the saved values are read back.
  EXPECT_TRUE(fs::exists(path_ + ".corrupt-1"));
}

TEST_F(SqliteSaveStoreTest, APathThatIsNoRegularFileIsLeftAloneAndTheGameKeepsItsProgressInMemory) {
  struct Case {
    const char* name;
    std::function<std::string(const TempDir& dir)> make;  // returns the save path to use
  };
  const Case cases[] = {
      {"FIFO",
       [](const TempDir& dir) {
         // Opening a FIFO to read blocks until someone opens it to write, so the store has to look
         // at the type before it opens the path.
         EXPECT_EQ(mkfifo(dir.File("save.db").c_str(), 0600), 0);
         return dir.File("save.db");
       }},
      {"device",
       [](const TempDir& dir) {
         fs::create_symlink("/dev/null", dir.File("save.db"));
         return dir.File("save.db");
       }},
      {"FIFO beside the file",
       [](const TempDir& dir) {
         WriteClosedSave(dir.File("save.db"));
         // Here the save itself is good, but SQLite would open the log beside it. The companions
         // therefore need the same check as the file.
         EXPECT_EQ(mkfifo(dir.File("save.db-wal").c_str(), 0600), 0);
         return dir.File("save.db");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = c.make(dir);
    // A child, so that an open which blocks for ever ends as a failure instead of a hung suite.
    const int status = RunInChild([&] {
      // If an open blocks, SIGALRM ends the child after 20 seconds and the WIFEXITED check below
      // reports it.
      alarm(20);
      Log::Clear();
      SqliteSaveStore store(path);
      store.Init();
      if (!store.InMemoryOnly()) return 10;
      if (Log::Count(LogLevel::Warning, "not a regular file") != 1 || Log::Count(LogLevel::Warning) != 1) return 11;
      store.SetInt("money", 5);
      if (store.GetInt("money") != 5 || Log::Count(LogLevel::Warning) != 1) return 12;
      return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "child died by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1")) << "nothing was renamed";
    std::error_code ec;
    // One of the three holds in each case: the FIFO, the link or the FIFO beside the save is still
    // there. The overloads with an error code do not throw.
    EXPECT_TRUE(fs::is_fifo(path, ec) || fs::is_symlink(path, ec) || fs::is_fifo(path + "-wal", ec));
  }
}

// Sets or clears an environment variable for one scope.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // A variable that was unset before is unset again rather than left empty, which programs may
  // treat differently.
  ~EnvOverride() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name has to outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

// An empty or relative XDG_DATA_HOME counts as unset, and the path then falls back to .local/share
// below HOME. Only an absolute one is used.
TEST(SqliteSaveStoreDefaultPath, FollowsTheDataHomeRules) {
  struct Case {
    const char* dataHome;  // null: unset
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data", "/home/p", "/data/digbridge/save.db"},
      {nullptr, "/home/p", "/home/p/.local/share/digbridge/save.db"},
      {"", "/home/p", "/home/p/.local/share/digbridge/save.db"},
      {"relative/dir", "/home/p", "/home/p/.local/share/digbridge/save.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataHome ? c.dataHome : "(unset)");
    // Both overrides end with the loop body, so each case starts from the real environment.
    EnvOverride dataHome("XDG_DATA_HOME", c.dataHome);
    EnvOverride home("HOME", c.home);
    EXPECT_EQ(SqliteSaveStore::DefaultPath(), c.expected);
  }
}

}  // namespace
}  // namespace platform
