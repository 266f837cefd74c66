#include "platform/registry/store.h"

#include "platform/registry/registry.h"
#include "platform/base/scoped.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

namespace platform::registry {
namespace {

constexpr int kSchemaVersion = 1;
constexpr int kApplicationId = 0x504E5152;  // "PNQR"
// A database held by another process is waited for this long before a call
// gives up with ERROR_BUSY.
constexpr int kBusyTimeoutMs = 30000;

constexpr std::array<const char*, static_cast<std::size_t>(Sql::Count)> kStatements = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SAVEPOINT nested",
    "RELEASE nested",
    "ROLLBACK TO nested",
    "SELECT id, name FROM reg_key WHERE parent = ?1 AND fold = ?2",
    "INSERT INTO reg_key(parent, fold, name, written) VALUES(?1, ?2, ?3, ?4)",
    "UPDATE reg_key SET written = ?2 WHERE id = ?1",
    "SELECT written, parent FROM reg_key WHERE id = ?1",
    "SELECT type, data FROM reg_value WHERE key = ?1 AND fold = ?2",
    "INSERT INTO reg_value(key, fold, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM reg_value WHERE key = ?1 AND fold = ?2",
    "SELECT name, written FROM reg_key WHERE parent = ?1 ORDER BY fold LIMIT 1 OFFSET ?2",
    "SELECT name, type, data FROM reg_value WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2",
    "SELECT count(*), ifnull(max(length(CAST(name AS BLOB))), 0) FROM reg_key WHERE parent = ?1",
    "SELECT count(*), ifnull(max(length(CAST(name AS BLOB))), 0), ifnull(max(length(data)), 0) "
    "FROM reg_value WHERE key = ?1",
    "SELECT 1 FROM reg_key WHERE parent = ?1 LIMIT 1",
    "DELETE FROM reg_value WHERE key = ?1",
    "DELETE FROM reg_key WHERE id = ?1",
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT reg_key.id FROM reg_key JOIN tree "
    "ON reg_key.parent = tree.id) DELETE FROM reg_value WHERE key IN tree",
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT reg_key.id FROM reg_key JOIN tree "
    "ON reg_key.parent = tree.id) DELETE FROM reg_key WHERE id IN tree",
    "PRAGMA wal_checkpoint(PASSIVE)",
    "BEGIN",
};

constexpr const char* kSchema =
    "CREATE TABLE reg_key("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  parent INTEGER NOT NULL,"
    "  fold TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  written INTEGER NOT NULL,"
    "  UNIQUE(parent, fold));"
    "CREATE TABLE reg_value("
    "  id INTEGER PRIMARY KEY,"
    "  key INTEGER NOT NULL,"
    "  fold TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  UNIQUE(key, fold));"
    "CREATE INDEX reg_value_order ON reg_value(key);";

// The predefined roots and their rows.
struct RootRow {
  int id;
  const char* name;
};
constexpr RootRow kRoots[] = {
    {1, "HKEY_CLASSES_ROOT"}, {2, "HKEY_CURRENT_USER"}, {3, "HKEY_LOCAL_MACHINE"},
    {4, "HKEY_USERS"},        {6, "HKEY_CURRENT_CONFIG"},
};

// SQLite's size of a region of the write-ahead log's shared index.
constexpr int kWalIndexRegionSize = 32768;
// The index's header: two copies of 48 bytes, the byte at 12 set once the
// header is valid.
constexpr std::size_t kWalHeaderSize = 48;
constexpr std::size_t kWalHeaderIsInit = 12;
using WalHeader = std::array<unsigned char, kWalHeaderSize>;

// SQLite's page cache takes its first twenty pages in one block and writes
// into each of them at once: that many page faults (each tens of
// microseconds on a virtual machine) at every process's first registry
// use, most for pages a short process never reads. Taken one by one
// instead. Only before SQLite's first use in the process; later it keeps
// what it has.
void configureSqlite() {
  static std::once_flag once;
  std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0); });
}

