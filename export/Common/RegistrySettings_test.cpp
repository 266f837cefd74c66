#include "export/Common/QmxSettings.h"

#include "export/Common/Exception.h"

#include "export/Common/Localize.h"
#include "export/Common/RegistryKey.h"
#include "export/Common/testing/CommonTesting.h"

#include <gtest/gtest.h>

namespace {

const std::string kRoot = "Software\\NuvelaInkjet\\Qmx\\";

bool keyExists(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Localize::createInstance(common_testing::loadModule("PNQTctst")); }
  void TearDown() override { Localize::destroyInstance(); }
};

TEST(RegistrySettingsTest, KeyPathsOfTheSections) {
  struct Case {
    const char* root;
    const char* section;
    int scope;
    const char* path;
  } cases[] = {
      {"Software\\X", "", 0, "Software\\X\\"},
      {"Software\\X\\", "", 1, "Software\\X\\"},
      {"Software\\X", "mod", 0, "Software\\X\\Local\\mod\\"},
      {"Software\\X", "mod\\", 1, "Software\\X\\Shared\\"},
      {"Software\\X", "mod", 5, "Software\\X\\Shared\\"},
  };
  for (const auto& c : cases) {
    RegistrySettings settings(c.root, c.section);
    EXPECT_EQ(settings.keyPath(c.scope), c.path) << c.root << "|" << c.section << "|" << c.scope;
  }
}

TEST_F(SettingsTest, DefaultsAreWrittenAndMissingValuesAnswerFalse) {
  QmxSettings settings;
  EXPECT_EQ(settings.keyPath(0), kRoot + "Local\\pnqt\\");
  EXPECT_EQ(settings.keyPath(1), kRoot + "Shared\\");
  EXPECT_EQ(settings.keyPath(2), "Software\\CorvexaTemp\\temp");

  DWORD value = 99;
  SetLastError(0);
  EXPECT_FALSE(settings.getLong("Settings\\", "NpaTimeout", value, 0));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(value, 99u);
  EXPECT_TRUE(settings.getLongOrDefault("Settings\\", "NpaTimeout", value, 30, 0));
  EXPECT_EQ(value, 30u);
  {
    RegistryKey key(kRoot + "Local\\pnqt\\Settings", false);
    DWORD stored = 0;
    EXPECT_TRUE(key.getValue("NpaTimeout", stored));
    EXPECT_EQ(stored, 30u);
  }
  EXPECT_TRUE(settings.getLongOrDefault("Settings\\", "NpaTimeout", value, 45, 0));
  EXPECT_EQ(value, 30u);
  EXPECT_TRUE(settings.getLong("Settings\\", "NpaTimeout", value, 0));

  std::string text;
  EXPECT_FALSE(settings.getString("Dov3\\Settings\\", "Search", text, 1));
  EXPECT_TRUE(settings.getStringOrDefault("Dov3\\Settings\\", "Search", text, "all", 1));
  EXPECT_EQ(text, "all");
  EXPECT_TRUE(settings.setString("Dov3\\Settings\\", "Search", "one", 1));
  EXPECT_TRUE(settings.getString("Dov3\\Settings\\", "Search", text, 1));
  EXPECT_EQ(text, "one");
  EXPECT_TRUE(settings.setLong("Settings\\", "EscTimeout", 5, 0));

  Data bytes(std::string("old"));
  EXPECT_TRUE(settings.getBinaryOrDefault("Settings\\", "Blob", bytes, Data(std::string("AB")), 0));
  EXPECT_TRUE(bytes == Data(std::string("oldAB")));  // appended, not replaced
  EXPECT_TRUE(settings.setBinary("Settings\\", "Blob", Data(std::string("xyz")), 0));
  EXPECT_TRUE(settings.getBinary("Settings\\", "Blob", bytes, 0));
  EXPECT_EQ(bytes.size(), 3);
  EXPECT_TRUE(bytes == Data(std::string("xyz")));
  EXPECT_FALSE(settings.getBinary("Settings\\", "NoBlob", bytes, 0));
  EXPECT_EQ(bytes.size(), 0);
}

