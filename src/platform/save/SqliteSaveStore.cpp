#include "platform/save/SqliteSaveStore.h"
#include "platform/log/Quoted.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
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

// Marks a file as this game's save (PRAGMA application_id). Saves of earlier builds carry 0; the
// first save of this build marks them.
constexpr int kApplicationId = 0x44696742;  // "DigB"

// A save file is outside input: every statement's work is bounded, so no file can make the game
// hang in the store. Our own statements over six keys need a few thousand steps.
constexpr int kStepsPerProgressCall = 1000;
constexpr int kProgressCallsPerStatement = 10000;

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
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
      return true;
    default:
      return false;
  }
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

// What stands at the path when it is neither missing nor a regular file; null for those two.
// Such a thing is never opened (a FIFO would block the open for ever) nor renamed.
const char* NonRegularKind(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return nullptr;
  if (S_ISDIR(st.st_mode)) return "a directory";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "not a regular file";
}

// The schema text SQLite keeps for our table, as it would keep it for a file we created.
const std::string& OwnTableSql() {
  static const std::string sql = [] {
    std::string text;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE type = 'table'", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return text;
  }();
  return sql;
}

// FNV-1a over the stored rows: any one changed byte changes the sum.
class Checksum {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 16777619u;
  }
  void AddNumber(std::int64_t value) {
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(value) >> (8 * i));
    Add(bytes, sizeof bytes);
  }
  void AddText(const unsigned char* text, int size) {
    AddNumber(size);
    if (size > 0) Add(text, static_cast<std::size_t>(size));
  }
  int Value() const { return static_cast<int>(hash_); }

 private:
  std::uint32_t hash_ = 2166136261u;
};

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

  // Only a regular file (or nothing yet) at the path, and beside it, can be our save.
  for (const std::string& file : {path_, path_ + "-wal", path_ + "-shm", path_ + "-journal"}) {
    if (const char* kind = NonRegularKind(file)) {
      Log::Warning("save file " + Quoted(path_) + (file == path_ ? " is " : " has " + Quoted(file) + ", ") + kind +
                   ", not a regular file; it is left alone and this run's progress is kept in memory only");
      OpenInMemory();
      return;
    }
  }

  Failure failure;
  if (Open(path_, failure)) return;

  if (IsEnvironmentFault(failure.code)) {
    // A read-only folder or a full disk: the save may still be read, and the run goes on from it.
    const std::vector<Entry> kept = ReadOnlyEntries();
    Log::Warning("save file " + Quoted(path_) + " could not be opened for writing (" + failure.reason + "); " +
                 (kept.empty() ? "" : "the game goes on from it, but ") + "this run's progress is kept in memory only");
    OpenInMemory(kept);
    return;
  }
  if (!Exists(path_)) {
    Log::Warning("save file " + Quoted(path_) + " could not be created (" + failure.reason +
                 "); this run's progress is kept in memory only");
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
  // Non-blocking: should a FIFO have taken the file's place since Init looked, opening it must not wait.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    failure = {SQLITE_CANTOPEN, std::strerror(errno)};
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    failure = {SQLITE_CANTOPEN, "not a regular file"};
    return false;
  }
  // The magic, then at bytes 18 and 19 the format versions needed to write and to read the file:
  // 1 (rollback journal) or 2 (WAL). SQLite opens a file of a later write version read-only
  // without a word, and every save would then be refused.
  unsigned char header[20] = {};
  const ssize_t got = ::read(fd, header, sizeof header);
  const int readError = errno;
  ::close(fd);
  if (got < 0) {
    failure = {SQLITE_CANTOPEN, std::strerror(readError)};
    return false;
  }
  if (got == 0) return true;
  if (got < static_cast<ssize_t>(sizeof kMagic) || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    failure = {SQLITE_NOTADB, "not a database"};
    return false;
  }
  auto known = [](unsigned char version) { return version == 1 || version == 2; };
  if (got == sizeof header && (!known(header[18]) || !known(header[19]))) {
    failure = {SQLITE_NOTADB, "a database format this game does not write"};
    return false;
  }
  return true;
}

