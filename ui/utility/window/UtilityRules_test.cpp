// The utility window's rules that need no window: the poll's interval, the
// not-ready verdicts, the alert texts, the cartridge pictures, the test
// page's placement, the ordering program's command line and the registry
// helpers of the window object.
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "ui/utility/window/CNotReadyDlg.h"
#include "ui/utility/window/CXKUHomePage.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/TestPage.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(UtilityRulesTest, ThePollRunsEveryTenSecondsAndEveryMinuteOnNetworkPorts) {
  const struct {
    double seconds;
    DWORD port;
    UINT milliseconds;
  } cases[] = {{10, 1, 10000}, {10, 3, 10000}, {10, 5, 60000}, {10, 6, 60000},
               {10, 7, 60000}, {10, 9, 10000}, {5, 6, 5000},   {2.7, 3, 2000}};
  for (const auto& c : cases)
    EXPECT_EQ(StatusPollMilliseconds(c.seconds, c.port), c.milliseconds) << c.seconds << " " << c.port;
}

TEST(UtilityRulesTest, EachPrinterStateHasItsNotReadyVerdict) {
  const struct {
    int state;
    DWORD port;
    BOOL cartChange;
    BOOL powerOff;
    UINT message;
    int help;
  } cases[] = {
      {1, 3, 0, 0, 0, 0},      {2, 3, 0, 0, 6248, 986},  {4, 3, 0, 0, 6248, 986}, {3, 3, 0, 0, 6410, 990},
      {8, 3, 0, 0, 6412, 989}, {7, 3, 0, 0, 6415, 985},  {7, 3, 1, 0, 0, 0},      {6, 3, 0, 0, 0, 0},
      {6, 3, 0, 1, 6516, 990}, {10, 3, 0, 0, 6517, 990}, {0, 9, 0, 0, 6414, 988}, {1, 9, 0, 0, 6414, 988},
      {5, 9, 0, 0, 6414, 988}, {11, 9, 0, 0, 6414, 988}, {2, 9, 0, 0, 6248, 986}, {7, 9, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const NotReadyVerdict verdict = JudgePrinterState(c.state, c.port, c.cartChange, c.powerOff);
    EXPECT_EQ(verdict.message, c.message) << c.state << " " << c.port;
    EXPECT_EQ(verdict.helpContext, c.help) << c.state << " " << c.port;
  }
}

TEST(UtilityRulesTest, AlertBytesChooseTheirTextAndNoBytesChooseTheGeneralOne) {
  const BYTE cover[] = {0x80, 0x03, 0, 0};
  const BYTE jam[] = {0x80, 0x02, 0, 0, 0x55, 0x66};
  const BYTE paper[] = {0x80, 0x01};
  const BYTE stall[] = {0x20, 0x51, 0x00, 0x99};
  const BYTE failure[] = {0x20, 0x02, 0x07};
  const BYTE notice[] = {0x01, 0x02, 0, 0};
  const struct {
    const BYTE* bytes;
    int count;
    bool dualTray;
    UINT text;
  } cases[] = {{cover, 4, false, 6364},  {jam, 6, false, 6365},     {paper, 2, false, 6366},  {paper, 2, true, 7022},
               {stall, 4, false, 6369},  {failure, 3, false, 6369}, {notice, 4, false, 6370}, {cover, 0, false, 6370},
               {cover, -1, false, 6370}, {nullptr, 4, false, 6370}};
  for (const auto& c : cases) EXPECT_EQ(AlertTextId(c.bytes, c.count, c.dualTray), c.text) << c.count;
}

TEST(UtilityRulesTest, EachCartridgeIdHasItsPictureAndName) {
  const struct {
    int id;
    UINT picture;
    UINT name;
  } cases[] = {{16, 6377, 6347},  {48, 6276, 6290},  {49, 8028, 6290},  {50, 6407, 6407}, {63, 8049, 6290},
               {80, 6374, 6291},  {81, 8029, 6291},  {82, 6409, 6408},  {95, 8050, 6291}, {112, 6408, 6292},
               {113, 6412, 6292}, {114, 6413, 6292}, {127, 8051, 6292}, {128, 300, 6413}, {129, 300, 6347},
               {130, 300, 6347},  {143, 8052, 6413}, {32, 6375, 6328},  {0, 6375, 6347},  {-1, 6375, 6347}};
  for (const auto& c : cases) {
    EXPECT_EQ(CartIdToBitmapId(c.id), c.picture) << c.id;
    EXPECT_EQ(CartridgeNameFor(static_cast<DWORD>(c.id)), c.name) << c.id;
  }
}

TEST(UtilityRulesTest, TheTestPageFillsThePrintableWidthOrHeightAndNeverAnEmptyArea) {
  // A page of 2400 x 3300 with offsets 50 x 50: 2200 x 2900 printable.
  const TestPagePlacement wide = PlaceTestPage(400, 100, 2400, 3300, 50, 50);
  EXPECT_TRUE(wide.drawn);
  EXPECT_EQ(wide.width, 2200);
  EXPECT_EQ(wide.height, 550);
  EXPECT_EQ(wide.x, 50);
  EXPECT_EQ(wide.y, 1450 - 275 + 200);
  const TestPagePlacement tall = PlaceTestPage(100, 400, 2400, 3300, 50, 50);
  EXPECT_TRUE(tall.drawn);
  EXPECT_EQ(tall.height, 2900);
  EXPECT_EQ(tall.width, 725);
  EXPECT_EQ(tall.x, 1100 - 362 + 100);
  EXPECT_EQ(tall.y, 1450 - 1450 + 100);
  // No picture, or no printable height: nothing is started.
  EXPECT_FALSE(PlaceTestPage(0, 0, 2400, 3300, 50, 50).drawn);
  EXPECT_FALSE(PlaceTestPage(400, 100, 2400, 400, 50, 50).drawn);
  EXPECT_FALSE(PlaceTestPage(400, 100, 100, 3300, 50, 50).drawn);
}

TEST(UtilityRulesTest, StatusAndMediaTablesGiveTheirStrings) {
  EXPECT_EQ(StatusLineFor(4).text, 6157u);
  EXPECT_TRUE(StatusLineFor(4).detail);
  EXPECT_TRUE(StatusLineFor(9).detail);
  EXPECT_FALSE(StatusLineFor(2).detail);
  EXPECT_EQ(StatusLineFor(0).text, 6019u);
  EXPECT_EQ(MediaLinesFor(255).oneTray, 6555u);
  EXPECT_EQ(MediaLinesFor(3).twoTrays2, 6523u);
  EXPECT_EQ(MediaLinesFor(7).twoTrays1, 0u);
}

TEST(UtilityRulesTest, TheFooterShowsCloseOrApplyAndCancel) {
  EXPECT_TRUE(FooterFor(false, false).closeShown);
  EXPECT_FALSE(FooterFor(false, false).applyShown);
  EXPECT_TRUE(FooterFor(false, true).applyShown);
  EXPECT_TRUE(FooterFor(true, false).applyShown);
  EXPECT_FALSE(FooterFor(true, true).closeShown);
}

TEST(UtilityRulesTest, APrinterNameNeverWalksIntoOtherRegistryKeys) {
  EXPECT_EQ(std::string(PrinterKeyName("\\\\server\\printer")), ",,server,printer");
  EXPECT_EQ(std::string(PrinterKeyName("Office Printer")), "Office Printer");
}

class OrderCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDirectoryA("C:\\Order Tool", nullptr);
    HANDLE file = CreateFileA("C:\\Order Tool\\order.exe", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }
};