TEST_F(SettingsTest, ReadersNeverThrow) {
  QmxSettings settings;
  // A string read as a number: false, the type error's code as last error.
  ASSERT_TRUE(settings.setString("Settings\\", "Mixed", "a long text value", 0));
  DWORD value = 0;
  SetLastError(0);
  EXPECT_FALSE(settings.getLong("Settings\\", "Mixed", value, 0));
  EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
  EXPECT_FALSE(settings.getLongOrDefault("Settings\\", "Mixed", value, 1, 0));
  Data bytes;
  EXPECT_NO_THROW(settings.getBinary("Settings\\", "Mixed", bytes, 0));
  SetLastError(0);
  EXPECT_FALSE(settings.getLong("NoSuchKey\\", "x", value, 0));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  std::string text = "kept";
  SetLastError(0);
  EXPECT_FALSE(settings.getString("NoSuchKey\\", "x", text, 1));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(text, "kept");
  SetLastError(0);
  EXPECT_FALSE(settings.getBinary("NoSuchKey\\", "x", bytes, 0));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  std::list<std::string> names;
  EXPECT_FALSE(settings.getValueNames("", names, 0));
  EXPECT_FALSE(settings.getValueNames("NoSuchKey\\", names, 0));
  EXPECT_EQ(settings.deleteValue("NoSuchKey\\", "x", 0), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(settings.deleteValue("Settings\\", "Absent", 0), ERROR_SUCCESS);
  EXPECT_EQ(settings.deleteValue("Settings\\", "Mixed", 0), ERROR_SUCCESS);
  EXPECT_THROW(settings.deleteKey("NoSuchKey\\", 0), Exception);
  EXPECT_TRUE(settings.setLong("Gone\\Deep\\", "v", 1, 0));
  EXPECT_TRUE(settings.deleteKey("Gone\\", 0));
  EXPECT_FALSE(keyExists(kRoot + "Local\\pnqt\\Gone"));
}

TEST_F(SettingsTest, NetworkTransportPrefersDov3) {
  struct Case {
    std::vector<const char*> registered;
    DWORD result;
    const char* name;
  } cases[] = {
      {{"DAZ1", "DOV3"}, 0, "DOV3"},
      {{"DOV3", "DAZ1"}, 0, "DOV3"},
      {{"DAZ1"}, 0, "DAZ1"},
      {{"OTHER"}, ERROR_NOT_FOUND, ""},
      {{}, ERROR_NOT_FOUND, ""},
  };
  for (const auto& c : cases) {
    RegistryKey::recurseDeleteKey(kRoot + "Local\\pnqt\\Transports");
    QmxSettings settings;
    for (const char* transport : c.registered) settings.setString("Transports\\Network", transport, "x", 0);
    std::string name = "stale";
    EXPECT_EQ(settings.getNetworkTransport(name), c.result);
    EXPECT_EQ(name, c.name);
  }
}

TEST_F(SettingsTest, SupportedDevicesByPrefix) {
  QmxSettings settings;
  std::list<std::string> ids;
  EXPECT_EQ(settings.getSupportedDevices(ids, "usb"), ERROR_NOT_FOUND);
  EXPECT_TRUE(ids.empty());
  settings.setLong("Runtime\\SupportedDevices\\", "USB0A0B", 1, 0);
  settings.setLong("Runtime\\SupportedDevices\\", "usb1234", 0, 0);
  settings.setLong("Runtime\\SupportedDevices\\", "net0C0D", 1, 0);
  settings.setString("Runtime\\SupportedDevices\\", "usbText", "1", 0);
  EXPECT_EQ(settings.getSupportedDevices(ids, "usb"), ERROR_SUCCESS);
  EXPECT_EQ(ids, (std::list<std::string>{"0A0B"}));
}

TEST_F(SettingsTest, InstallExistsAndLaserBrand) {
  {
    QmxSettings settings;
    EXPECT_FALSE(settings.exists());
    EXPECT_EQ(settings.install(), ERROR_SUCCESS);
    EXPECT_TRUE(settings.exists());
    EXPECT_FALSE(settings.isLaserBrand());
  }
  QmxSettings again;
  EXPECT_TRUE(again.exists());
}

TEST_F(SettingsTest, UninstallKeepsOtherModulesAndHonoursDeleteStore) {
  // Another module of the product and the shared IP settings.
  RegistryKey(kRoot + "Local\\othr\\Settings", true);
  RegistryKey(kRoot + "Shared\\Ip1\\Settings", true);
  RegistryKey(kRoot + "Shared\\PrinterStore", true);
  {
    QmxSettings settings;
    settings.install();
    settings.setLong("Settings\\", "DeleteStoreOnUninstall", 0, 0);
    EXPECT_FALSE(settings.uninstall());  // the other module is left
    EXPECT_FALSE(settings.exists());
  }
  EXPECT_FALSE(keyExists(kRoot + "Local\\pnqt"));
  EXPECT_TRUE(keyExists(kRoot + "Shared\\Ip1\\Settings"));
  // The last module, with "DeleteStoreOnUninstall" 0: the product key stays,
  // the shared IP settings go.
  RegistryKey::recurseDeleteKey(kRoot + "Local\\othr");
  {
    QmxSettings settings;
    settings.install();
    settings.setLong("Settings\\", "DeleteStoreOnUninstall", 0, 0);
    EXPECT_TRUE(settings.uninstall());
  }
  EXPECT_TRUE(keyExists("Software\\NuvelaInkjet"));
  EXPECT_FALSE(keyExists(kRoot + "Shared\\Ip1\\Settings"));
  EXPECT_TRUE(keyExists(kRoot + "Shared\\PrinterStore"));
  // Without the value the whole product key goes.
  {
    QmxSettings settings;
    settings.install();
    EXPECT_TRUE(settings.uninstall());
  }
  EXPECT_FALSE(keyExists("Software\\NuvelaInkjet"));
}

// Without the value the communication system's key goes; the maker's key
// above it stays while another product keeps a key or a value in it.
TEST_F(SettingsTest, UninstallOfTheLastModuleKeepsTheMakersOtherProducts) {
  const std::string kOther = "Software\\NuvelaInkjet\\IJPrtSettings\\Nuvela K300";
  for (const bool otherKey : {true, false}) {
    SCOPED_TRACE(otherKey ? "a key of another product" : "a value of another product");
    {
      RegistryKey maker("Software\\NuvelaInkjet", true);
      if (otherKey) RegistryKey(kOther, true).setValue("Quality", DWORD{1});
      else maker.setValue("OtherProduct", std::string("installed"));
    }
    RegistryKey(kRoot + "Shared\\PrinterStore", true);
    {
      QmxSettings settings;
      settings.install();
      EXPECT_TRUE(settings.uninstall());
    }
    EXPECT_FALSE(keyExists("Software\\NuvelaInkjet\\Qmx"));
    ASSERT_TRUE(keyExists("Software\\NuvelaInkjet"));
    if (otherKey) {
      RegistryKey other(kOther, false);
      DWORD quality = 0;
      EXPECT_TRUE(other.getValue("Quality", quality));
      EXPECT_EQ(quality, 1u);
    }
    RegistryKey::recurseDeleteKey("Software\\NuvelaInkjet");
  }
}

TEST(RegistrySettingsTest, UninstallOfAPlainStore) {
  RegistryKey("Software\\Plain\\Local\\a\\x", true);
  RegistryKey("Software\\Plain\\Local\\b", true);
  RegistrySettings a("Software\\Plain", "a");
  EXPECT_FALSE(a.uninstall());
  EXPECT_TRUE(keyExists("Software\\Plain\\Local\\b"));
  RegistrySettings b("Software\\Plain", "b");
  EXPECT_TRUE(b.uninstall());
  EXPECT_FALSE(keyExists("Software\\Plain"));
  RegistryKey("Software\\Whole\\Sub", true);
  RegistrySettings whole("Software\\Whole", "");
  EXPECT_TRUE(whole.uninstall());
  EXPECT_FALSE(keyExists("Software\\Whole"));
}

TEST(RegistrySettingsTest, SecretValues) {
  for (const char* name : {"UserName", "Password", "password", "USERNAME"}) EXPECT_TRUE(RegistrySettings::isSecretValue(name));
  for (const char* name : {"ServerCLSID", "User", ""}) EXPECT_FALSE(RegistrySettings::isSecretValue(name));
}

}  // namespace