bool SqliteSaveStore::Open(const std::string& file, Failure& failure) {
  if (file != ":memory:" && !LooksLikeDatabase(file, failure)) return false;
  const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    failure = {rc, db_ ? LastError() : sqlite3_errstr(rc)};
    Close();
    return false;
  }
  Configure();
  // SQLite quietly opens a file it may not write read-only; a save we cannot write is no save.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    failure = {SQLITE_READONLY, "the file is read-only"};
    Close();
    return false;
  }
  // Everything up to the checksum only reads a file that already holds our table (a repair of its
  // index waits for the checksum to commit), so a file found unreadable is moved aside as it was.
  std::string repaired;
  const bool ok = CheckSchema(failure) && CheckIntegrity(failure, repaired) && RunOnce(kCreateTable, failure) &&
                  Prepare(kSelect, select_, failure) && Prepare(kUpsert, upsert_, failure) &&
                  Prepare(kBegin, begin_, failure) && Prepare(kCommit, commit_, failure) &&
                  Prepare(kRollback, rollback_, failure) && Prepare(kEntries, entries_, failure) &&
                  CheckContent(failure) && FinishRepair(repaired, failure) &&
                  RunOnce("PRAGMA journal_mode = WAL", failure) && RunOnce("PRAGMA synchronous = FULL", failure);
  if (!ok) Close();
  return ok;
}

void SqliteSaveStore::Configure() {
  // The file is outside input: nothing in it may run (triggers, views, functions named by its
  // schema) or write around SQLite's own rules, and no statement may run for ever.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_progress_handler(db_, kStepsPerProgressCall, &SqliteSaveStore::OnProgress, this);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

std::vector<SaveStore::Entry> SqliteSaveStore::ReadOnlyEntries() {
  std::vector<Entry> entries;
  // Immutable: reads the file alone, creating nothing beside it (no room or no right to).
  std::string uri = "file:";
  for (const char c : path_) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  Failure failure;
  std::string repaired;
  if (LooksLikeDatabase(path_, failure) &&
      sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    Configure();
    // The same checks as a writable file's; one that needs a repair is not taken as it is.
    if (CheckSchema(failure) && CheckIntegrity(failure, repaired) && repaired.empty() &&
        Prepare(kEntries, entries_, failure) && CheckContent(failure)) {
      entries = Entries();
    }
  }
  Close();
  return entries;
}

// Exactly our table and the index of its key, or nothing yet: anything else (other tables,
// views, triggers, our table in another layout) is not our file.
bool SqliteSaveStore::CheckSchema(Failure& failure) {
  sqlite3_stmt* statement = nullptr;
  if (!Prepare("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name", statement, failure)) return false;
  int rows = 0;
  bool ours = true;
  int rc;
  while ((rc = Step(statement)) == SQLITE_ROW) {
    auto column = [&](int i) {
      const unsigned char* text = sqlite3_column_text(statement, i);
      return std::string(text ? reinterpret_cast<const char*>(text) : "");
    };
    const std::string type = column(0), name = column(1), table = column(2);
    const bool isNull = sqlite3_column_type(statement, 3) == SQLITE_NULL;
    // In name order: the table, then the index SQLite made for its key.
    const bool expected =
        rows == 0   ? type == "table" && name == "save_entries" && table == "save_entries" && column(3) == OwnTableSql()
        : rows == 1 ? type == "index" && name == "sqlite_autoindex_save_entries_1" && table == "save_entries" && isNull
                    : false;
    ours = ours && expected;
    ++rows;
  }
  if (rc != SQLITE_DONE) failure = {rc, LastError()};
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) return false;
  if (rows != 0 && (!ours || rows != 2)) {
    failure = {SQLITE_CORRUPT, "it holds tables, views or triggers that are not the game's"};
    return false;
  }
  return true;
}

