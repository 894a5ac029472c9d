#include "platform/save/SqliteSaveStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/log/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// One row per key; exactly one of the two value columns is set, and which one is the key's type.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS save_entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL)))";
constexpr const char* kSelect = "SELECT int_value, text_value FROM save_entries WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO save_entries (key, int_value, text_value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET int_value = excluded.int_value,"
    " text_value = excluded.text_value";
constexpr const char* kEntries = "SELECT key, int_value, text_value FROM save_entries ORDER BY key";
// IMMEDIATE takes the write lock up front, so a batch cannot fail halfway on a lock upgrade.
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";

// A second copy of the game may hold the lock for a moment; wait rather than fail.
constexpr int kBusyTimeoutMs = 2000;

// Every SQLite file starts with this; an empty file is a new database.
constexpr char kMagic[] = "SQLite format 3";  // with its terminating NUL: 16 bytes

// Companion files SQLite keeps next to the database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Faults of the machine rather than of the file (a locked file, a full disk, no memory): the file
// may be fine next run, so it stays where it is.
bool IsEnvironmentFault(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  out.append(text);
  out += '"';
  return out;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Renames without ever replacing an existing file, so nothing already set aside is lost.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot rename without replacing; we are the only writer of these names.
  if (Exists(to)) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// Binds without copying: the view outlives the step. An empty view may have no data pointer, and
// SQLite would bind that as NULL rather than as "".
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

SqliteSaveStore::SqliteSaveStore(std::string path) : path_(std::move(path)) {}

SqliteSaveStore::~SqliteSaveStore() { Close(); }

std::string SqliteSaveStore::DefaultPath() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid by the XDG rules and are ignored.
  if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/digbridge/save.db";
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (home && home[0]) return std::string(home) + "/.local/share/digbridge/save.db";
  return "digbridge/save.db";
}

void SqliteSaveStore::Init() {
  if (initialised_) return;
  initialised_ = true;

  std::error_code ec;
  const fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  Failure failure;
  if (Open(path_, failure)) return;

  if (IsEnvironmentFault(failure.code)) {
    Log::Warning("save file " + Quoted(path_) + " could not be opened (" + failure.reason +
                 "); this run's progress is kept in memory only");
    OpenInMemory();
    return;
  }
  if (!Exists(path_)) {
    Log::Warning("save file " + Quoted(path_) + " could not be created (" + failure.reason +
                 "); this run's progress is kept in memory only");
    OpenInMemory();
    return;
  }
  if (fs::is_directory(path_, ec)) {
    Log::Warning("save file " + Quoted(path_) +
                 " is a directory; this run's progress is kept in "
                 "memory only");
    OpenInMemory();
    return;
  }

  std::string aside;
  std::string moveError;
  if (!MoveAside(aside, moveError)) {
    Log::Warning("save file " + Quoted(path_) + " could not be read (" + failure.reason + ") nor moved aside (" +
                 moveError + "); this run's progress is kept in memory only");
    OpenInMemory();
    return;
  }
  Failure fresh;
  if (!Open(path_, fresh)) {
    Log::Warning("save file " + Quoted(path_) + " could not be read (" + failure.reason + "); moved it to " +
                 Quoted(aside) + ", but a fresh one could not be created (" + fresh.reason +
                 "); this run's progress is kept in memory only");
    OpenInMemory();
    return;
  }
  Log::Warning("save file " + Quoted(path_) + " could not be read (" + failure.reason + "); moved it to " +
               Quoted(aside) + " and started a fresh save");
}

// Checks the header before SQLite sees the file: given garbage, SQLite would first replay or
// reset the -wal and -shm files lying next to it, which then no longer show what was there.
bool SqliteSaveStore::LooksLikeDatabase(const std::string& path, Failure& failure) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    failure = {SQLITE_CANTOPEN, std::strerror(errno)};
    return false;
  }
  char header[sizeof kMagic] = {};
  const ssize_t got = ::read(fd, header, sizeof header);
  const int readError = errno;
  ::close(fd);
  if (got < 0) {
    failure = {SQLITE_CANTOPEN, std::strerror(readError)};
    return false;
  }
  if (got == 0 || (got == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0)) {
    return true;
  }
  failure = {SQLITE_NOTADB, "not a database"};
  return false;
}

