// The registry's SQLite store: one connection per process to the root's
// database, its cached statements and its transactions. Private to the
// registry module (registry.cpp, import.cpp) and its tests.
//
// Schema (user_version 1, application_id 'PNQR'):
//   reg_key(id INTEGER PRIMARY KEY AUTOINCREMENT, parent, fold, name, written)
//     one row per key; the predefined roots are rows 1..6 (handle value
//     0x8000000n is row n + 1) with parent 0. `fold` is the name in ASCII
//     upper case: lookups and the enumeration order use it, as the system
//     compares key names by their upper case. Ids never come back after a
//     delete, so a handle to a deleted key can never reach a new one.
//   reg_value(id INTEGER PRIMARY KEY, key, fold, name, type, data BLOB)
//     one row per value; the rowid gives the creation order (an update keeps
//     the row, a new value gets a larger id than every living one).
#pragma once

#include "platform/base/base.h"

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::registry {

enum class Sql {
  Begin,
  Commit,
  Rollback,
  Savepoint,
  Release,
  RollbackToSavepoint,
  FindChild,
  InsertKey,
  TouchKey,
  KeyExists,
  GetValue,
  SetValue,
  DeleteValue,
  EnumKey,
  EnumValue,
  KeyStatistics,
  ValueStatistics,
  HasChild,
  DeleteKeyValues,
  DeleteKeyRow,
  DeleteTreeValues,
  DeleteTreeKeys,
  Checkpoint,
  BeginRead,
  Count,
};

// The Win32 number for an SQLite result: a damaged file is ERROR_BADDB or
// ERROR_REGISTRY_CORRUPT, a file that cannot be opened ERROR_CANTOPEN, a
// database still held by another process after the wait ERROR_BUSY.
DWORD errorFromSqlite(int result);

// The database time stamp of "now" (a FILETIME as one number).
std::int64_t fileTimeNow();

std::string foldName(std::string_view name);

// The key names of a path below a key. One trailing backslash is passed over,
// as the system does; an empty name (a leading, doubled or second trailing
// backslash) is ERROR_BAD_PATHNAME rather than a silent merge of two levels,
// and else a name longer than 255 characters ERROR_INVALID_PARAMETER.
DWORD splitKeyPath(std::string_view path, std::vector<std::string_view>* parts);

// One bound statement; reset and unbound when it goes out of scope.
class Query {
 public:
  explicit Query(sqlite3_stmt* statement) : statement_(statement) {}
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& bind(int index, std::int64_t value);
  Query& bindText(int index, std::string_view text);
  Query& bindBlob(int index, const void* data, std::size_t size);

  // SQLITE_ROW, SQLITE_DONE or an error result.
  int step();

  std::int64_t integer(int column) const;
  std::string_view text(int column) const;
  const void* blob(int column) const;
  std::size_t size(int column) const;

 private:
  sqlite3_stmt* statement_;
};

// Key rows found by their path below a key, kept by the process between
// calls so that an open costs one statement instead of one per level and a
// transaction. An entry holds exactly while its row exists: a row never
// changes its parent or name, and its id is never given again once
// committed. So a user checks the row first (unless it was seen since the
// database last changed), and entries are made only from committed rows,
// never while this connection writes (a rolled back insert may give its id
// again). A path found missing is kept too, but holds only at the epoch
// it was found at: its deepest existing row and the levels walked to it.
class KeyPathCache {
 public:
  struct Entry {
    std::int64_t id = 0;
    std::int64_t parent = 0;
    // The cache epoch at which the row was last seen to exist (0: not seen).
    std::uint64_t seenAt = 0;
    bool missing = false;
    std::size_t walked = 0;  // of a missing path
  };

  // The key of `start` and `parts` (names compared by their upper case).
  static std::string pathOf(std::int64_t start, const std::vector<std::string_view>& parts);

  Entry* find(const std::string& path);
  void insert(const std::string& path, const Entry& entry);
  void erase(const std::string& path) { entries_.erase(path); }
  void clear() { entries_.clear(); }

 private:
  // A bound on memory; a full cache starts afresh.
  static constexpr std::size_t kMaxEntries = 4096;
  std::unordered_map<std::string, Entry> entries_;
};

// Values read from committed rows, by key row and folded value name. What
// is kept holds only while the database has not changed since (see
// Session::cacheEpoch).
class ValueCache {
 public:
  struct Entry {
    DWORD type = 0;
    std::vector<unsigned char> data;
    bool missing = false;  // the key has no such value
  };

  const Entry* find(std::int64_t key, const std::string& foldedName) const;
  // Settings are small: a large value is not kept.
  void insert(std::int64_t key, const std::string& foldedName, DWORD type, const void* data, std::size_t size);
  void insertMissing(std::int64_t key, const std::string& foldedName);
  void clear() {
    entries_.clear();
    bytes_ = 0;
  }

 private:
  // Bounds on memory; a full cache starts afresh.
  static constexpr std::size_t kMaxEntries = 4096;
  static constexpr std::size_t kMaxBytes = 1 << 20;
  static constexpr std::size_t kMaxValueBytes = 16 * 1024;
  static std::string keyOf(std::int64_t key, const std::string& foldedName);
  std::unordered_map<std::string, Entry> entries_;
  std::size_t bytes_ = 0;
};

// Holds the process's registry lock for its lifetime and makes sure the
// connection belongs to the current root. Calls of one process are
// serialised; processes share the database through SQLite's locks.
class Session {
 public:
  Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // ERROR_SUCCESS when the database is open and its schema is ours.
  DWORD error() const { return error_; }

  // The cached statement (prepared on first use); nothing when error() or
  // preparing failed, with the reason in *failure.
  sqlite3_stmt* statement(Sql which, DWORD* failure);

  sqlite3* database() const;
  int& transactionDepth();
  // Emptied whenever the connection is opened anew.
  KeyPathCache& keyPaths();

  // What this process read before may answer a read now without a look at
  // the database (whose locks cost more than the read) when the database
  // has not changed since: no commit by any process, as the write-ahead
  // log's shared index header tells without a lock. The number names the
  // state the cached facts belong to; nothing while this process writes,
  // while the header is being changed, or inside a snapshot older than the
  // database now.
  std::optional<std::uint64_t> cacheEpoch();
  // After a read from the database made at `epoch`: whether the database is
  // still in that state, so that what was read may be cached under it.
  bool stillAt(std::uint64_t epoch);
  // From the start of a write of this process until its outermost
  // transaction ends.
  bool writing() const;
  ValueCache& values();

 private:
  std::unique_lock<std::recursive_mutex> lock_;
  DWORD error_ = ERROR_SUCCESS;
};

// Several reads seen as one snapshot, and paying for SQLite's shared-memory
// locks once rather than per statement. Nothing at all inside another
// transaction; a failure to begin leaves each statement its own.
class ReadTransaction {
 public:
  explicit ReadTransaction(Session& session);
  ~ReadTransaction();
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  Session& session_;
  bool open_ = false;
};

// A write: BEGIN IMMEDIATE (waiting for other writers) at the outermost
// level, a savepoint inside another write, so that a failed step undoes
// only itself. Rolled back unless commit() succeeded.
class WriteTransaction {
 public:
  explicit WriteTransaction(Session& session);
  ~WriteTransaction();
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;

  DWORD error() const { return error_; }
  DWORD commit();

 private:
  DWORD run(Sql which);
  void end();

  Session& session_;
  DWORD error_ = ERROR_SUCCESS;
  bool open_ = false;
  bool nested_ = false;
};

// Closes the connection (the next Session opens it again).
void closeConnection();

}  // namespace platform::registry