// A full check (the file is tiny): a key index that disagrees with the table would hide keys
// without any error. REINDEX rebuilds the index from the table, in a transaction that commits only
// once the rows have passed their checksum too; what it cannot mend is corrupt.
bool SqliteSaveStore::CheckIntegrity(Failure& failure, std::string& repaired) {
  std::string check;
  if (!RunOnce("PRAGMA integrity_check", failure, &check)) return false;
  if (check == "ok") return true;
  std::string after;
  if (RunOnce("BEGIN IMMEDIATE", failure) && RunOnce("REINDEX save_entries", failure) &&
      RunOnce("PRAGMA integrity_check", failure, &after) && after == "ok") {
    repaired = check;
    return true;
  }
  failure = {SQLITE_CORRUPT, "damaged: " + check};
  return false;
}

bool SqliteSaveStore::FinishRepair(const std::string& repaired, Failure& failure) {
  if (repaired.empty()) return true;
  if (!RunOnce("COMMIT", failure)) return false;
  Log::Warning("save file " + Quoted(path_) + ": its key index was damaged (" + repaired + "); rebuilt it");
  return true;
}

// Every commit seals the rows with a checksum in the file's header (PRAGMA user_version), so a
// value that changed on the disk is found here instead of being played.
bool SqliteSaveStore::CheckContent(Failure& failure) {
  std::string marker, sum;
  if (!RunOnce("PRAGMA application_id", failure, &marker) || !RunOnce("PRAGMA user_version", failure, &sum)) {
    return false;
  }
  if (marker == "0") return true;  // a new file, or a save of an earlier build
  if (marker != std::to_string(kApplicationId)) {
    failure = {SQLITE_NOTADB, "it belongs to another program"};
    return false;
  }
  int value = 0;
  if (!ContentChecksum(value)) {
    failure = {SQLITE_CORRUPT, LastError()};
    return false;
  }
  if (sum != std::to_string(value)) {
    failure = {SQLITE_CORRUPT, "its values do not match their checksum"};
    return false;
  }
  return true;
}

bool SqliteSaveStore::ContentChecksum(int& value) {
  Checksum sum;
  int rc;
  while ((rc = Step(entries_)) == SQLITE_ROW) {
    sum.AddText(sqlite3_column_text(entries_, 0), sqlite3_column_bytes(entries_, 0));
    const int type = sqlite3_column_type(entries_, 1) == SQLITE_INTEGER ? 1
                     : sqlite3_column_type(entries_, 2) == SQLITE_TEXT  ? 2
                                                                        : 0;
    sum.AddNumber(type);
    if (type == 1) sum.AddNumber(sqlite3_column_int64(entries_, 1));
    if (type == 2) sum.AddText(sqlite3_column_text(entries_, 2), sqlite3_column_bytes(entries_, 2));
  }
  sqlite3_reset(entries_);
  value = sum.Value();
  return rc == SQLITE_DONE;
}

// Inside the open transaction, just before its commit: marks the file and stores the checksum.
bool SqliteSaveStore::Seal() {
  int value = 0;
  Failure failure;
  return ContentChecksum(value) &&
         RunOnce(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str(), failure) &&
         RunOnce(("PRAGMA user_version = " + std::to_string(value)).c_str(), failure);
}

int SqliteSaveStore::OnProgress(void* store) {
  auto* self = static_cast<SqliteSaveStore*>(store);
  return ++self->progressCalls_ > kProgressCallsPerStatement ? 1 : 0;
}

int SqliteSaveStore::Step(sqlite3_stmt* statement) {
  progressCalls_ = 0;
  return sqlite3_step(statement);
}

bool SqliteSaveStore::Prepare(const char* sql, sqlite3_stmt*& statement, Failure& failure) {
  progressCalls_ = 0;  // preparing may read the schema
  const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (rc == SQLITE_OK) return true;
  failure = {rc, LastError()};
  return false;
}