bool SqliteSaveStore::Open(const std::string& file, Failure& failure) {
  if (file != ":memory:" && !LooksLikeDatabase(file, failure)) return false;
  const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    failure = {rc, db_ ? LastError() : sqlite3_errstr(rc)};
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // SQLite quietly opens a file it may not write read-only; a save we cannot write is no save.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    failure = {SQLITE_READONLY, "the file is read-only"};
    Close();
    return false;
  }
  // Everything up to the prepares only reads a file that already holds our table, so a file found
  // unreadable is moved aside exactly as it was. quick_check finds damaged pages now, rather than
  // in the middle of a save.
  std::string check;
  bool ok = RunOnce("PRAGMA quick_check", failure, &check);
  if (ok && check != "ok") {
    failure = {SQLITE_CORRUPT, sqlite3_errstr(SQLITE_CORRUPT)};
    ok = false;
  }
  // A table of the same name but another layout fails at the prepares.
  ok = ok && RunOnce(kCreateTable, failure) && Prepare(kSelect, select_, failure) &&
       Prepare(kUpsert, upsert_, failure) && Prepare(kBegin, begin_, failure) && Prepare(kCommit, commit_, failure) &&
       Prepare(kRollback, rollback_, failure) && Prepare(kEntries, entries_, failure) &&
       RunOnce("PRAGMA journal_mode = WAL", failure) && RunOnce("PRAGMA synchronous = FULL", failure);
  if (!ok) Close();
  return ok;
}

bool SqliteSaveStore::Prepare(const char* sql, sqlite3_stmt*& statement, Failure& failure) {
  const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (rc == SQLITE_OK) return true;
  failure = {rc, LastError()};
  return false;
}

bool SqliteSaveStore::RunOnce(const char* sql, Failure& failure, std::string* firstValue) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    bool first = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      if (first && firstValue) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        *firstValue = text ? reinterpret_cast<const char*>(text) : "";
      }
      first = false;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) failure = {rc, LastError()};
  sqlite3_finalize(statement);
  return rc == SQLITE_OK;
}

