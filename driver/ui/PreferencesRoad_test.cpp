// The printing preferences as the system reaches them: an application asks
// the spooler for the document sheet, the interface library loads the real
// preferences library pnqtprp from the driver folder and runs PPStart on
// the job's settings, and the driver's devmode takes what the preferences'
// settings manager wrote. Most tests answer the sheet through the sheet
// runner of the tests' build of the library (pnqtprpt, put in the driver
// folder under the shipped name); one drives the real window.
#include "driver/common/DriverDevmode.h"
#include "driver/testing/DriverPrinter.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/spooler/driverui.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPSavedSettings.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/core/PrefsStart.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <thread>

namespace driver::ui {
namespace {

constexpr const char* kPrinter = "Road Printer";

using PPSetSheetRunnerFunction = void (*)(PPSheetRunner, void*);

// What the test's sheet did: it changes settings as a person would through
// the manager, and keeps what the manager would write.
struct Sheet {
  int answer = 1;
  int runs = 0;
  LONG copies = 3;
  LONG orientation = 2;
  // A custom size set as the custom-size dialog sets it: floats of 1/300
  // inch in the paper group.
  float customWidth = 0;
  float customLength = 0;
  TZDEVMODE written{};
  DWORD cartridge1 = 0;
  DWORD cartridge2 = 0;
  LONG portType = 0;
  LONG autoMedia = 0;
  std::string serial;
  static int run(PPDevModeManager* manager, void* context) {
    auto* sheet = static_cast<Sheet*>(context);
    ++sheet->runs;
    manager->Quality().SetSlot(6, sheet->copies);
    manager->Quality().SetSlot(1, sheet->orientation);
    manager->Layout().SetJFOption(1);
    manager->Layout().SetDefaultSource(4);
    if (sheet->customWidth > 0) {
      manager->Paper().SetPaperSize(DMPAPER_CUSTOM);
      manager->Paper().SetPosterColumns(std::bit_cast<LONG>(sheet->customLength));
      manager->Paper().SetJFOption(std::bit_cast<LONG>(sheet->customWidth));
      manager->Paper().SetCustomPaperUnits(2);
    }
    manager->CheckConflicts();
    sheet->cartridge1 = manager->GetFirstCartridge();
    sheet->cartridge2 = manager->GetSecondCartridge();
    sheet->portType = manager->GetPortType();
    sheet->autoMedia = manager->GetAutoMediaState();
    sheet->serial = manager->GetSerialNumber();
    manager->CopyToDevMode(&sheet->written);
    return sheet->answer;
  }
};

// A printer whose interface library lies in the driver folder with the real
// preferences library and its companions beside it.
class PreferencesRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver::testing::InstallDriverPrinter(kPrinter, "LPT1:"));
    const std::string program = driver::testing::ProgramFolder();
    const std::string folder = driver::testing::DriverFolder3();
    for (const char* file : {"PNQTUI5C.so", "PNQTSTRN.so", "PNQTPCFG.so", "pnqtprpr.so", "pnqtprpb.so"})
      ASSERT_TRUE(CopyFileA((program + file).c_str(), (folder + file).c_str(), FALSE)) << file;
    ASSERT_TRUE(CopyFileA((program + "pnqtprpt.so").c_str(), (folder + "pnqtprp.so").c_str(), FALSE));
    const std::string driverPath = program + "PNQTDR5C.dll";
    DRIVER_INFO_3A info{};
    info.cVersion = 3;
    info.pName = const_cast<LPSTR>(driver::testing::kDriverName);
    info.pDriverPath = const_cast<LPSTR>(driverPath.c_str());
    info.pConfigFile = const_cast<LPSTR>("PNQTUI5C.dll");
    ASSERT_TRUE(AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
    // The library the interface library will load, here first so that the
    // test can answer its sheet.
    preferences = LoadLibraryA((folder + "pnqtprp.dll").c_str());
    ASSERT_NE(preferences, nullptr) << GetLastError();
    setRunner = reinterpret_cast<PPSetSheetRunnerFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(preferences, "PPSetSheetRunner")));
    ASSERT_NE(setRunner, nullptr);
    setRunner(&Sheet::run, &sheet);
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>(kPrinter), &printer, nullptr));
  }
  void TearDown() override {
    if (printer) ClosePrinter(printer);
    if (setRunner) setRunner(nullptr, nullptr);
    if (preferences) FreeLibrary(preferences);
    platform::spooler::stopSpooler(60000);
  }

  // The document sheet through the spooler, as an application asks it.
  LONG documentSheet(DriverDevmode& output) {
    return DocumentPropertiesW(nullptr, printer, nullptr, &output, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER);
  }

  HANDLE printer = nullptr;
  HMODULE preferences = nullptr;
  PPSetSheetRunnerFunction setRunner = nullptr;
  Sheet sheet;
};