class Connection {
 public:
  std::recursive_mutex lock;
  sqlite3* db = nullptr;
  unsigned generation = 0;
  int transactionDepth = 0;
  // Set from the start of a write until the outermost transaction ends:
  // what this connection reads meanwhile may not be committed.
  bool wrote = false;
  KeyPathCache keyPaths;
  ValueCache values;
  // The header the cached facts were read under, and the number of that
  // state: it grows whenever the header is seen changed or the connection
  // is opened anew, so that no fact of another state ever matches.
  WalHeader header{};
  bool headerKnown = false;
  // Only a database in write-ahead log mode has the shared index.
  bool walMode = false;
  // The index's first region once SQLite has mapped it for this
  // connection: it stays mapped until the connection is closed.
  const volatile unsigned char* walIndex = nullptr;
  std::uint64_t epoch = 1;
  // The state an open outermost read transaction began in (0: unknown).
  std::uint64_t snapshotEpoch = 0;
  std::array<sqlite3_stmt*, static_cast<std::size_t>(Sql::Count)> statements{};
  // Set in a child made by fork(): the parent's connection is not used
  // there, only let go of (see ensureOpen).
  bool inheritedByFork = false;

  DWORD ensureOpen() {
    if (inheritedByFork) {
      // Closing without a checkpoint touches neither the files nor the
      // parent's locks (POSIX locks belong to the parent process), and it
      // clears SQLite's per-file lock records of this process, which would
      // otherwise make the child's new connection believe it holds locks
      // it does not.
      if (db) {
        int ignored = 0;
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &ignored);
      }
      transactionDepth = 0;
      inheritedByFork = false;
      close();
    }
    const unsigned current = rootGeneration();
    if (db && generation == current) return ERROR_SUCCESS;
    // A batch of writes finishes on the database it began on.
    if (db && transactionDepth > 0) return ERROR_SUCCESS;
    close();
    const DWORD error = open();
    if (error != ERROR_SUCCESS) {
      close();
      return error;
    }
    generation = current;
    return ERROR_SUCCESS;
  }

  void close() {
    for (auto& statement : statements) {
      if (statement) sqlite3_finalize(statement);
      statement = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    transactionDepth = 0;
    wrote = false;
    keyPaths.clear();
    values.clear();
    headerKnown = false;
    walMode = false;
    walIndex = nullptr;
    ++epoch;
    snapshotEpoch = 0;
  }

  // The write-ahead log index's header as SQLite's readers take it, without
  // a lock: a committing writer writes the second copy, then the first, so
  // copies read the other way round and alike are one committed state.
  // Nothing while a commit changes it or before SQLite has mapped it.
  std::optional<WalHeader> readWalHeader() {
    if (!db || !walMode) return std::nullopt;
    if (!walIndex) {
      sqlite3_file* file = nullptr;
      if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods ||
          file->pMethods->iVersion < 2 || !file->pMethods->xShmMap)
        return std::nullopt;
      volatile void* region = nullptr;
      if (file->pMethods->xShmMap(file, 0, kWalIndexRegionSize, 0, &region) != SQLITE_OK || !region)
        return std::nullopt;
      walIndex = static_cast<const volatile unsigned char*>(region);
    }
    // Word by word: the copies lie at 8-byte boundaries of a mapped page.
    const auto* words = reinterpret_cast<const volatile std::uint64_t*>(walIndex);
    constexpr std::size_t kWords = kWalHeaderSize / sizeof(std::uint64_t);
    std::array<std::uint64_t, kWords> first;
    std::array<std::uint64_t, kWords> second;
    for (std::size_t i = 0; i < kWords; ++i) first[i] = words[i];
    std::atomic_thread_fence(std::memory_order_seq_cst);
    for (std::size_t i = 0; i < kWords; ++i) second[i] = words[kWords + i];
    if (first != second) return std::nullopt;
    WalHeader header;
    std::memcpy(header.data(), first.data(), kWalHeaderSize);
    if (header[kWalHeaderIsInit] == 0) return std::nullopt;
    return header;
  }

  std::optional<std::uint64_t> cacheEpoch() {
    if (!db || wrote) return std::nullopt;
    const std::optional<WalHeader> now = readWalHeader();
    if (!now) return std::nullopt;
    if (!headerKnown || *now != header) {
      header = *now;
      headerKnown = true;
      ++epoch;
      values.clear();
    }
    // A snapshot taken before the last change sees an older state.
    if (transactionDepth > 0 && snapshotEpoch != epoch) return std::nullopt;
    return epoch;
  }

  // After the outermost transaction ended.
  void transactionsEnded() {
    wrote = false;
    snapshotEpoch = 0;
  }

  sqlite3_stmt* statement(Sql which, DWORD* failure) {
    auto& slot = statements[static_cast<std::size_t>(which)];
    if (!slot) {
      const int result = sqlite3_prepare_v3(db, kStatements[static_cast<std::size_t>(which)], -1,
                                            SQLITE_PREPARE_PERSISTENT, &slot, nullptr);
      if (result != SQLITE_OK) {
        slot = nullptr;
        if (failure) *failure = errorFromSqlite(result);
        return nullptr;
      }
    }
    return slot;
  }

 private:
  int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  // One integer answered by a pragma or query; the SQLite result in *result.
  std::int64_t scalar(const char* sql, int* result) {
    sqlite3_stmt* statement = nullptr;
    *result = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::int64_t value = 0;
    if (*result == SQLITE_OK) {
      *result = sqlite3_step(statement);
      if (*result == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
        *result = SQLITE_OK;
      } else if (*result == SQLITE_DONE) {
        *result = SQLITE_OK;
      }
    }
    sqlite3_finalize(statement);
    return value;
  }

  DWORD open() {
    const std::string path = registryDatabasePath();
    // Created by us first so that the file (and with it SQLite's -wal and
    // -shm files, which copy its mode) is private to the user.
    if (!ScopedFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)))
      return errno == ENOENT || errno == EISDIR || errno == ENOTDIR ? ERROR_CANTOPEN : win32ErrorFromErrno(errno);
    configureSqlite();
    int result = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) return errorFromSqlite(result);
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Switching to WAL needs a moment alone with the file; a process that
    // opens the new database at the same instant makes us wait, not fail.
    for (int attempt = 0;; ++attempt) {
      sqlite3_stmt* statement = nullptr;
      result = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &statement, nullptr);
      if (result == SQLITE_OK) {
        result = sqlite3_step(statement);
        if (result == SQLITE_ROW) {
          // A file system without shared memory keeps the rollback journal.
          const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
          walMode = mode && sqlite3_stricmp(mode, "wal") == 0;
          result = SQLITE_OK;
        }
      }
      sqlite3_finalize(statement);
      if (result != SQLITE_BUSY || attempt * 10 >= kBusyTimeoutMs) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (result != SQLITE_OK) return errorFromSqlite(result);
    // Each change survives a crash of the process; a power cut may lose the
    // last changes (RegFlushKey makes them durable) but never the file.
    if ((result = exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return errorFromSqlite(result);

    return checkSchema();
  }

  DWORD checkSchema() {
    int result = SQLITE_OK;
    std::int64_t version = scalar("PRAGMA user_version", &result);
    if (result != SQLITE_OK) return errorFromSqlite(result);
    if (version == kSchemaVersion) return checkApplication();
    if (version != 0) return ERROR_BADDB;

    // A new file: the first process to get the write lock makes the schema.
    if ((result = exec("BEGIN IMMEDIATE")) != SQLITE_OK) return errorFromSqlite(result);
    version = scalar("PRAGMA user_version", &result);
    if (result == SQLITE_OK && version == 0) {
      const std::int64_t tables = scalar("SELECT count(*) FROM sqlite_master", &result);
      if (result == SQLITE_OK && tables != 0) {
        exec("ROLLBACK");
        return ERROR_BADDB;  // someone else's database
      }
      if (result == SQLITE_OK) result = exec(kSchema);
      if (result == SQLITE_OK) result = createRoots();
      if (result == SQLITE_OK) result = exec("PRAGMA application_id=1347309906");
      if (result == SQLITE_OK) result = exec("PRAGMA user_version=1");
      static_assert(kApplicationId == 1347309906);
    }
    if (result == SQLITE_OK) result = exec("COMMIT");
    if (result != SQLITE_OK) {
      exec("ROLLBACK");
      return errorFromSqlite(result);
    }
    return version == 0 || version == kSchemaVersion ? checkApplication() : ERROR_BADDB;
  }

  DWORD checkApplication() {
    int result = SQLITE_OK;
    const std::int64_t application = scalar("PRAGMA application_id", &result);
    if (result != SQLITE_OK) return errorFromSqlite(result);
    return application == kApplicationId ? ERROR_SUCCESS : ERROR_BADDB;
  }

  int createRoots() {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(
        db, "INSERT INTO reg_key(id, parent, fold, name, written) VALUES(?1, 0, ?2, ?2, ?3)", -1, &statement,
        nullptr);
    for (const auto& root : kRoots) {
      if (result != SQLITE_OK) break;
      sqlite3_bind_int(statement, 1, root.id);
      sqlite3_bind_text(statement, 2, root.name, -1, SQLITE_STATIC);
      sqlite3_bind_int64(statement, 3, fileTimeNow());
      result = sqlite3_step(statement);
      if (result == SQLITE_DONE) result = SQLITE_OK;
      sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    return result;
  }
};

Connection& connection() {
  // Never destroyed: static destructors of other modules may still call the
  // registry at exit, and the operating system releases the file locks.
  static Connection* instance = [] {
    auto* made = new Connection;
    // A child made by fork() must not go on with the parent's connection.
    // Holding the lock across fork() keeps the connection consistent.
    pthread_atfork([] { connection().lock.lock(); }, [] { connection().lock.unlock(); },
                   [] {
                     // The child's thread is not the owner the lock records
                     // (a new thread id), so the lock is made anew, free.
                     connection().inheritedByFork = true;
                     new (&connection().lock) std::recursive_mutex;
                   });
    return made;
  }();
  return *instance;
}

}  // namespace

