#include "platform/registry/RegistryReadBatch.h"

#include "platform/registry/registry.h"
#include "platform/registry/testing/RegistryTesting.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using platform::testing::createKey;
using platform::testing::queryDword;
using platform::testing::ScopedKey;
using platform::testing::setDword;

// Changes a DWORD value as another process would, through a connection of
// its own; SQLite's result.
int setOutside(const char* name, DWORD value) {
  sqlite3* db = nullptr;
  int result = sqlite3_open_v2(platform::registryDatabasePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (result == SQLITE_OK) {
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* statement = nullptr;
    result = sqlite3_prepare_v2(db, "UPDATE reg_value SET data = ? WHERE name = ?", -1, &statement, nullptr);
    if (result == SQLITE_OK) {
      sqlite3_bind_blob(statement, 1, &value, sizeof value, SQLITE_TRANSIENT);
      sqlite3_bind_text(statement, 2, name, -1, SQLITE_TRANSIENT);
      result = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

// The reads inside a batch see the database as it was when the batch began;
// the first read after it sees what others wrote meanwhile.
TEST(RegistryReadBatch, ReadsInsideSeeOneSnapshot) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Software\\Snapshot", key), ERROR_SUCCESS);
  ASSERT_EQ(setDword(key, "snapshotValue", 1), ERROR_SUCCESS);
  {
    platform::RegistryReadBatch batch;
    EXPECT_EQ(queryDword(key, "snapshotValue"), 1u);
    ASSERT_EQ(setOutside("snapshotValue", 2), SQLITE_DONE);
    EXPECT_EQ(queryDword(key, "snapshotValue"), 1u);
  }
  EXPECT_EQ(queryDword(key, "snapshotValue"), 2u);
}

}  // namespace