TEST_F(OrderCommandTest, OnlyAnExistingAbsoluteProgramIsStartedWithItsArgumentsApart) {
  const struct {
    const char* line;
    bool accepted;
    const char* program;
    const char* arguments;
  } cases[] = {
      {"\"C:\\Order Tool\\order.exe\" /model=X /T=701", true, "C:\\Order Tool\\order.exe", "/model=X /T=701"},
      {"C:\\Order Tool\\order.exe", true, "C:\\Order Tool\\order.exe", ""},
      {"  \"C:\\Order Tool\\order.exe\"", true, "C:\\Order Tool\\order.exe", ""},
      // Unquoted with a blank: the first word is no program.
      {"C:\\Order Tool\\order.exe /a", false, "", ""},
      {"order.exe /a", false, "", ""},
      {"\"C:\\Order Tool\\missing.exe\"", false, "", ""},
      {"\"C:\\Order Tool\\..\\Order Tool\\order.exe\"", false, "", ""},
      {"\"C:\\Order Tool\\order.exe", false, "", ""},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    std::string program;
    std::string arguments;
    EXPECT_EQ(SplitOrderCommand(c.line, program, arguments), c.accepted) << c.line;
    if (!c.accepted) continue;
    EXPECT_EQ(program, c.program) << c.line;
    EXPECT_EQ(arguments, c.arguments) << c.line;
  }
}

// The registry helpers of the window object, on a printer whose driver
// data names its original name.
class RegistryHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                              "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Office Printer\\PrinterDriverData",
                              0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char original[] = "Office Printer Original";
    RegSetValueExA(key, "OriginalFriendlyName", 0, REG_SZ, reinterpret_cast<const BYTE*>(original), sizeof original);
    RegCloseKey(key);
  }
  CXKUTabDlg window;
};

