// Faults of the database under the registry: damaged, foreign or unopenable
// files answer with the registry's error numbers, never a crash, and the
// registry works again once the file is repaired.
#include "platform/registry/store.h"

#include "platform/registry/registry.h"
#include "platform/registry/testing/RegistryTesting.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::testing::createKey;
using platform::testing::openKey;
using platform::testing::queryDword;
using platform::testing::ScopedKey;
using platform::testing::setDword;
using platform::testing::subkeyNames;

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// Runs raw SQL on a database file of our own making.
void runSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Every kind of call answers `expected` on the present database.
void expectEveryCallFails(LONG expected, const std::string& context) {
  ScopedKey key;
  EXPECT_EQ(openKey(HKEY_LOCAL_MACHINE, "Software", key), expected) << context;
  EXPECT_EQ(createKey(HKEY_CURRENT_USER, "New", key), expected) << context;
  EXPECT_EQ(setDword(HKEY_CURRENT_USER, "v", 1), expected) << context;
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "v", nullptr, nullptr, nullptr, &size), expected) << context;
  char name[16];
  EXPECT_EQ(RegEnumKeyA(HKEY_CURRENT_USER, 0, name, sizeof name), expected) << context;
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "x"), expected) << context;
  std::string message;
  EXPECT_EQ(platform::importRegistryText("REGEDIT4\n[HKEY_CURRENT_USER\\x]\n", &message), static_cast<DWORD>(expected))
      << context;
}

TEST(RegistryStore, AFileThatIsNoDatabaseIsReportedAsBad) {
  const std::string path = platform::registryDatabasePath();
  writeFile(path, std::string(8192, 'x'));
  expectEveryCallFails(ERROR_BADDB, "garbage");

  // Replaced by a sound file, the registry works again without a restart.
  std::filesystem::remove(path);
  ScopedKey key;
  EXPECT_EQ(createKey(HKEY_CURRENT_USER, "Works", key), ERROR_SUCCESS);
}

TEST(RegistryStore, DamagedPagesAreReportedAsCorrupt) {
  {
    ScopedKey key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Filled", key), ERROR_SUCCESS);
    for (int i = 0; i < 300; ++i) {
      ScopedKey child;
      ASSERT_EQ(createKey(key, ("child" + std::to_string(i)).c_str(), child), ERROR_SUCCESS);
      ASSERT_EQ(setDword(child, "value", static_cast<DWORD>(i)), ERROR_SUCCESS);
    }
  }
  // Closing the last connection moves everything into the main file.
  platform::closeRegistryDatabase();
  const std::string path = platform::registryDatabasePath();
  const auto fileSize = std::filesystem::file_size(path);
  ASSERT_GT(fileSize, 8 * 4096u);
  {
    // Page 1 (the header and schema) stays; every other page is scribbled on.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    const std::string junk(4096, '\x5a');
    for (std::uintmax_t offset = 4096; offset < fileSize; offset += 4096) {
      file.seekp(static_cast<std::streamoff>(offset));
      file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
  }
  ScopedKey key;
  const LONG error = openKey(HKEY_CURRENT_USER, "Filled\\child7", key);
  EXPECT_EQ(error, ERROR_REGISTRY_CORRUPT);
  EXPECT_EQ(setDword(HKEY_CURRENT_USER, "v", 1), ERROR_REGISTRY_CORRUPT);
  char name[16];
  EXPECT_EQ(RegEnumKeyA(HKEY_CURRENT_USER, 0, name, sizeof name), ERROR_REGISTRY_CORRUPT);
}

TEST(RegistryStore, AFolderInPlaceOfTheFileCannotBeOpened) {
  std::filesystem::create_directory(platform::registryDatabasePath());
  expectEveryCallFails(ERROR_CANTOPEN, "folder");
}

TEST(RegistryStore, AnotherProgramsDatabaseIsLeftAlone) {
  const std::string path = platform::registryDatabasePath();
  runSql(path, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine');");
  expectEveryCallFails(ERROR_BADDB, "foreign");
  platform::closeRegistryDatabase();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST(RegistryStore, ALaterSchemaIsNotTouched) {
  {
    ScopedKey key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Versioned", key), ERROR_SUCCESS);
  }
  platform::closeRegistryDatabase();
  runSql(platform::registryDatabasePath(), "PRAGMA user_version=2");
  expectEveryCallFails(ERROR_BADDB, "version 2");
}

TEST(RegistryStore, AMissingTableIsReportedAsBad) {
  {
    ScopedKey key;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Tables", key), ERROR_SUCCESS);
  }
  platform::closeRegistryDatabase();
  runSql(platform::registryDatabasePath(), "DROP TABLE reg_value");
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "v", nullptr, nullptr, nullptr, &size), ERROR_BADDB);
  ScopedKey key;
  EXPECT_EQ(openKey(HKEY_CURRENT_USER, "Tables", key), ERROR_SUCCESS);  // keys still answer
}

// A write that fails inside a batch undoes only itself; the batch goes on.
TEST(RegistryStore, NestedWritesUndoOnlyThemselves) {
  using namespace platform::registry;
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Batch", key), ERROR_SUCCESS);
  {
    Session session;
    WriteTransaction outer(session);
    ASSERT_EQ(outer.error(), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, "first", 1), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "missing"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(setDword(key, "second", 2), ERROR_SUCCESS);
    ASSERT_EQ(outer.commit(), ERROR_SUCCESS);
  }
  EXPECT_EQ(queryDword(key, "first"), 1u);
  EXPECT_EQ(queryDword(key, "second"), 2u);
  {
    Session session;
    WriteTransaction outer(session);
    ASSERT_EQ(setDword(key, "third", 3), ERROR_SUCCESS);
    // Not committed: rolled back when it ends.
  }
  EXPECT_EQ(queryDword(key, "third"), 0xFFFFFFFFu);
}

// Reads answered from what this process read before must still see every
// commit of any other connection: changed, deleted values and keys.
TEST(RegistryStore, WhatAnotherConnectionChangesIsReadAgain) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Cached", key), ERROR_SUCCESS);
  ASSERT_EQ(setDword(key, "v", 1), ERROR_SUCCESS);
  const std::string database = platform::registryDatabasePath();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(queryDword(key, "v"), 1u);
    ScopedKey again;
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, "Cached", again), ERROR_SUCCESS);
  }
  runSql(database, "UPDATE reg_value SET data = x'02000000' WHERE fold = 'V'");
  EXPECT_EQ(queryDword(key, "v"), 2u);
  EXPECT_EQ(queryDword(key, "v"), 2u);

  runSql(database, "DELETE FROM reg_value WHERE fold = 'V'");
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

  ASSERT_EQ(setDword(key, "w", 3), ERROR_SUCCESS);
  EXPECT_EQ(queryDword(key, "w"), 3u);
  runSql(database,
         "DELETE FROM reg_value WHERE key = (SELECT id FROM reg_key WHERE fold = 'CACHED');"
         "DELETE FROM reg_key WHERE fold = 'CACHED'");
  ScopedKey gone;
  EXPECT_EQ(openKey(HKEY_CURRENT_USER, "Cached", gone), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExA(key, "w", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
}

// Inside a write of this process the reads see its own changes, and none of
// them is kept: after a rollback the value read is the committed one.
TEST(RegistryStore, UncommittedWritesAreNotReadAfterTheirRollback) {
  using namespace platform::registry;
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Undone", key), ERROR_SUCCESS);
  ASSERT_EQ(setDword(key, "v", 1), ERROR_SUCCESS);
  EXPECT_EQ(queryDword(key, "v"), 1u);
  {
    Session session;
    WriteTransaction write(session);
    ASSERT_EQ(write.error(), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, "v", 5), ERROR_SUCCESS);
    ScopedKey made;
    ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Undone\\Child", made), ERROR_SUCCESS);
    EXPECT_EQ(queryDword(key, "v"), 5u);
    ScopedKey child;
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, "Undone\\Child", child), ERROR_SUCCESS);
  }
  EXPECT_EQ(queryDword(key, "v"), 1u);
  ScopedKey child;
  EXPECT_EQ(openKey(HKEY_CURRENT_USER, "Undone\\Child", child), ERROR_FILE_NOT_FOUND);
}

