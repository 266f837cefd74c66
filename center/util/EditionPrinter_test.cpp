// This edition's printer among the spooler's printers, and the usage data
// recorded for the attached printer's serial number.
#include "center/testing/CenterTesting.h"
#include "center/util/UtilFunc.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/spooler/spooler.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using center::testing::addPrinter;
using center::testing::kProductName;

// The demo's printer, whose driver is not named as the edition's product.
constexpr const char* kDemoPrinter = "PNQT Model 1";

class EditionPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(center::testing::installConfigLibrary());
    ASSERT_TRUE(addPrinter(kDemoPrinter, kDemoPrinter));
  }
};

TEST_F(EditionPrinterTest, ThePrintersOfTheEditionsDriverAreCountedAndTheLastNamed) {
  char name[MAX_PATH] = "none";
  EXPECT_EQ(CUtilFunc::GetPrinterFriendlyName(name), 0);
  EXPECT_STREQ(name, "none");
  ASSERT_TRUE(addPrinter("Office B", kProductName));
  ASSERT_TRUE(addPrinter("Office A", kProductName));
  EXPECT_EQ(CUtilFunc::GetPrinterFriendlyName(name), 2);
  EXPECT_STREQ(name, "Office B") << "the later in the spooler's order";
  EXPECT_EQ(CUtilFunc::GetPrinterFriendlyName(nullptr), 0);
  char office[] = "Office A";
  char lower[] = "office a";
  char demo[] = "PNQT Model 1";
  EXPECT_EQ(CUtilFunc::IsCurrentPrinter(office), 1);
  EXPECT_EQ(CUtilFunc::IsCurrentPrinter(lower), 0);
  EXPECT_EQ(CUtilFunc::IsCurrentPrinter(demo), 0);
  // A driver named without the case of the product is another driver.
  ASSERT_TRUE(addPrinter("Office C", "dv sablequist r7430"));
  EXPECT_EQ(CUtilFunc::GetPrinterFriendlyName(name), 2);
}

TEST_F(EditionPrinterTest, TheTestPrinterOfTheCenterKeyWins) {
  ASSERT_TRUE(addPrinter("Office A", kProductName));
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  const char test[] = "Bench Printer";
  registry.Write("TestPrinterToUse", reinterpret_cast<const BYTE*>(test), sizeof test, REG_SZ);
  char name[MAX_PATH] = {};
  EXPECT_EQ(CUtilFunc::GetPrinterFriendlyName(name), 1);
  EXPECT_STREQ(name, "Bench Printer");
}

TEST_F(EditionPrinterTest, TheDefaultPrinterCountsOnlyWhenItIsTheEditions) {
  ASSERT_TRUE(addPrinter("Office A", kProductName));
  for (const char* os : {"xp", "98"}) {
    platform::setRootSetting("os", os);
    char name[MAX_PATH] = "none";
    EXPECT_EQ(CUtilFunc::GetDefaultPrinterName(name), 0) << os << ": no default printer";
    ASSERT_TRUE(SetDefaultPrinterA(kDemoPrinter));
    EXPECT_EQ(CUtilFunc::GetDefaultPrinterName(name), 0) << os << ": another driver's";
    EXPECT_STREQ(name, "none");
    ASSERT_TRUE(SetDefaultPrinterA("Office A"));
    EXPECT_EQ(CUtilFunc::GetDefaultPrinterName(name), 1) << os;
    EXPECT_STREQ(name, "Office A");
    EXPECT_EQ(CUtilFunc::GetDefaultPrinterName(nullptr), 0);
    SetDefaultPrinterA(kDemoPrinter);
  }
}

TEST(EditionPrinterWithoutConfigTest, WithoutTheEditionsProductNameNoPrinterIsItsPrinter) {
  ASSERT_TRUE(addPrinter("Office A", kProductName));
  ASSERT_TRUE(SetDefaultPrinterA("Office A"));
  char name[MAX_PATH] = "none";
  char office[] = "Office A";
  EXPECT_EQ(CUtilFunc::GetPrinterFriendlyName(name), 0);
  EXPECT_EQ(CUtilFunc::GetDefaultPrinterName(name), 0);
  EXPECT_EQ(CUtilFunc::IsCurrentPrinter(office), 0);
  EXPECT_STREQ(name, "none");
}

std::vector<ui::testing::Option> usageOptions(DWORD supported) {
  using ui::testing::number;
  using ui::testing::text;
  return {number("IDO_DATA_REC_SUPPORTED", supported), text("IDO_FARROWGATE_DLL", "pnqtfgpt.dll"),
          text("IDO_DATA_RECORDER_DLL", "pnqtfgrc.dll"), text("IDO_DATARETRIEVER_FILENAME", "pnqtfgrt.dll")};
}

TEST(UsageDataTest, AnItemIsRecordedForTheAttachedPrintersSerialNumber) {
  ASSERT_TRUE(center::testing::installSerialNumberLibrary());
  platform::setRootSetting(center::testing::kSerialSetting, "SN5550100");
  ui::testing::OptionLibrary options("pnqtjswr.dll", usageOptions(1));
  CUtilFunc::LogCATSData(0x6031);
  const std::string usage = platform::testing::readText("C:\\usage.log");
  EXPECT_NE(usage.find("serial SN5550100\nnumber 24625 1 1\n"), std::string::npos) << usage;
  EXPECT_NE(usage.find("commit"), std::string::npos) << usage;
}

TEST(UsageDataTest, AnItemThatCannotBeRecordedIsLogged) {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  const DWORD file = 1;
  RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&file), sizeof file);
  RegCloseKey(key);
  ui::testing::OptionLibrary options("pnqtjswr.dll", usageOptions(0));
  CUtilFunc::LogCATSData(0x6031);
  EXPECT_NE(platform::testing::readText("C:\\pnqtgui.log").find("CUtilFunc::LogCATSData - DIZO data logging failed"),
            std::string::npos);
}

}  // namespace