void SqliteSaveStore::Close() {
  for (sqlite3_stmt** statement : {&select_, &upsert_, &begin_, &commit_, &rollback_, &entries_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

void SqliteSaveStore::OpenInMemory() {
  inMemoryOnly_ = true;
  Failure failure;
  // Should even this fail (no memory), every operation quietly does nothing and reads defaults.
  Open(":memory:", failure);
}

bool SqliteSaveStore::MoveAside(std::string& aside, std::string& error) {
  for (int n = 1; n < INT_MAX; ++n) {
    const std::string candidate = path_ + ".corrupt-" + std::to_string(n);
    bool taken = Exists(candidate);
    for (const char* suffix : kCompanions) taken = taken || Exists(candidate + suffix);
    if (taken) continue;
    if (!RenameNoReplace(path_, candidate)) {
      if (errno == EEXIST) continue;
      error = std::strerror(errno);
      return false;
    }
    aside = candidate;
    // A journal left next to the fresh file would be replayed into it, bringing the old pages back.
    for (const char* suffix : kCompanions) {
      if (Exists(path_ + suffix) && !RenameNoReplace(path_ + suffix, candidate + suffix)) {
        error = path_ + suffix + ": " + std::strerror(errno);
        return false;
      }
    }
    return true;
  }
  error = "no free name";
  return false;
}

std::optional<SqliteSaveStore::Stored> SqliteSaveStore::Lookup(std::string_view key, bool wantText) {
  Init();
  if (!db_) return std::nullopt;
  std::optional<Stored> found;
  BindText(select_, 1, key);
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    Stored stored;
    stored.isInt = sqlite3_column_type(select_, 0) == SQLITE_INTEGER;
    stored.isText = sqlite3_column_type(select_, 1) == SQLITE_TEXT;
    if (stored.isInt) stored.intValue = sqlite3_column_int64(select_, 0);
    if (stored.isText && wantText) {
      const unsigned char* text = sqlite3_column_text(select_, 1);
      stored.text.assign(reinterpret_cast<const char*>(text),
                         static_cast<std::size_t>(sqlite3_column_bytes(select_, 1)));
    }
    found = std::move(stored);
  } else if (rc != SQLITE_DONE) {
    Log::Warning("save file " + Quoted(path_) + ": could not read key " + Quoted(key) + " (" + LastError() + ")");
  }
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  return found;
}

bool SqliteSaveStore::HasKey(std::string_view key) { return Lookup(key, false).has_value(); }

int SqliteSaveStore::GetInt(std::string_view key, int defaultValue) {
  const std::optional<Stored> stored = Lookup(key, false);
  // A value outside int range can only come from an edited file; it is not ours to truncate.
  if (!stored || !stored->isInt || stored->intValue < INT_MIN || stored->intValue > INT_MAX) {
    return defaultValue;
  }
  return static_cast<int>(stored->intValue);
}

std::string SqliteSaveStore::GetString(std::string_view key, std::string_view defaultValue) {
  std::optional<Stored> stored = Lookup(key, true);
  if (!stored || !stored->isText) return std::string(defaultValue);
  return std::move(stored->text);
}

void SqliteSaveStore::SetInt(std::string_view key, int value) { Write(key, &value, {}); }

void SqliteSaveStore::SetString(std::string_view key, std::string_view value) { Write(key, nullptr, value); }

void SqliteSaveStore::Write(std::string_view key, const int* intValue, std::string_view text) {
  Init();
  // A batch that already lost a write writes nothing more, so the file keeps the whole old save.
  if (!db_ || (batchDepth_ > 0 && batchFailed_)) return;
  BindText(upsert_, 1, key);
  if (intValue) {
    sqlite3_bind_int(upsert_, 2, *intValue);
    sqlite3_bind_null(upsert_, 3);
  } else {
    sqlite3_bind_null(upsert_, 2);
    BindText(upsert_, 3, text);
  }
  const int rc = sqlite3_step(upsert_);
  const std::string error = rc == SQLITE_DONE ? std::string() : LastError();
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (rc == SQLITE_DONE) return;
  if (batchDepth_ > 0) {
    AbandonBatch();
    Log::Warning("save file " + Quoted(path_) + ": could not write key " + Quoted(key) + " (" + error +
                 "); this save is dropped and the previous one kept");
  } else {
    Log::Warning("save file " + Quoted(path_) + ": could not write key " + Quoted(key) + " (" + error + ")");
  }
}

void SqliteSaveStore::BeginBatch() {
  Init();
  if (batchDepth_++ > 0) return;
  batchFailed_ = false;
  if (!db_) return;
  const int rc = sqlite3_step(begin_);
  const std::string error = rc == SQLITE_DONE ? std::string() : LastError();
  sqlite3_reset(begin_);
  if (rc == SQLITE_DONE) return;
  // Writing the keys one by one instead could leave a half-new save; better keep the old one.
  batchFailed_ = true;
  Log::Warning("save file " + Quoted(path_) + ": could not start a save (" + error +
               "); this save is dropped and the previous one kept");
}

void SqliteSaveStore::EndBatch() {
  if (batchDepth_ == 0) return;
  if (--batchDepth_ > 0) return;
  const bool failed = batchFailed_;
  batchFailed_ = false;
  if (!db_ || failed) return;
  const int rc = sqlite3_step(commit_);
  const std::string error = rc == SQLITE_DONE ? std::string() : LastError();
  sqlite3_reset(commit_);
  if (rc == SQLITE_DONE) return;
  // A commit that failed may leave the transaction open; close it so later writes autocommit.
  AbandonBatch();
  Log::Warning("save file " + Quoted(path_) + ": could not commit a save (" + error + "); the previous one is kept");
}

void SqliteSaveStore::AbandonBatch() {
  batchFailed_ = true;
  // SQLite rolls back by itself after some faults (a full disk); only an open one needs it.
  if (!sqlite3_get_autocommit(db_)) {
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
  }
}

std::vector<SaveStore::Entry> SqliteSaveStore::Entries() {
  Init();
  std::vector<Entry> entries;
  if (!db_) return entries;
  int rc;
  while ((rc = sqlite3_step(entries_)) == SQLITE_ROW) {
    Entry entry;
    entry.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(entries_, 0)),
                     static_cast<std::size_t>(sqlite3_column_bytes(entries_, 0)));
    if (sqlite3_column_type(entries_, 1) == SQLITE_INTEGER) {
      const std::int64_t number = sqlite3_column_int64(entries_, 1);
      // Out of int range (an edited file) GetInt ignores it; the dump still shows what is there.
      entry.isInt = number >= INT_MIN && number <= INT_MAX;
      entry.intValue = entry.isInt ? static_cast<int>(number) : 0;
      entry.text = std::to_string(number);
    } else if (const unsigned char* text = sqlite3_column_text(entries_, 2)) {
      entry.text.assign(reinterpret_cast<const char*>(text),
                        static_cast<std::size_t>(sqlite3_column_bytes(entries_, 2)));
    }
    entries.push_back(std::move(entry));
  }
  if (rc != SQLITE_DONE) {
    Log::Warning("save file " + Quoted(path_) + ": could not list the keys (" + LastError() + ")");
  }
  sqlite3_reset(entries_);
  return entries;
}

std::string SqliteSaveStore::LastError() const { return sqlite3_errmsg(db_); }

}  // namespace platform
