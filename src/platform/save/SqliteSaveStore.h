#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save/SaveStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The save store on disk: one SQLite file in WAL mode with full sync, so a Set (or the outermost
// EndBatch) has reached the disk when it returns and a crash never leaves a half-written save.
//
// The file is outside input. It is opened defensively (nothing in it runs; every statement's work is
// bounded) and checked in full: a file that cannot be read, is damaged beyond a rebuild of its key
// index, holds anything but our table, or whose values no longer match the checksum every commit
// stores is moved aside to "<path>.corrupt-<N>" (never deleted) with one warning, and the game
// starts with a fresh save at the path. Anything at the path that is not a regular file is left
// alone. If no file can be used at all, the store keeps its values in memory for the run, again
// with one warning. A write the disk refuses drops the whole batch, so the file keeps the old
// save; a run of refused saves warns once.
class SqliteSaveStore final : public SaveStore {
 public:
  // Remembers the path; the file is opened by Init or by the first operation.
  explicit SqliteSaveStore(std::string path);
  // Finalizes the statements and closes the file; an unfinished batch is rolled back.
  ~SqliteSaveStore() override;

  // Opens the file (creating it and its parent directories if missing); later calls do nothing.
  void Init() override;
  // True if the key holds a value of either type.
  bool HasKey(std::string_view key) override;
  // The integer under the key, or defaultValue if absent or a text; a value beyond the int range
  // (an edited file) gives the nearest int, with a warning.
  int GetInt(std::string_view key, int defaultValue = 0) override;
  // The text under the key, or defaultValue if absent or an integer.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
  // Stores an integer; durable on return outside a batch.
  void SetInt(std::string_view key, int value) override;
  // Stores a text; durable on return outside a batch.
  void SetString(std::string_view key, std::string_view value) override;
  // Opens a (nested) batch; the outermost one starts a transaction.
  void BeginBatch() override;
  // Closes a batch; the outermost one commits and is durable on return.
  void EndBatch() override;
  // Every stored key, sorted by key (byte order).
  std::vector<Entry> Entries() override;

  // The file this store was given.
  const std::string& Path() const { return path_; }
  // True once Init found no usable file and the store keeps values in memory only.
  bool InMemoryOnly() const { return inMemoryOnly_; }

  // Where the game keeps its save: $XDG_DATA_HOME/digbridge/save.db, else
  // $HOME/.local/share/digbridge/save.db.
  static std::string DefaultPath();

 private:
  // Why an open failed: the SQLite result code and a readable reason.
  struct Failure {
    int code = 0;
    std::string reason;
  };
  // One row as read back from the table.
  struct Stored {
    bool isInt = false;
    bool isText = false;
    std::int64_t intValue = 0;
    std::string text;
  };

  static bool LooksLikeDatabase(const std::string& path, Failure& failure);
  bool Open(const std::string& file, Failure& failure);
  bool CheckSchema(Failure& failure);
  bool CheckIntegrity(Failure& failure, std::string& repaired);
  bool FinishRepair(const std::string& repaired, Failure& failure);
  bool CheckContent(Failure& failure);
  bool ContentChecksum(int& value);
  bool Seal();
  static int OnProgress(void* store);
  int Step(sqlite3_stmt* statement);
  void WarnSaveFailed(const std::string& what);
  bool Prepare(const char* sql, sqlite3_stmt*& statement, Failure& failure);
  bool RunOnce(const char* sql, Failure& failure, std::string* firstValue = nullptr);
  void Close();
  // Keeps the run's values in memory, starting from `kept`.
  void OpenInMemory(const std::vector<Entry>& kept = {});
  // The values of the file, read without writing anything, when it is whole and ours; else none.
  std::vector<Entry> ReadOnlyEntries();
  void Configure();
  bool MoveAside(std::string& aside, std::string& error);
  std::optional<Stored> Lookup(std::string_view key, bool wantText);
  void Write(std::string_view key, const int* intValue, std::string_view text);
  void AbandonBatch();
  std::string LastError() const;

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* entries_ = nullptr;
  bool initialised_ = false;
  bool inMemoryOnly_ = false;
  int batchDepth_ = 0;
  bool batchFailed_ = false;
  bool saveFailing_ = false;  // the last save was refused and said so
  int progressCalls_ = 0;     // progress-handler calls of the running statement
};

}  // namespace platform