DWORD errorFromSqlite(int result) {
  switch (result & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return ERROR_SUCCESS;
    case SQLITE_NOTADB:
    case SQLITE_ERROR:  // a table or column missing: not our database
    case SQLITE_SCHEMA:
    case SQLITE_FORMAT: return ERROR_BADDB;
    case SQLITE_CORRUPT: return ERROR_REGISTRY_CORRUPT;
    case SQLITE_CANTOPEN: return ERROR_CANTOPEN;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ERROR_BUSY;
    case SQLITE_NOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_TOOBIG: return ERROR_NO_SYSTEM_RESOURCES;
    case SQLITE_FULL: return ERROR_DISK_FULL;
    case SQLITE_READONLY: return ERROR_CANTWRITE;
    case SQLITE_PERM:
    case SQLITE_AUTH: return ERROR_ACCESS_DENIED;
    case SQLITE_CONSTRAINT: return ERROR_REGISTRY_CORRUPT;
    default: return ERROR_REGISTRY_IO_FAILED;
  }
}

std::int64_t fileTimeNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return static_cast<std::int64_t>((std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime);
}

std::string foldName(std::string_view name) {
  std::string folded(name);
  for (auto& c : folded)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return folded;
}

DWORD splitKeyPath(std::string_view path, std::vector<std::string_view>* parts) {
  constexpr std::size_t kMaxKeyNameLength = 255;
  if (!path.empty() && path.front() == '\\') return ERROR_BAD_PATHNAME;
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return ERROR_SUCCESS;
  // An empty name anywhere is the answer before a long one.
  bool tooLong = false;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end == start) return ERROR_BAD_PATHNAME;
    tooLong = tooLong || end - start > kMaxKeyNameLength;
    parts->push_back(path.substr(start, end - start));
    if (end == path.size()) return tooLong ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    start = end + 1;
  }
}

