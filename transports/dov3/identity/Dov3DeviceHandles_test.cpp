#include "transports/dov3/identity/Dov3DeviceHandles.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

#include "export/Common/Localize.h"
#include "export/Common/RegistryKey.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"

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

  std::size_t tableSize() {
    RegistryKey table(tablePath, true);
    std::list<std::string> names;
    table.getValueNames(names);
    return names.size();
  }

  std::string tablePath;
};

// How handles are made, kept and shared is the table's (DeviceHandleTable_test);
// here the DOV3 range and the device's name in it.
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

}  // namespace
