#include "platform/registry/RegistryWriteBatch.h"

#include "platform/registry/registry.h"
#include "platform/registry/testing/RegistryTesting.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace {

using platform::testing::createKey;
using platform::testing::queryDword;
using platform::testing::ScopedKey;
using platform::testing::setDword;

// The values of that name as another process reads the database.
int rowsSeenOutside(const char* name) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(platform::registryDatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return -1;
  }
  sqlite3_stmt* statement = nullptr;
  int rows = -1;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM reg_value WHERE name = ?", -1, &statement, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(statement, 1, name, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW) rows = sqlite3_column_int(statement, 0);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// Inside a batch this process reads its own writes; others see them only
// from the commit on, and nothing of a batch that ends without it.
TEST(RegistryWriteBatch, WritesShowOutsideTogetherAtCommitOrNotAtAll) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Software\\Batched", key), ERROR_SUCCESS);
  {
    platform::RegistryWriteBatch batch;
    ASSERT_EQ(batch.error(), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, "batchedOne", 1), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, "batchedTwo", 2), ERROR_SUCCESS);
    EXPECT_EQ(queryDword(key, "batchedOne"), 1u);
    EXPECT_EQ(rowsSeenOutside("batchedOne"), 0);
    EXPECT_EQ(rowsSeenOutside("batchedTwo"), 0);
    ASSERT_EQ(batch.commit(), ERROR_SUCCESS);
    EXPECT_EQ(rowsSeenOutside("batchedOne"), 1);
    EXPECT_EQ(rowsSeenOutside("batchedTwo"), 1);
  }
  {
    platform::RegistryWriteBatch batch;
    ASSERT_EQ(setDword(key, "batchedOne", 10), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, "abandoned", 3), ERROR_SUCCESS);
  }
  EXPECT_EQ(queryDword(key, "batchedOne"), 1u);
  EXPECT_EQ(queryDword(key, "abandoned"), 0xFFFFFFFFu);
  EXPECT_EQ(rowsSeenOutside("abandoned"), 0);
}

// A batch inside a batch: its commit counts only with the outer one.
TEST(RegistryWriteBatch, AnInnerBatchCommitsWithTheOuterOne) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_CURRENT_USER, "Software\\Nested", key), ERROR_SUCCESS);
  {
    platform::RegistryWriteBatch outer;
    {
      platform::RegistryWriteBatch inner;
      ASSERT_EQ(setDword(key, "innerValue", 5), ERROR_SUCCESS);
      ASSERT_EQ(inner.commit(), ERROR_SUCCESS);
    }
    EXPECT_EQ(rowsSeenOutside("innerValue"), 0);
    ASSERT_EQ(outer.commit(), ERROR_SUCCESS);
  }
  EXPECT_EQ(rowsSeenOutside("innerValue"), 1);
  EXPECT_EQ(queryDword(key, "innerValue"), 5u);
}

}  // namespace