// ----------------------------------------------------------------- Query

Query::~Query() {
  if (!statement_) return;
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

Query& Query::bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
  return *this;
}

Query& Query::bindText(int index, std::string_view text) {
  sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  return *this;
}

Query& Query::bindBlob(int index, const void* data, std::size_t size) {
  // A null pointer would bind NULL; an empty value is an empty blob.
  if (size == 0)
    sqlite3_bind_zeroblob(statement_, index, 0);
  else
    sqlite3_bind_blob64(statement_, index, data, size, SQLITE_STATIC);
  return *this;
}

int Query::step() { return sqlite3_step(statement_); }

std::int64_t Query::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string_view Query::text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
  return text ? std::string_view(text, size) : std::string_view();
}

const void* Query::blob(int column) const { return sqlite3_column_blob(statement_, column); }

std::size_t Query::size(int column) const { return static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)); }

// --------------------------------------------------------------- Session

Session::Session() : lock_(connection().lock) { error_ = connection().ensureOpen(); }

sqlite3_stmt* Session::statement(Sql which, DWORD* failure) {
  if (error_ != ERROR_SUCCESS) {
    if (failure) *failure = error_;
    return nullptr;
  }
  return connection().statement(which, failure);
}

sqlite3* Session::database() const { return connection().db; }