bool SqliteSaveStore::RunOnce(const char* sql, Failure& failure, std::string* firstValue) {
  sqlite3_stmt* statement = nullptr;
  progressCalls_ = 0;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    bool first = true;
    while ((rc = Step(statement)) == SQLITE_ROW) {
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

void SqliteSaveStore::OpenInMemory(const std::vector<Entry>& kept) {
  inMemoryOnly_ = true;
  Failure failure;
  // Should even this fail (no memory), every operation quietly does nothing and reads defaults.
  if (!Open(":memory:", failure)) return;
  Batch batch(*this);
  for (const Entry& e : kept) {
    if (e.isInt) {
      SetInt(e.key, e.intValue);
    } else {
      SetString(e.key, e.text);
    }
  }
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
  const int rc = Step(select_);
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
  if (!stored || !stored->isInt) return defaultValue;
  // Only an edited file holds more than an int: the nearest int is what the game can use of it.
  if (stored->intValue < INT_MIN || stored->intValue > INT_MAX) {
    const int nearest = stored->intValue < 0 ? INT_MIN : INT_MAX;
    Log::Warning("save file " + Quoted(path_) + ": key " + Quoted(key) + " holds " + std::to_string(stored->intValue) +
                 ", beyond the integer range; read as " + std::to_string(nearest));
    return nearest;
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
  // A lone write is a batch of one, so that it too is sealed by its checksum.
  if (batchDepth_ == 0) {
    Batch one(*this);
    Write(key, intValue, text);
    return;
  }
  // A batch that already lost a write writes nothing more, so the file keeps the whole old save.
  if (!db_ || batchFailed_) return;
  BindText(upsert_, 1, key);
  if (intValue) {
    sqlite3_bind_int(upsert_, 2, *intValue);
    sqlite3_bind_null(upsert_, 3);
  } else {
    sqlite3_bind_null(upsert_, 2);
    BindText(upsert_, 3, text);
  }
  const int rc = Step(upsert_);
  const std::string error = rc == SQLITE_DONE ? std::string() : LastError();
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (rc == SQLITE_DONE) return;
  AbandonBatch();
  WarnSaveFailed("could not write key " + Quoted(key) + " (" + error +
                 "); this save is dropped and the previous one kept");
}

void SqliteSaveStore::BeginBatch() {
  Init();
  if (batchDepth_++ > 0) return;
  batchFailed_ = false;
  if (!db_) return;
  const int rc = Step(begin_);
  const std::string error = rc == SQLITE_DONE ? std::string() : LastError();
  sqlite3_reset(begin_);
  if (rc == SQLITE_DONE) return;
  // Writing the keys one by one instead could leave a half-new save; better keep the old one.
  batchFailed_ = true;
  WarnSaveFailed("could not start a save (" + error + "); this save is dropped and the previous one kept");
}

void SqliteSaveStore::EndBatch() {
  if (batchDepth_ == 0) return;
  if (--batchDepth_ > 0) return;
  const bool failed = batchFailed_;
  batchFailed_ = false;
  if (!db_ || failed) return;
  if (!Seal()) {
    const std::string error = LastError();
    AbandonBatch();
    WarnSaveFailed("could not seal a save (" + error + "); the previous one is kept");
    return;
  }
  const int rc = Step(commit_);
  const std::string error = rc == SQLITE_DONE ? std::string() : LastError();
  sqlite3_reset(commit_);
  if (rc == SQLITE_DONE) {
    saveFailing_ = false;
    return;
  }
  // A commit that failed may leave the transaction open; close it so later writes autocommit.
  AbandonBatch();
  WarnSaveFailed("could not commit a save (" + error + "); the previous one is kept");
}

void SqliteSaveStore::AbandonBatch() {
  batchFailed_ = true;
  // SQLite rolls back by itself after some faults (a full disk); only an open one needs it.
  if (!sqlite3_get_autocommit(db_)) {
    Step(rollback_);
    sqlite3_reset(rollback_);
  }
}

void SqliteSaveStore::WarnSaveFailed(const std::string& what) {
  // A full disk or a folder gone read-only refuses every save alike: it is said once, until a
  // save goes through again.
  if (saveFailing_) return;
  saveFailing_ = true;
  Log::Warning("save file " + Quoted(path_) + ": " + what);
}

std::vector<SaveStore::Entry> SqliteSaveStore::Entries() {
  Init();
  std::vector<Entry> entries;
  if (!db_) return entries;
  int rc;
  while ((rc = Step(entries_)) == SQLITE_ROW) {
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