TEST_F(PreferencesRoadTest, TheDevmodeAfterAnAcceptedRunHoldsWhatTheSettingsManagerWrote) {
  DriverDevmode output{};
  EXPECT_EQ(documentSheet(output), IDOK);
  EXPECT_EQ(sheet.runs, 1);
  ASSERT_TRUE(IsValidDriverDevmode(output));
  EXPECT_EQ(output.pub.dmCopies, 3);
  EXPECT_EQ(output.pub.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(output.tz.dmReturnState, 1);
  EXPECT_EQ(output.tz.dmJFOption, 1);
  EXPECT_EQ(output.tz.dmNupPages, 4);
  // The preferences' defaults reached the driver's first record.
  EXPECT_EQ(output.tz.dmMediaType1, 257);
  EXPECT_EQ(output.tz.dmHalftoning, 5);
  // Field by field, the record is the manager's (the return state is set
  // after the sheet).
  TZDEVMODE expected = sheet.written;
  expected.dmReturnState = 1;
  EXPECT_EQ(std::memcmp(&output.tz.dmReturnState, &expected.dmReturnState, sizeof expected - 256), 0);
  EXPECT_STREQ(output.tz.dmPrinterFriendlyName, kPrinter);
  // The driver's defaults for the port and the cartridges reached the run.
  EXPECT_EQ(sheet.cartridge1, 80u);
}

TEST_F(PreferencesRoadTest, ACustomSizeReachesThePublicDevmodeInTenthsOfAMillimetre) {
  sheet.customWidth = 2550.9f;
  sheet.customLength = 3300.0f;
  DriverDevmode output{};
  EXPECT_EQ(documentSheet(output), IDOK);
  ASSERT_TRUE(IsValidDriverDevmode(output));
  // The floats are written back cut to whole 1/300 inch.
  EXPECT_EQ(output.tz.dmPaperSize, DMPAPER_CUSTOM);
  EXPECT_EQ(output.tz.dmCustomPaperWidth, 2550);
  EXPECT_EQ(output.tz.dmCustomPaperLength, 3300);
  EXPECT_EQ(output.pub.dmPaperSize, DMPAPER_CUSTOM);
  EXPECT_EQ(output.pub.dmPaperWidth, 2159);  // 2550 x 254 / 300
  EXPECT_EQ(output.pub.dmPaperLength, 2794);
  EXPECT_TRUE(output.dmCustomPaperFlags & PAPER_CUSTOM);
  EXPECT_EQ(output.dmMetricDefault, 1);
}

TEST_F(PreferencesRoadTest, ThePrintersSettingsReachTheSettingsManager) {
  struct Case {
    const char* name;
    const char* friendlyName;
    DWORD portType, bidi, cartridge1, cartridge2;
    const char* serial;
    LONG expectedPort, expectedAutoMedia;
    DWORD expected1, expected2;
  };
  // The driver's defaults: port type 10, bidirectional on, cartridges 80
  // and 48.
  const Case cases[] = {{"no settings", nullptr, 0, 0, 0, 0, nullptr, 10, 1, 80, 48},
                        {"all settings", "Road Office", 5, 0, 11, 22, "SN42", 5, 0, 11, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.friendlyName ? c.friendlyName : "";
    ASSERT_EQ(
        SetPrinterDataA(printer, const_cast<LPSTR>("OriginalFriendlyName"), REG_SZ,
                        reinterpret_cast<LPBYTE>(const_cast<char*>(name.c_str())), static_cast<DWORD>(name.size() + 1)),
        ERROR_SUCCESS);
    if (c.friendlyName) {
      HKEY key = nullptr;
      HKEY gui = nullptr;
      ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, ("Software\\DravikInkjet\\IjPrtSettings\\" + name).c_str(), 0,
                                nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                ERROR_SUCCESS);
      ASSERT_EQ(RegCreateKeyExA(key, "GUI\\XKU", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &gui, nullptr), ERROR_SUCCESS);
      RegSetValueExA(key, "PortType", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&c.portType), 4);
      RegSetValueExA(key, "SerialNumber", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.serial),
                     static_cast<DWORD>(std::strlen(c.serial) + 1));
      RegSetValueExA(key, "CartID1", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&c.cartridge1), 4);
      RegSetValueExA(key, "CartID2", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&c.cartridge2), 4);
      RegSetValueExA(gui, "Bidi", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&c.bidi), 4);
      RegCloseKey(gui);
      RegCloseKey(key);
    }
    DriverDevmode output{};
    EXPECT_EQ(documentSheet(output), IDOK);
    EXPECT_EQ(sheet.portType, c.expectedPort);
    EXPECT_EQ(sheet.autoMedia, c.expectedAutoMedia);
    EXPECT_EQ(sheet.serial, c.serial ? c.serial : "");
    EXPECT_EQ(sheet.cartridge1, c.expected1);
    EXPECT_EQ(sheet.cartridge2, c.expected2);
  }
}