int& Session::transactionDepth() { return connection().transactionDepth; }

KeyPathCache& Session::keyPaths() { return connection().keyPaths; }

std::optional<std::uint64_t> Session::cacheEpoch() {
  if (error_ != ERROR_SUCCESS) return std::nullopt;
  return connection().cacheEpoch();
}

bool Session::stillAt(std::uint64_t epoch) {
  const std::optional<std::uint64_t> now = cacheEpoch();
  return now && *now == epoch;
}

bool Session::writing() const { return connection().wrote; }

ValueCache& Session::values() { return connection().values; }

// ------------------------------------------------------- KeyPathCache

std::string KeyPathCache::pathOf(std::int64_t start, const std::vector<std::string_view>& parts) {
  std::string path = std::to_string(start);
  for (const auto& part : parts) {
    path += '\\';
    path += foldName(part);
  }
  return path;
}

KeyPathCache::Entry* KeyPathCache::find(const std::string& path) {
  const auto found = entries_.find(path);
  return found == entries_.end() ? nullptr : &found->second;
}

void KeyPathCache::insert(const std::string& path, const Entry& entry) {
  if (entries_.size() >= kMaxEntries) entries_.clear();
  entries_[path] = entry;
}

// ------------------------------------------------------------ ValueCache

std::string ValueCache::keyOf(std::int64_t key, const std::string& foldedName) {
  std::string text = std::to_string(key);
  text += '\\';
  text += foldedName;
  return text;
}

const ValueCache::Entry* ValueCache::find(std::int64_t key, const std::string& foldedName) const {
  const auto found = entries_.find(keyOf(key, foldedName));
  return found == entries_.end() ? nullptr : &found->second;
}

void ValueCache::insert(std::int64_t key, const std::string& foldedName, DWORD type, const void* data,
                        std::size_t size) {
  if (size > kMaxValueBytes) return;
  if (entries_.size() >= kMaxEntries || bytes_ + size > kMaxBytes) clear();
  Entry& entry = entries_[keyOf(key, foldedName)];
  bytes_ = bytes_ - entry.data.size() + size;
  entry.type = type;
  const auto* bytes = static_cast<const unsigned char*>(data);
  entry.data.assign(bytes, bytes + size);
  entry.missing = false;
}

