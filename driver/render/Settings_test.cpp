// The printer's settings and the driver log, read and written as the
// rendering library does.
#include "driver/render/Settings.h"

#include "driver/render/DriverLog.h"
#include "driver/testing/DevmodeFixture.h"
#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace driver {
namespace {

void setDword(const std::string& path, const char* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_.devmode = testing::DefaultDevmode();
    PRINTER_INFO_2A info{};
    info.pPrinterName = const_cast<LPSTR>("Settings Printer");
    info.pPortName = const_cast<LPSTR>("LPT1:");
    info.pDriverName = const_cast<LPSTR>("PNQT Test Driver");
    printer_ = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(printer_, nullptr);
  }
  void TearDown() override { ClosePrinter(printer_); }
  void setFriendlyName(const char* name) {
    SetPrinterDataA(printer_, const_cast<LPSTR>("OriginalFriendlyName"), REG_SZ,
                    reinterpret_cast<LPBYTE>(const_cast<char*>(name)), static_cast<DWORD>(std::strlen(name) + 1));
  }
  std::string settings() { return SettingsKeyPath(printer_, device_); }

  DEVICE device_;
  HANDLE printer_ = nullptr;
};

TEST_F(SettingsTest, APrinterWithoutItsOriginalNameReadsTheKeyOFN1) {
  EXPECT_EQ(settings(), "Software\\DravikInkjet\\IJPrtSettings\\OFN1");
  setFriendlyName("My Printer");
  EXPECT_EQ(settings(), "Software\\DravikInkjet\\IJPrtSettings\\My Printer");
}

TEST_F(SettingsTest, CartridgesHaveDefaultsAndMissingValuesLeaveFieldsAlone) {
  device_.traySelect = 9;
  device_.edgeDetect = 5;
  ReadPrinterSettings(printer_, device_);
  EXPECT_EQ(device_.cartridgeId1, 80u);
  EXPECT_EQ(device_.cartridgeId2, 48u);
  EXPECT_EQ(device_.edgeDetect, 5u) << "no model key: unchanged";
  setDword(settings(), "CartID1", 0x31);
  setDword(settings(), "TraySelect", 2);
  setDword("Software\\DravikInkjet\\PNQT Test Driver", "Edge Detect", 1);
  setDword(settings() + "\\GUI\\PSW", "CompleteToPrint", 1);
  ReadPrinterSettings(printer_, device_);
  EXPECT_EQ(device_.cartridgeId1, 0x31u);
  EXPECT_EQ(device_.traySelect, 2u);
  EXPECT_EQ(device_.edgeDetect, 1u);
  EXPECT_EQ(device_.dwCompleteToPrint, 1u);
}

TEST_F(SettingsTest, AlignmentSlotsFollowTheInstalledCartridges) {
  const char* names[] = {"AlignA", "AlignB", "AlignC", "AlignD", "AlignE", "AlignF", "AlignG", "AlignH", "AlignI",
                         "AlignK", "AlignL", "AlignM", "AlignN", "AlignO", "AlignP", "AlignQ", "AlignR", "AlignS",
                         "BlackSkewAdjustment", "BlackSkewActivatorPattern"};
  std::map<std::string, DWORD> values;
  DWORD next = 100;
  for (const char* name : names) {
    values[name] = next;
    setDword(settings(), name, next++);
  }
  const struct {
    DWORD cart1, cart2;
    const char* slots[13];
  } cases[] = {
      {0, 113, {"AlignG", "AlignH", "AlignS", "AlignD", "AlignP", "AlignF", "AlignI", "AlignN", "AlignO", "AlignQ",
                "AlignR", "BlackSkewAdjustment", "BlackSkewActivatorPattern"}},
      {129, 50, {"AlignK", "AlignL", "AlignC", "AlignD", nullptr, "AlignM", "AlignI", "AlignN", "AlignO", "AlignQ",
                 "AlignR", "BlackSkewAdjustment", "BlackSkewActivatorPattern"}},
      {80, 48, {"AlignA", "AlignB", "AlignC", "AlignD", "AlignE", "AlignF", "AlignI", "AlignN", "AlignO", "AlignQ",
                "AlignR", "BlackSkewAdjustment", "BlackSkewActivatorPattern"}},
  };
  for (const auto& each : cases) {
    setDword(settings(), "CartID1", each.cart1);
    setDword(settings(), "CartID2", each.cart2);
    for (DWORD& slot : device_.alignment) slot = 7;
    ReadAlignment(printer_, device_);
    for (int i = 0; i < 13; ++i)
      EXPECT_EQ(device_.alignment[i], each.slots[i] ? values[each.slots[i]] : 7u)
          << "cartridges " << each.cart1 << "/" << each.cart2 << " slot " << i + 1;
  }
}

TEST_F(SettingsTest, TheColourTableComesFromThePrinterDataOrTheCountry) {
  const std::string folder = DriverFolder();
  const std::string prefix = ModulePrefix() + "CLR";
  ReadColorTable(printer_, device_);
  EXPECT_EQ(device_.colorTablePath, folder + prefix + "1");
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  RegSetValueExA(key, "iCountry", 0, REG_SZ, reinterpret_cast<const BYTE*>("81"), 3);
  RegCloseKey(key);
  ReadColorTable(printer_, device_);
  EXPECT_EQ(device_.colorTablePath, folder + prefix + "3");
  device_.devmode.dmScannerJob = 1;
  ReadColorTable(printer_, device_);
  EXPECT_EQ(device_.colorTablePath, folder + prefix + "4");
  DWORD two = 2;
  SetPrinterDataA(printer_, const_cast<LPSTR>("Color DLL"), REG_DWORD, reinterpret_cast<LPBYTE>(&two), 4);
  ReadColorTable(printer_, device_);
  EXPECT_EQ(device_.colorTablePath, folder + prefix + "2");
  SetPrinterDataA(printer_, const_cast<LPSTR>("Color DLL"), REG_SZ,
                  reinterpret_cast<LPBYTE>(const_cast<char*>("OWNCLR.DLL")), 11);
  ReadColorTable(printer_, device_);
  EXPECT_EQ(device_.colorTablePath, folder + "OWNCLR.DLL");
}

std::string readLog() {
  std::string host;
  if (platform::toHostPath(DriverLogPath(), host) != 0) return "";
  std::ifstream in(host);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DriverLogTest, TheLevelChoosesTheLinesAndTheFileLivesInTheDriverFolder) {
  EXPECT_EQ(DriverLogPath(), "C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\Log\\" + ModulePrefix() + "print.log");
  ReadDriverLogLevel();
  Log(LOG_FAILURE, "not written: level 0");
  EXPECT_EQ(readLog(), "");
  setDword("SOFTWARE\\Corvexa", "DriverLog", 16);
  ReadDriverLogLevel();
  Log(LOG_FAILURE, "a failure");
  Log(LOG_STEP, "a step");
  Log(LOG_ENTRY, "an entry");
  DriverLog(7, LOG_FAILURE, "no tag");
  const std::string log = readLog();
  EXPECT_NE(log.find("a failure\n"), std::string::npos);
  EXPECT_NE(log.find("a step\n"), std::string::npos);
  EXPECT_EQ(log.find("an entry"), std::string::npos);
  EXPECT_EQ(log.find("no tag"), std::string::npos);
  EXPECT_EQ(log.rfind("dr - ", 0), 0u) << log;
}

}  // namespace
}  // namespace driver