TEST_F(PreferencesRoadTest, ACancelledRunLeavesTheDevmodeAsItWas) {
  DriverDevmode before{};
  sheet.answer = 1;
  sheet.copies = 1;
  sheet.orientation = 1;
  ASSERT_EQ(documentSheet(before), IDOK);
  sheet.answer = 2;
  sheet.copies = 7;
  sheet.orientation = 2;
  DriverDevmode output{};
  EXPECT_EQ(documentSheet(output), IDOK);
  EXPECT_EQ(sheet.runs, 2);
  ASSERT_TRUE(IsValidDriverDevmode(output));
  EXPECT_EQ(output.pub.dmCopies, 1);
  EXPECT_EQ(output.pub.dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_NE(output.tz.dmCopies, 7);
}

// The real window: Cancel keeps the devmode, a saved set loaded from the
// saved-settings panel and OK carry the set's settings into it.
TEST_F(PreferencesRoadTest, TheWindowsCancelKeepsTheDevmodeAndALoadedSetReachesItWithOk) {
  setRunner(nullptr, nullptr);
  {
    PPDevModeManager manager;
    TZDEVMODE settings{};
    std::strcpy(settings.dmPrinterFriendlyName, kPrinter);
    settings.dmCopies = 6;
    settings.dmOrientation = 1;
    manager.CopyFromDevMode(&settings);
    ASSERT_EQ(PPSavedSettings(manager).Save(2, CString("Six copies")), static_cast<DWORD>(ERROR_SUCCESS));
  }
  platform::user::testing::UiDriver ui;
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "OK" : "Cancel");
    DriverDevmode output{};
    LONG result = 0;
    std::jthread owner([&] { result = documentSheet(output); });
    HWND window = ui.waitFor(platform::user::testing::Query::ofText(kPrinter));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ui.click(ui.child(window, IDC_MENU_SAVED)));
    HWND panel = ui.waitFor(platform::user::testing::Query::ofText("Saved Settings"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ui.text(ui.child(panel, IDC_SAVED_SLOT2)), "Six copies");
    ASSERT_TRUE(ui.click(ui.child(panel, IDC_SAVED_SLOT2)));
    ASSERT_TRUE(ui.waitUntilGone(panel));
    ASSERT_TRUE(ui.click(ui.child(window, accept ? IDOK : IDCANCEL)));
    ASSERT_TRUE(ui.waitUntilGone(window));
    owner.join();
    EXPECT_EQ(result, IDOK);
    ASSERT_TRUE(IsValidDriverDevmode(output));
    EXPECT_EQ(output.pub.dmCopies, accept ? 6 : 1);
    // After Cancel the driver keeps its own record, untouched by the run.
    EXPECT_EQ(output.tz.dmReturnState, accept ? 1 : 0);
  }
  EXPECT_EQ(sheet.runs, 0);
}

}  // namespace
}  // namespace driver::ui