// What the process keeps of the values it read stays small: a large value
// is not kept, and past its bound the cache starts afresh.
TEST(RegistryStore, TheValueCacheIsBounded) {
  platform::registry::ValueCache cache;
  const std::vector<unsigned char> small(100, 1);
  const std::vector<unsigned char> large(64 * 1024, 2);
  cache.insert(1, "SMALL", REG_BINARY, small.data(), small.size());
  cache.insert(1, "LARGE", REG_BINARY, large.data(), large.size());
  ASSERT_NE(cache.find(1, "SMALL"), nullptr);
  EXPECT_EQ(cache.find(1, "SMALL")->data, small);
  EXPECT_EQ(cache.find(1, "LARGE"), nullptr);
  const std::vector<unsigned char> piece(16 * 1024, 3);
  for (int i = 0; i < 64; ++i) cache.insert(2, "PIECE" + std::to_string(i), REG_BINARY, piece.data(), piece.size());
  EXPECT_EQ(cache.find(1, "SMALL"), nullptr);
  EXPECT_NE(cache.find(2, "PIECE63"), nullptr);
}

TEST(RegistryStore, SqliteResultsMapToRegistryErrors) {
  using platform::registry::errorFromSqlite;
  const struct {
    int result;
    DWORD error;
  } cases[] = {
      {SQLITE_OK, ERROR_SUCCESS},          {SQLITE_DONE, ERROR_SUCCESS},
      {SQLITE_NOTADB, ERROR_BADDB},        {SQLITE_CORRUPT, ERROR_REGISTRY_CORRUPT},
      {SQLITE_CANTOPEN, ERROR_CANTOPEN},   {SQLITE_BUSY, ERROR_BUSY},
      {SQLITE_FULL, ERROR_DISK_FULL},      {SQLITE_IOERR, ERROR_REGISTRY_IO_FAILED},
      {SQLITE_IOERR_READ, ERROR_REGISTRY_IO_FAILED}, {SQLITE_READONLY, ERROR_CANTWRITE},
      {SQLITE_NOMEM, ERROR_NOT_ENOUGH_MEMORY},
  };
  for (const auto& c : cases) EXPECT_EQ(errorFromSqlite(c.result), c.error) << c.result;
}

}  // namespace