void ValueCache::insertMissing(std::int64_t key, const std::string& foldedName) {
  if (entries_.size() >= kMaxEntries) clear();
  Entry& entry = entries_[keyOf(key, foldedName)];
  bytes_ -= entry.data.size();
  entry = Entry{};
  entry.missing = true;
}

// ------------------------------------------------------ WriteTransaction

namespace {

// One step of a cached statement; SQLITE_ERROR with the reason in *failure
// when it cannot be prepared.
int runStatement(Session& session, Sql which, DWORD* failure = nullptr) {
  DWORD error = ERROR_SUCCESS;
  sqlite3_stmt* statement = session.statement(which, &error);
  if (!statement) {
    if (failure) *failure = error;
    return SQLITE_ERROR;
  }
  Query query(statement);
  return query.step();
}

}  // namespace

ReadTransaction::ReadTransaction(Session& session) : session_(session) {
  if (session.error() != ERROR_SUCCESS || session.transactionDepth() > 0) return;
  // The state before the snapshot is taken: cached facts serve inside it
  // only while the database is still in that state.
  const std::optional<std::uint64_t> before = session.cacheEpoch();
  if (runStatement(session, Sql::BeginRead) != SQLITE_DONE) return;
  open_ = true;
  ++session.transactionDepth();
  // SQLite takes the snapshot at the first statement that reads the file:
  // taken now, as a read answered from memory first would otherwise belong
  // to an older state than the statements after a commit of another.
  connection().snapshotEpoch = before.value_or(0);
  if (runStatement(session, Sql::KeyExists) != SQLITE_DONE || (before && !session.stillAt(*before)))
    connection().snapshotEpoch = 0;
}

ReadTransaction::~ReadTransaction() {
  if (!open_) return;
  if (!sqlite3_get_autocommit(session_.database()) && runStatement(session_, Sql::Commit) != SQLITE_DONE)
    runStatement(session_, Sql::Rollback);
  if (--session_.transactionDepth() == 0) connection().transactionsEnded();
}

WriteTransaction::WriteTransaction(Session& session) : session_(session) {
  if (session.error() != ERROR_SUCCESS) {
    error_ = session.error();
    return;
  }
  nested_ = session.transactionDepth() > 0;
  error_ = run(nested_ ? Sql::Savepoint : Sql::Begin);
  if (error_ == ERROR_SUCCESS) {
    open_ = true;
    ++session.transactionDepth();
    connection().wrote = true;
  }
}

WriteTransaction::~WriteTransaction() {
  if (!open_) return;
  if (nested_) {
    run(Sql::RollbackToSavepoint);
    run(Sql::Release);
  } else {
    run(Sql::Rollback);
  }
  end();
}

DWORD WriteTransaction::commit() {
  if (!open_) return error_;
  // SQLite ends the whole transaction by itself after some failures (disk
  // full, I/O error); committing what is left would be a lie.
  if (sqlite3_get_autocommit(session_.database())) {
    end();
    return ERROR_REGISTRY_IO_FAILED;
  }
  const DWORD error = run(nested_ ? Sql::Release : Sql::Commit);
  if (error != ERROR_SUCCESS) return error;  // the destructor rolls back
  end();
  return ERROR_SUCCESS;
}

void WriteTransaction::end() {
  open_ = false;
  if (--session_.transactionDepth() == 0) connection().transactionsEnded();
}

DWORD WriteTransaction::run(Sql which) {
  DWORD error = ERROR_SUCCESS;
  const int result = runStatement(session_, which, &error);
  if (error != ERROR_SUCCESS) return error;
  return result == SQLITE_DONE || result == SQLITE_ROW ? ERROR_SUCCESS : errorFromSqlite(result);
}

void closeConnection() {
  auto& shared = connection();
  std::lock_guard guard(shared.lock);
  shared.close();
}

}  // namespace platform::registry

namespace platform {

std::string registryDatabasePath() { return rootPath() + "/registry.db"; }

void closeRegistryDatabase() { registry::closeConnection(); }

}  // namespace platform
