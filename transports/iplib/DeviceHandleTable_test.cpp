#include "transports/iplib/DeviceHandleTable.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "export/Common/Localize.h"
#include "export/Common/RegistryKey.h"

namespace {

constexpr const char* kKey = "HANDLES\\";
constexpr const char* kMutex = "QZ__TESTHANDLES";

class DeviceHandleTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localize::createInstance(nullptr);
    tablePath = Localize::getInstance()->getRegistryPath(1) + kKey;
    RegistryKey::recurseDelete(tablePath);
  }
  void TearDown() override { Localize::destroyInstance(); }

  void store(const std::string& name, DWORD handle) {
    RegistryKey table(tablePath, true);
    table.setValue(name, handle);
  }
  std::size_t tableSize() {
    RegistryKey table(tablePath, true);
    std::list<std::string> names;
    table.getValueNames(names);
    return names.size();
  }

  std::string tablePath;
};

TEST_F(DeviceHandleTableTest, AKeyKeepsItsHandleAndItIsStoredUnderTheKey) {
  DeviceHandleTable table(0x4800, kKey, kMutex);
  DWORD first = 0, again = 0, other = 0;
  ASSERT_EQ(table.get("0004001a2b3c_9100", first), ERROR_SUCCESS);
  EXPECT_EQ(first, 0x4801u);
  ASSERT_EQ(table.get("0004001a2b3c_9100", again), ERROR_SUCCESS);
  EXPECT_EQ(again, first);
  ASSERT_EQ(table.get("0004001a2b3c_9101", other), ERROR_SUCCESS);
  EXPECT_EQ(other, 0x4802u);
  // A new table object (a later run) reads the same handles.
  DWORD later = 0;
  ASSERT_EQ(DeviceHandleTable(0x4800, kKey, kMutex).get("0004001a2b3c_9100", later), ERROR_SUCCESS);
  EXPECT_EQ(later, first);
  RegistryKey stored(tablePath, true);
  DWORD value = 0;
  ASSERT_TRUE(stored.getValue("0004001a2b3c_9101", value));
  EXPECT_EQ(value, 0x4802u);
}

// A new key gets the count of keys plus one, or the next number after it
// that no key holds: a handle once taken is never given to another key, also
// after the count wrapped past 2047.
TEST_F(DeviceHandleTableTest, ANewKeyNeverGetsAHandleInUse) {
  enum class Fill { None, Listed, Sequence2047, AllBut, All };
  const struct {
    const char* name;
    DWORD base;
    Fill fill;
    std::vector<std::pair<std::string, DWORD>> listed;
    DWORD gap;  // for AllBut: the one handle no key holds
    DWORD expectedResult;
    DWORD expected;
  } cases[] = {
      {"empty table", 0x4000, Fill::None, {}, 0, ERROR_SUCCESS, 0x4001},
      {"one key", 0x4000, Fill::Listed, {{"a", 0x4001}}, 0, ERROR_SUCCESS, 0x4002},
      {"the count's handle is taken", 0x4000, Fill::Listed, {{"a", 0x4002}}, 0, ERROR_SUCCESS, 0x4003},
      {"a higher handle taken", 0x4000, Fill::Listed, {{"a", 0x47FF}, {"b", 0x4002}}, 0, ERROR_SUCCESS, 0x4003},
      {"two taken in a row", 0x4000, Fill::Listed, {{"a", 0x47FF}, {"b", 0x4003}}, 0, ERROR_SUCCESS, 0x4004},
      {"2047 keys: the count wraps to 0", 0x4800, Fill::Sequence2047, {}, 0, ERROR_SUCCESS, 0x4800},
      {"2048 values with one free: that one", 0x4800, Fill::AllBut, {}, 0x4805, ERROR_SUCCESS, 0x4805},
      {"all 2048 taken: none", 0x4800, Fill::All, {}, 0, ERROR_NO_MORE_ITEMS, 0},
      {"all 2048 of the other base taken: none", 0x4000, Fill::All, {}, 0, ERROR_NO_MORE_ITEMS, 0},
  };
  for (const auto& c : cases) {
    RegistryKey::recurseDelete(tablePath);
    {
      RegistryKey table(tablePath, true);
      for (const auto& [name, value] : c.listed) table.setValue(name, value);
      for (DWORD i = 0; c.fill == Fill::Sequence2047 && i < 2047; ++i)
        table.setValue("k" + std::to_string(i), c.base + 1 + i);
      // 2048 values: every number, the gap replaced by a second 0x..01.
      for (DWORD i = 0; (c.fill == Fill::AllBut || c.fill == Fill::All) && i <= DeviceHandleTable::kNumberMask; ++i) {
        const DWORD handle = c.base | i;
        table.setValue("k" + std::to_string(i), handle == c.gap ? c.base + 1 : handle);
      }
    }
    const std::size_t before = tableSize();
    DeviceHandleTable table(c.base, kKey, kMutex);
    DWORD handle = 1;
    EXPECT_EQ(table.get("new", handle), c.expectedResult) << c.name;
    EXPECT_EQ(handle, c.expected) << c.name;
    if (c.expectedResult != ERROR_SUCCESS) {
      EXPECT_EQ(tableSize(), before) << c.name << ": nothing stored";
      continue;
    }
    DWORD again = 0;
    ASSERT_EQ(table.get("new", again), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(again, handle) << c.name;
  }
}

TEST_F(DeviceHandleTableTest, ASecondProcessFindsTheSameHandles) {
  DeviceHandleTable table(0x4800, kKey, kMutex);
  DWORD mine = 0;
  ASSERT_EQ(table.get("020000000001_9100", mine), ERROR_SUCCESS);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other process: the key known to the first, then a new one.
    DWORD handles[2] = {};
    DeviceHandleTable theirTable(0x4800, kKey, kMutex);
    const bool ok = theirTable.get("020000000001_9100", handles[0]) == ERROR_SUCCESS &&
                    theirTable.get("020000000002_9100", handles[1]) == ERROR_SUCCESS;
    if (ok) (void)!::write(pipeEnds[1], handles, sizeof handles);
    ::_exit(ok ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  DWORD theirs[2] = {};
  const ssize_t got = ::read(pipeEnds[0], theirs, sizeof theirs);
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof theirs));
  EXPECT_EQ(theirs[0], mine);
  DWORD again = 0;
  ASSERT_EQ(table.get("020000000002_9100", again), ERROR_SUCCESS);
  EXPECT_EQ(again, theirs[1]) << "the other process's new key is known here";
  EXPECT_NE(again, mine);
}

}  // namespace
