#include "export/Common/RegistryKey.h"

#include "export/Common/OsVersion.h"
#include "export/Common/Win32Exception.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace {

bool keyExists(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

TEST(RegistryKeyTest, OpenMissingThrowsAndCreateMakesParents) {
  try {
    RegistryKey key("Software\\Missing\\Deep", false);
    FAIL() << "opened a missing key";
  } catch (const Win32Exception& e) {
    EXPECT_EQ(e.getMessage(), "RegistryKey::openKey()");
    EXPECT_EQ(e.getCode(), ERROR_FILE_NOT_FOUND);
  }
  RegistryKey created("Software\\Made\\Deep\\Er\\", true);
  EXPECT_NE(created.getHandle(), nullptr);
  EXPECT_TRUE(keyExists("Software\\Made\\Deep\\Er"));
}

// A missing key is an answer, any other failure still the caller's error.
TEST(RegistryKeyTest, OpenExistingAnswersAMissingKeyAndThrowsOtherFailures) {
  RegistryKey missing;
  EXPECT_FALSE(missing.openExisting("Software\\Missing\\Deep"));
  EXPECT_EQ(missing.getHandle(), nullptr);
  { RegistryKey made("Software\\There\\", true); }
  RegistryKey there;
  ASSERT_TRUE(there.openExisting("Software\\There\\"));
  there.setValue("v", DWORD{7});
  DWORD value = 0;
  EXPECT_TRUE(there.getValue("v", value));
  EXPECT_EQ(value, 7u);
  platform::failRegistryCalls(HKEY_LOCAL_MACHINE, "Software\\There", 1, ERROR_ACCESS_DENIED);
  try {
    RegistryKey refused;
    refused.openExisting("Software\\There");
    FAIL() << "a refused open was taken for a missing key";
  } catch (const Win32Exception& e) {
    EXPECT_EQ(e.getMessage(), "RegistryKey::openKey()");
    EXPECT_EQ(e.getCode(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  platform::clearRegistryFaults();
}

TEST(RegistryKeyTest, CreatesLevelByLevelOnThe9xLine) {
  platform::setRootSetting("os", "98");
  OsVersion::reload();
  {
    RegistryKey created("Software\\Nine\\X\\Key", true);
    created.setValue("v", DWORD{1});
  }
  EXPECT_TRUE(keyExists("Software\\Nine\\X\\Key"));
  platform::setRootSetting("os", "xp");
  OsVersion::reload();
}

TEST(RegistryKeyTest, TypedValues) {
  RegistryKey key("Software\\Values", true);
  key.setValue("dword", DWORD{0xDEADBEEF});
  key.setValue("text", std::string("hello"));
  key.setValue("short", std::string("ab"));
  key.setValue("binary", std::vector<unsigned char>{1, 2, 3});
  key.setValue("emptyBinary", std::vector<unsigned char>{});
  DWORD number = 0;
  EXPECT_TRUE(key.getValue("dword", number));
  EXPECT_EQ(number, 0xDEADBEEFu);
  EXPECT_FALSE(key.getValue("missing", number));
  std::string text;
  EXPECT_TRUE(key.getValue("text", text));
  EXPECT_EQ(text, "hello");
  EXPECT_FALSE(key.getValue("missing", text));
  std::vector<unsigned char> bytes{9};
  EXPECT_TRUE(key.getValue("binary", bytes));
  EXPECT_EQ(bytes, (std::vector<unsigned char>{1, 2, 3}));
  EXPECT_TRUE(key.getValue("emptyBinary", bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(key.getValue("missing", bytes));
  DWORD type = 0;
  EXPECT_TRUE(key.getValueType("text", type));
  EXPECT_EQ(type, REG_SZ);
  EXPECT_FALSE(key.getValueType("missing", type));
}

TEST(RegistryKeyTest, WrongTypesThrowWithTheQueryResult) {
  RegistryKey key("Software\\Types", true);
  key.setValue("long", std::string("longer than four"));
  key.setValue("short", std::string("ab"));
  key.setValue("number", DWORD{5});
  struct Case {
    const char* name;
    int code;
  } cases[] = {{"long", 234}, {"short", 0}};
  for (const auto& c : cases) {
    DWORD value = 0;
    try {
      key.getValue(c.name, value);
      FAIL() << c.name;
    } catch (const Win32Exception& e) {
      EXPECT_EQ(e.getMessage(), std::string("RegistryKey::getValue(ulong)") + c.name + " : incorrect value type");
      EXPECT_EQ(e.getCode(), c.code) << c.name;
    }
  }
  std::string text;
  EXPECT_THROW(key.getValue("number", text), Win32Exception);
  std::vector<unsigned char> bytes;
  EXPECT_THROW(key.getValue("number", bytes), Win32Exception);
}

TEST(RegistryKeyTest, ListsAndDeletes) {
  RegistryKey key("Software\\Lists", true);
  for (const char* child : {"b", "A", "c"}) RegistryKey("Software\\Lists\\" + std::string(child), true);
  std::list<std::string> children;
  key.getChildrenNames(children, 2);
  EXPECT_EQ(children, (std::list<std::string>{"A", "b"}));
  children.clear();
  key.getChildrenNames(children, 100);
  EXPECT_EQ(children.size(), 3u);
  key.setValue("second", DWORD{2});
  key.setValue("first", DWORD{1});
  std::list<std::string> values;
  key.getValueNames(values);
  EXPECT_EQ(values, (std::list<std::string>{"second", "first"}));
  key.deleteValue("second");
  EXPECT_NO_THROW(key.deleteValue("second"));
  values.clear();
  key.getValueNames(values);
  EXPECT_EQ(values, (std::list<std::string>{"first"}));
  EXPECT_NO_THROW(key.flush());
}

TEST(RegistryKeyTest, RecurseDelete) {
  EXPECT_EQ(RegistryKey::recurseDeleteKey("Software\\Nothing"), 2);
  RegistryKey("Software\\Tree\\A\\B", true);
  RegistryKey("Software\\Tree\\SOFTWARE\\Inner", true);
  RegistryKey("Software\\Tree\\Z", true);
  // A key named SOFTWARE is emptied but kept; the walk ends anyway and the
  // parent, which still holds it, cannot be deleted.
  EXPECT_THROW(RegistryKey::recurseDeleteKey("Software\\Tree"), Win32Exception);
  EXPECT_FALSE(keyExists("Software\\Tree\\A"));
  EXPECT_FALSE(keyExists("Software\\Tree\\Z"));
  EXPECT_TRUE(keyExists("Software\\Tree\\SOFTWARE"));
  EXPECT_FALSE(keyExists("Software\\Tree\\SOFTWARE\\Inner"));
}

TEST(RegistryKeyTest, RecurseDeleteKeepsSoftwareItself) {
  RegistryKey("Software\\Other\\Leaf", true);
  EXPECT_EQ(RegistryKey::recurseDeleteKey("software"), 0);
  EXPECT_TRUE(keyExists("Software"));
  EXPECT_FALSE(keyExists("Software\\Other"));
  EXPECT_TRUE(RegistryKey::recurseDelete("Software\\Nothing"));
}

TEST(RegistryKeyTest, SetHandleWrapsAnOpenKey) {
  HKEY raw = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Wrapped", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &raw,
                            nullptr),
            ERROR_SUCCESS);
  RegistryKey key;
  key.setHandle(raw);
  key.setValue("v", DWORD{3});
  DWORD value = 0;
  EXPECT_TRUE(key.getValue("v", value));
  EXPECT_EQ(value, 3u);
}

}  // namespace
