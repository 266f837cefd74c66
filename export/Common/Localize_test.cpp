#include "export/Common/Localize.h"

#include "export/Common/Exception.h"
#include "export/Common/RegistryKey.h"
#include "export/Common/RegistryPaths.h"
#include "export/Common/Win32Exception.h"
#include "export/Common/testing/CommonTesting.h"

#include <gtest/gtest.h>

namespace {

struct Edition {
  const char* module;  // null: the test program itself
  const char* prefix;
  const char* productKey;
  int matched;
  int laser;
};

const Edition kEditions[] = {
    {"PNQTctst", "pnqt", "Software\\NuvelaInkjet", 1, 0},
    {"GNctst", "gnct", "Software\\QmxLaser", 1, 1},
    {nullptr, "expo", "Software\\Corvexa Tools", 0, 0},
};

HINSTANCE moduleOf(const Edition& edition) {
  return edition.module ? common_testing::loadModule(edition.module) : nullptr;
}

TEST(RegistryPathsTest, PathsFollowTheModuleFileName) {
  for (const Edition& e : kEditions) {
    HINSTANCE module = moduleOf(e);
    if (e.module) {
      ASSERT_NE(module, nullptr) << e.module;
    }
    char out[MAX_PATH] = {};
    EXPECT_EQ(getModulePrefix(module, out), 1);
    EXPECT_STREQ(out, e.prefix);
    EXPECT_EQ(getProductRegistryKey(module, out), e.matched);
    EXPECT_STREQ(out, e.productKey);
    EXPECT_EQ(getQmxRoot(module, out), 1);
    EXPECT_EQ(std::string(out), std::string(e.productKey) + "\\Qmx\\");
    EXPECT_EQ(getRegistryPath(module, 0, out), 1);
    EXPECT_EQ(std::string(out), std::string(e.productKey) + "\\Qmx\\Local\\" + e.prefix + "\\");
    EXPECT_EQ(getRegistryPath(module, 1, out), 1);
    EXPECT_EQ(std::string(out), std::string(e.productKey) + "\\Qmx\\Shared\\");
    EXPECT_EQ(getRegistryPath(module, 7, out), 1);
    EXPECT_STREQ(out, "Software\\CorvexaTemp\\temp");
    EXPECT_EQ(isLaserBrand(module), e.laser) << e.prefix;
  }
}

TEST(RegistryPathsTest, NullArgumentsAreRefused) {
  EXPECT_EQ(getModulePrefix(nullptr, nullptr), 0);
  EXPECT_EQ(getProductRegistryKey(nullptr, nullptr), 0);
  EXPECT_EQ(getQmxRoot(nullptr, nullptr), 0);
  EXPECT_EQ(getRegistryPath(nullptr, 0, nullptr), 0);
  char buffer[8];
  EXPECT_EQ(getRuntimeValue(nullptr, "pnqt", nullptr, buffer, 8), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(getRuntimeValue(nullptr, nullptr, "x", buffer, 8), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(getRuntimeValue(nullptr, "pnqt", "x", nullptr, 8), ERROR_INVALID_PARAMETER);
  // An unknown module handle has no file name.
  char out[MAX_PATH] = "unchanged";
  HINSTANCE bogus = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x10));
  EXPECT_EQ(getModulePrefix(bogus, out), 0);
  EXPECT_EQ(getProductRegistryKey(bogus, out), 0);
  EXPECT_STREQ(out, "unchanged");
  EXPECT_EQ(getQmxRoot(bogus, out), 1);
  EXPECT_STREQ(out, "Software\\Corvexa Tools\\Qmx\\");
  EXPECT_EQ(isLaserBrand(bogus), 0);
}

TEST(RegistryPathsTest, RuntimeValuesOfAModule) {
  HINSTANCE module = common_testing::loadModule("PNQTctst");
  RegistryKey runtime("Software\\NuvelaInkjet\\Qmx\\Local\\pnqt\\Runtime", true);
  runtime.setValue("DefaultModelId", DWORD{0x0C5D2F71});
  runtime.setValue("Password", std::string("secret"));
  DWORD id = 0;
  EXPECT_EQ(getRuntimeLong(module, "pnqt", "DefaultModelId", &id), ERROR_SUCCESS);
  EXPECT_EQ(id, 0x0C5D2F71u);
  char text[32] = {};
  EXPECT_EQ(GetLocalizedString(module, "pnqt", "Password", text, sizeof(text)), ERROR_SUCCESS);
  EXPECT_STREQ(text, "secret");
  EXPECT_EQ(getRuntimeValue(module, "pnqt", "Missing", text, sizeof(text)), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(getRuntimeValue(module, "nope", "DefaultModelId", text, sizeof(text)), ERROR_FILE_NOT_FOUND);
  // A short buffer gets the registry's own answer.
  EXPECT_EQ(getRuntimeValue(module, "pnqt", "Password", text, 2), ERROR_MORE_DATA);
}

TEST(LocalizeTest, GetInstanceBeforeCreateThrowsAPlainText) {
  try {
    try {
      Localize::getInstance();
      FAIL() << "no exception";
    } catch (const Exception&) {
      FAIL() << "caught as Exception";
    }
  } catch (const char* text) {
    EXPECT_STREQ(text, "You must call Localize::createInstance() before calling getInstance()");
  }
}

TEST(LocalizeTest, KnowsItsEditionOnceCreated) {
  HINSTANCE module = common_testing::loadModule("PNQTctst");
  Localize::createInstance(module);
  Localize::createInstance(nullptr);  // later calls keep the first object
  Localize* localize = Localize::getInstance();
  EXPECT_EQ(localize->getLocalId(), "pnqt");
  EXPECT_EQ(localize->getModuleFileName().substr(localize->getModuleFileName().rfind('\\') + 1), "PNQTctst.so");
  EXPECT_EQ(localize->getQmxRoot(), "Software\\NuvelaInkjet\\Qmx\\");
  EXPECT_EQ(localize->getProductKeyPath(), "Software\\NuvelaInkjet");
  EXPECT_EQ(localize->getRegistryPath(0), "Software\\NuvelaInkjet\\Qmx\\Local\\pnqt\\");
  EXPECT_EQ(localize->getRegistryRoot(1), "Software\\NuvelaInkjet\\Qmx\\Shared\\");
  EXPECT_EQ(localize->getRegistryPath(7), "Software\\CorvexaTemp\\temp");

  EXPECT_EQ(localize->getDefaultModelId(), 0u);
  EXPECT_FALSE(localize->hasDefaultModelName());
  try {
    localize->getDefaultPrinterModelId();
    FAIL() << "read a missing model name";
  } catch (const Win32Exception& e) {
    EXPECT_EQ(e.getMessage(), "Localize::getDefaultPrinterModelId(): GetLocalizedLong() failed");
    EXPECT_EQ(e.getCode(), ERROR_FILE_NOT_FOUND);
  }
  {
    RegistryKey runtime("Software\\NuvelaInkjet\\Qmx\\Local\\pnqt\\Runtime", true);
    runtime.setValue("DefaultModelId", DWORD{0x0C5D2F71});
    runtime.setValue("DefaultModelName", std::string("Model_2100"));
    runtime.setValue("ServerCLSID", std::string("{clsid}"));
  }
  EXPECT_EQ(localize->getDefaultModelId(), 0x0C5D2F71u);
  {
    RegistryKey runtime("Software\\NuvelaInkjet\\Qmx\\Local\\pnqt\\Runtime", true);
    runtime.setValue("DefaultModelId", DWORD{7});
  }
  EXPECT_EQ(localize->getDefaultModelId(), 0x0C5D2F71u);  // cached once read
  EXPECT_TRUE(localize->hasDefaultModelName());
  EXPECT_EQ(localize->getDefaultPrinterModelId(), "Model_2100");
  EXPECT_EQ(localize->getServerCLSID(), "{clsid}");
  EXPECT_THROW(localize->getServerIID(), Win32Exception);

  Localize::destroyInstance();
  EXPECT_THROW(Localize::getInstance(), const char*);
  Localize::createInstance(nullptr);
  EXPECT_EQ(Localize::getInstance()->getLocalId(), "expo");
  EXPECT_EQ(Localize::getInstance()->getRegistryPath(0), "Software\\Corvexa Tools\\Qmx\\Local\\expo\\");
  EXPECT_EQ(Localize::getInstance()->getProductKeyPath(), "Software\\Corvexa Tools");
  Localize::destroyInstance();
}

}  // namespace
