// Registry value reads and writes per second through RegQueryValueExA and
// RegSetValueExA, beside raw SQLite prepared statements doing the same on a
// comparable table of their own database in the same root (WAL, synchronous
// NORMAL, one transaction per write). The items_per_second figures compare
// the layer's cost (handle lookup, name folding, locking, key checks) with
// SQLite's own. Nothing changes the database while RegistryRead and
// RegistryOpenClose run, so after their first round the layer answers them
// from what the process read before, without SQLite's locks.
#include "platform/registry/registry.h"

#include <stdlib.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kValues = 100;

// The benchmarks never touch the user's root: they run in a temporary one.
class BenchRoot {
 public:
  BenchRoot() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pnqt-bench-registry-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
    platform::setRootPath(path_);
  }
  ~BenchRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

BenchRoot& root() {
  static BenchRoot instance;
  return instance;
}

std::string valueName(int i) { return "Setting" + std::to_string(i); }

HKEY benchKey() {
  static HKEY key = [] {
    root();
    HKEY made = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Bench\\Qmx\\Local\\pnqt\\Settings", 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &made, nullptr);
    for (int i = 0; i < kValues; ++i) {
      const DWORD value = static_cast<DWORD>(i);
      RegSetValueExA(made, valueName(i).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    return made;
  }();
  return key;
}

// The raw side: one table shaped like the registry's values.
struct Raw {
  sqlite3* db = nullptr;
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* write = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;

  Raw() {
    const std::string path = root().path() + "/raw.db";
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_busy_timeout(db, 30000);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE IF NOT EXISTS value(id INTEGER PRIMARY KEY, key INTEGER NOT NULL, fold TEXT NOT NULL,"
                 " name TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL, UNIQUE(key, fold));",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v3(db, "SELECT type, data FROM value WHERE key = ?1 AND fold = ?2", -1, SQLITE_PREPARE_PERSISTENT,
                       &read, nullptr);
    sqlite3_prepare_v3(db,
                       "INSERT INTO value(key, fold, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
                       "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data",
                       -1, SQLITE_PREPARE_PERSISTENT, &write, nullptr);
    sqlite3_prepare_v3(db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr);
    sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr);
    for (int i = 0; i < kValues; ++i) set(platform::toUpperAscii(valueName(i)), static_cast<DWORD>(i));
  }

  // `name` is the folded name; the raw side stores it as both name and key.
  bool set(const std::string& name, DWORD value) {
    sqlite3_step(begin);
    sqlite3_reset(begin);
    sqlite3_bind_int64(write, 1, 42);
    sqlite3_bind_text(write, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_text(write, 3, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_int64(write, 4, REG_DWORD);
    sqlite3_bind_blob(write, 5, &value, sizeof value, SQLITE_STATIC);
    const bool done = sqlite3_step(write) == SQLITE_DONE;
    sqlite3_reset(write);
    sqlite3_step(commit);
    sqlite3_reset(commit);
    return done;
  }

  bool get(const std::string& name, DWORD* value) {
    sqlite3_bind_int64(read, 1, 42);
    sqlite3_bind_text(read, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
    const bool found = sqlite3_step(read) == SQLITE_ROW && sqlite3_column_bytes(read, 1) == sizeof(DWORD);
    if (found) std::memcpy(value, sqlite3_column_blob(read, 1), sizeof(DWORD));
    sqlite3_reset(read);
    return found;
  }
};

Raw& raw() {
  static Raw instance;
  return instance;
}

// Names are prepared outside the timed loops; the folded (upper-case) form
// stands in for the registry's name folding on the raw side.
const std::vector<std::string>& names(bool folded) {
  static const auto make = [](bool upper) {
    std::vector<std::string> list;
    for (int i = 0; i < kValues; ++i) list.push_back(upper ? platform::toUpperAscii(valueName(i)) : valueName(i));
    return list;
  };
  static const std::vector<std::string> plain = make(false);
  static const std::vector<std::string> upper = make(true);
  return folded ? upper : plain;
}

void RegistryRead(benchmark::State& state) {
  const HKEY key = benchKey();
  const auto& list = names(false);
  std::size_t i = 0;
  for (auto _ : state) {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExA(key, list[i].c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
        ERROR_SUCCESS)
      state.SkipWithError("RegQueryValueExA failed");
    benchmark::DoNotOptimize(value);
    i = (i + 1) % list.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RegistryRead);

void RawSqliteRead(benchmark::State& state) {
  Raw& db = raw();
  const auto& list = names(true);
  std::size_t i = 0;
  for (auto _ : state) {
    DWORD value = 0;
    if (!db.get(list[i], &value)) state.SkipWithError("raw read failed");
    benchmark::DoNotOptimize(value);
    i = (i + 1) % list.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RawSqliteRead);

void RegistryWrite(benchmark::State& state) {
  const HKEY key = benchKey();
  const auto& list = names(false);
  std::size_t i = 0;
  DWORD value = 0;
  for (auto _ : state) {
    ++value;
    if (RegSetValueExA(key, list[i].c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) !=
        ERROR_SUCCESS)
      state.SkipWithError("RegSetValueExA failed");
    i = (i + 1) % list.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RegistryWrite);

void RawSqliteWrite(benchmark::State& state) {
  Raw& db = raw();
  const auto& list = names(true);
  std::size_t i = 0;
  DWORD value = 0;
  for (auto _ : state) {
    if (!db.set(list[i], ++value)) state.SkipWithError("raw write failed");
    i = (i + 1) % list.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RawSqliteWrite);

// For scale: opening a key four levels down and closing it again.
void RegistryOpenClose(benchmark::State& state) {
  benchKey();
  for (auto _ : state) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Bench\\Qmx\\Local\\pnqt\\Settings", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
      state.SkipWithError("RegOpenKeyExA failed");
    RegCloseKey(key);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RegistryOpenClose);

}  // namespace
