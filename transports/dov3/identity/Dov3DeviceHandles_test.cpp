#include "transports/dov3/identity/Dov3DeviceHandles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <list>
#include <set>
#include <string>

#include "export/Common/Localize.h"
#include "export/Common/RegistryKey.h"
#include "service/model/PropertyKeys.h"
#include "service/model/PropertyText.h"

namespace {

std::string device(const std::string& address, LONG port) {
  std::string text;
  setStringProperty(text, PropertyKey::Address, address);
  setLongProperty(text, PropertyKey::IpPort, port);
  return text;
}

class Dov3DeviceHandlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localize::createInstance(nullptr);
    Dov3DeviceHandles::destroyInstance();
    tablePath = Localize::getInstance()->getRegistryPath(1) + "DOV3\\";
    RegistryKey::recurseDelete(tablePath);
  }
  void TearDown() override { Dov3DeviceHandles::destroyInstance(); }

  // Fills the table with `count` devices named "Fill<i>_9100" holding the
  // handles that `handleOf` gives.
  template <class HandleOf>
  void fill(int count, HandleOf handleOf) {
    RegistryKey table(tablePath, true);
    for (int i = 0; i < count; ++i) table.setValue("Fill" + std::to_string(i) + "_9100", handleOf(i));
  }
  std::size_t tableSize() {
    RegistryKey table(tablePath, true);
    std::list<std::string> names;
    table.getValueNames(names);
    return names.size();
  }

  std::string tablePath;
};

TEST_F(Dov3DeviceHandlesTest, TheFirstDeviceGets0x4801AndKeepsIt) {
  DWORD first = 0, again = 0, other = 0;
  ASSERT_TRUE(Dov3DeviceHandles::getInstance()->get(device("0004001A2B3C", 9100), first));
  EXPECT_EQ(first, 0x4801u);
  ASSERT_TRUE(Dov3DeviceHandles::getInstance()->get(device("0004001A2B3C", 9100), again));
  EXPECT_EQ(again, first);
  ASSERT_TRUE(Dov3DeviceHandles::getInstance()->get(device("0004001A2B3C", 9101), other));
  EXPECT_EQ(other, 0x4802u) << "the port is part of the device's name";
  RegistryKey table(tablePath, true);
  DWORD stored = 0;
  ASSERT_TRUE(table.getValue("0004001A2B3C_9100", stored));
  EXPECT_EQ(stored, 0x4801u);
}

TEST_F(Dov3DeviceHandlesTest, ATextWithoutAddressOrPortGetsNoHandleAndWritesNothing) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"no port", [] {
         std::string t;
         setStringProperty(t, PropertyKey::Address, "0004001A2B3C");
         return t;
       }()},
      {"no address", [] {
         std::string t;
         setLongProperty(t, PropertyKey::IpPort, 9100);
         return t;
       }()},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    DWORD handle = 7;
    EXPECT_FALSE(Dov3DeviceHandles::getInstance()->get(c.text, handle)) << c.name;
    EXPECT_EQ(handle, 0u) << c.name;
  }
  EXPECT_EQ(tableSize(), 0u);
}

TEST_F(Dov3DeviceHandlesTest, ASecondProcessFindsTheSameHandles) {
  DWORD mine = 0;
  ASSERT_TRUE(Dov3DeviceHandles::getInstance()->get(device("020000000001", 9100), mine));
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other process: the device known to the first, then a new one.
    DWORD handles[2] = {};
    Dov3DeviceHandles handles2;
    const bool ok = handles2.get(device("020000000001", 9100), handles[0]) &&
                    handles2.get(device("020000000002", 9100), handles[1]);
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
  ASSERT_TRUE(Dov3DeviceHandles::getInstance()->get(device("020000000002", 9100), again));
  EXPECT_EQ(again, theirs[1]) << "the other process's new device is known here";
  EXPECT_NE(again, mine);
}

// The count of devices wraps after 2047: a new device never gets a handle
// that another one holds.
TEST_F(Dov3DeviceHandlesTest, AWrappedCounterSkipsHandlesInUse) {
  const struct {
    const char* name;
    int stored;
    DWORD gap;        // a handle no stored device holds (0: none left out)
    bool expectOk;
    DWORD expected;
  } cases[] = {
      {"2047 devices: the counter gives 0x4800, which is free", 2047, 0, true, 0x4800},
      {"2048 devices with 0x4805 free: the next free one after 0x4801", 2048, 0x4805, true, 0x4805},
      {"all 2048 handles taken: none", 2048, 0, false, 0},
  };
  for (const auto& c : cases) {
    RegistryKey::recurseDelete(tablePath);
    if (c.stored == 2047) {
      fill(c.stored, [](int i) { return 0x4801u + static_cast<DWORD>(i); });
    } else if (c.gap) {
      // 0x4800..0x4FFF except the gap, with a duplicate of 0x4801 to make 2048 values.
      fill(c.stored, [&](int i) {
        const DWORD handle = 0x4800u | static_cast<DWORD>(i);
        return handle == c.gap ? 0x4801u : handle;
      });
    } else {
      fill(c.stored, [](int i) { return 0x4800u | static_cast<DWORD>(i); });
    }
    DWORD handle = 1;
    EXPECT_EQ(Dov3DeviceHandles::getInstance()->get(device("0A0000000001", 9100), handle), c.expectOk) << c.name;
    EXPECT_EQ(handle, c.expected) << c.name;
  }
}

}  // namespace