TEST_F(RegistryHelpersTest, PrinterFlagsReadBackAsZeroOneOrTwo) {
  CString path;
  ASSERT_TRUE(window.GetPrinterRegKeyPath(path, "Office Printer"));
  EXPECT_NE(path.Find("Office Printer Original"), -1);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(window.GetPrinterRegValue("Reminder", "Office Printer"), 2u);
  window.SetPrinterRegValue("Reminder", 1, "Office Printer");
  EXPECT_EQ(window.GetPrinterRegValue("Reminder", "Office Printer"), 1u);
  window.SetPrinterRegValue("Reminder", 5, "Office Printer");
  EXPECT_EQ(window.GetPrinterRegValue("Reminder", "Office Printer"), 2u);
  window.SetPrinterRegValue("Reminder", 0, "Office Printer");
  window.DeletePrinterRegFlag("Reminder", "Office Printer");
  EXPECT_EQ(window.GetPrinterRegValue("Reminder", "Office Printer"), 2u);
  // A printer without driver data has no key: nothing, or 2.
  CString none;
  EXPECT_FALSE(window.GetPrinterRegKeyPath(none, "Other Printer"));
  window.SetPrinterRegValue("Reminder", 1, "Other Printer");
  EXPECT_EQ(window.GetPrinterRegValue("Reminder", "Other Printer"), 2u);
}

TEST_F(RegistryHelpersTest, TheInstallDateIsStoredAsMonthDayAndYear) {
  CString path;
  ASSERT_TRUE(window.GetPrinterRegKeyPath(path, "Office Printer"));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  window.SetSystemDateValue("InstallDate", "Office Printer");
  char text[16] = {};
  DWORD size = sizeof text;
  ASSERT_EQ(RegQueryValueExA(key, "InstallDate", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  SYSTEMTIME now{};
  GetSystemTime(&now);
  char expected[16];
  std::snprintf(expected, sizeof expected, "%02u%02u%u", now.wMonth, now.wDay, now.wYear);
  EXPECT_STREQ(text, expected);
}

TEST_F(RegistryHelpersTest, SuppliesValuesRoundTripAndAnyValueIsDeletedAlone) {
  window.WriteRegValueToModel("ServiceTag", "ABC-123");
  EXPECT_EQ(std::string(window.GetRegValueFromModel("ServiceTag")), "ABC-123");
  EXPECT_EQ(std::string(window.GetRegValueFromModel("Missing")), "");
  EXPECT_EQ(std::string(window.CheckOrderInkApp()), "");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORNA\\SUPPLIES", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const char order[] = "\"C:\\Order Tool\\order.exe\" /T=701";
  RegSetValueExA(key, "OrderAppName", 0, REG_SZ, reinterpret_cast<const BYTE*>(order), sizeof order);
  RegSetValueExA(key, "Other", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2);
  RegCloseKey(key);
  EXPECT_EQ(std::string(window.CheckOrderInkApp()), order);
  window.DeleteAnyRegKey("SOFTWARE\\ORNA\\SUPPLIES", "OrderAppName");
  EXPECT_EQ(std::string(window.GetAnyRegKeyValue("SOFTWARE\\ORNA\\SUPPLIES", "OrderAppName")), "");
  EXPECT_EQ(std::string(window.GetAnyRegKeyValue("SOFTWARE\\ORNA\\SUPPLIES", "Other")), "x");
}

}  // namespace

namespace {

std::vector<std::int32_t> heardFromSession;

std::int32_t RecordCall(std::int32_t code, void*, std::int32_t, std::int32_t) {
  heardFromSession.push_back(code);
  return 1;
}

// A page and then its sheet may both report the one end of a session: the
// host hears it once and the session is deleted once.
TEST(UtilitySessionTest, AnEndReportedTwiceTellsTheHostOnceAndDeletesTheSessionOnce) {
  HMODULE resources = LoadLibraryA("pnqtxkur.dll");
  ASSERT_NE(resources, nullptr);
  AfxSetResourceHandle(resources);
  heardFromSession.clear();
  auto* session = new CXKUTabDlg();
  session->m_pfnHostCallback = &RecordCall;
  theCXKUTabDlg = session;
  session->ExitXKU(kCloserNothing);
  EXPECT_TRUE(utility::Retired(session));
  EXPECT_EQ(theCXKUTabDlg, nullptr);
  session->ExitXKU(kCloserNothing);
  utility::RetireSession(session);
  EXPECT_EQ(heardFromSession, std::vector<std::int32_t>{CBNotifyXKUClosed});
  // Deletes it once (AddressSanitizer reports a second deletion).
  utility::CollectRetiredSessions();
  EXPECT_FALSE(utility::Retired(session));
  FreeLibrary(resources);
}

}  // namespace
