// Settings a person chooses in the printing preferences, end to end: the
// application asks the spooler for the document sheet, the interface
// library runs the real preferences library, the person clicks copies,
// draft quality, landscape and four pages per sheet and OK; the devmode that
// comes back holds them, the driver answers the copies and pages per sheet
// as the job's attributes (the print processor makes them), and a job
// started with it on the printer whose port belongs to the print monitor
// and whose print processor replays the page journal reaches the simulated
// USB device at the draft's resolution and print mode, its lines the
// columns of a landscape page: three copies of a sheet of four pages.
#include "driver/common/DriverDevmode.h"
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "driver/testing/InterfacePrinter.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/modules/modules.h"
#include "platform/spooler/driverui.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/UiDriver.h"
#include "sim/SimDevice.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/layout/LayoutResources.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace driver {
namespace {

using namespace driver::testing;
using platform::user::testing::Query;

constexpr std::uint32_t kUsbPort = 6;
constexpr const char* kPortName = "USB006";
constexpr const char* kPrinter = "Chosen Printer";
constexpr DWORD kBound = 60000;
constexpr int kTabSelector = 5001;
// The engine's output quality of the draft print mode.
constexpr DWORD kDraftPrintQuality = 1;
// The driver's own print processor, as installing a printer records it for
// the model of the test configuration library.
constexpr const char* kDriverProcessor = "DV Sablequist R7430 Print Processor";

class PreferencesPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(monitor_testing::prepareUsbRoad());
    device = monitor_testing::usbPrinter(kUsbPort, "DRV0006");
    ASSERT_EQ(device->plugIn(), 0u);
    ASSERT_TRUE(monitor_testing::addPortMonitor("Test Model Port"));
    ASSERT_TRUE(InstallDriverPrinter(kPrinter, kPortName));
    // The interface library and the real preferences library with their
    // companions in the driver folder, the interface library the driver's.
    const std::string program = ProgramFolder();
    const std::string folder = DriverFolder3();
    for (const char* file : {"PNQTUI5C.so", "PNQTSTRN.so", "PNQTPCFG.so", "pnqtprp.so", "pnqtprpr.so", "pnqtprpb.so"})
      ASSERT_TRUE(CopyFileA((program + file).c_str(), (folder + file).c_str(), FALSE)) << file;
    // The model's quality ids are those the preferences choose.
    ASSERT_TRUE(CopyFileA((program + "PNQTPDMR.so").c_str(), (folder + "PNQTPCFG.so").c_str(), FALSE));
    const std::string driverPath = program + "PNQTDR5C.dll";
    DRIVER_INFO_3A info{};
    info.cVersion = 3;
    info.pName = const_cast<LPSTR>(kDriverName);
    info.pDriverPath = const_cast<LPSTR>(driverPath.c_str());
    info.pConfigFile = const_cast<LPSTR>("PNQTUI5C.dll");
    ASSERT_TRUE(AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
    // The task menu would open over the pages at start.
    CRegistry registry;
    registry.SetFriendlyName(kPrinter);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "WANTTOMENU", 0, KEY_ALL_ACCESS);
    const LONG off = 0;
    registry.Write("Show On Startup", reinterpret_cast<const BYTE*>(&off), sizeof off, REG_DWORD);
    registry.Close();
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>(kPrinter), &printer, nullptr));
  }
  void TearDown() override {
    if (printer) ClosePrinter(printer);
    monitor_testing::endSpoolerRoad(kBound);
    device.reset();
  }

  // A shown control of the preferences window.
  HWND control(int id) const { return ui.waitFor(Query{}.in(window).withId(id)); }
  // Clicks tab 1, 2 or 3 of the tab selector and waits for its page.
  bool showTab(int tab, const char* page) const {
    HWND selector = ui.child(window, kTabSelector);
    const RECT client = ui.clientScreenRect(selector);
    const int third = (client.bottom - client.top) / 3;
    const int tops[] = {45, third + 8, 2 * third - 25, 3 * third - 65};
    const POINT middle{(client.right - client.left) / 2, (tops[tab - 1] + tops[tab]) / 2};
    return ui.clickAt(selector, middle) && ui.waitFor(Query::ofText(page).in(window)) != nullptr;
  }
  // The printer prints through the driver's print processor, which replays
  // the page journal, as an installed printer does.
  bool printThroughTheJournal() const {
    const std::string library = ProgramFolder() + "qemfproc.so";
    if (!AddPrintProcessorA(nullptr, nullptr, const_cast<LPSTR>(library.c_str()), const_cast<LPSTR>(kDriverProcessor)))
      return false;
    HANDLE handle = nullptr;
    PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterA(const_cast<LPSTR>(kPrinter), &handle, &access)) return false;
    DWORD needed = 0;
    GetPrinterA(handle, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed ? needed : 1);
    bool set = needed && GetPrinterA(handle, 2, buffer.data(), needed, &needed);
    if (set) {
      auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
      info->pPrintProcessor = const_cast<LPSTR>(kDriverProcessor);
      info->pDatatype = const_cast<LPSTR>("QEMF");
      set = SetPrinterA(handle, 2, buffer.data(), 0) != FALSE;
    }
    ClosePrinter(handle);
    return set;
  }
  bool clickAndWaitChecked(int id) const {
    HWND button = control(id);
    return button && ui.click(button) && ui.waitUntil([&] { return ui.checkState(button) == BST_CHECKED; });
  }

  std::unique_ptr<sim::SimDevice> device;
  HANDLE printer = nullptr;
  platform::user::testing::UiDriver ui;
  HWND window = nullptr;
};

TEST_F(PreferencesPrintTest, SettingsClickedInThePreferencesReachTheDevice) {
  DriverDevmode chosen{};
  LONG answer = 0;
  std::jthread application(
      [&] { answer = DocumentPropertiesW(nullptr, printer, nullptr, &chosen, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER); });
  window = ui.waitFor(Query::ofText(kPrinter));
  ASSERT_NE(window, nullptr);
  // The quality page opens first: three copies typed over the one, draft.
  HWND copies = control(IDC_COPIES);
  ASSERT_NE(copies, nullptr);
  ASSERT_TRUE(ui.focusOn(copies));
  ASSERT_TRUE(ui.pressKey(copies, VK_END));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(ui.pressKey(copies, VK_BACK));
  ASSERT_TRUE(ui.type(copies, "3"));
  ASSERT_TRUE(clickAndWaitChecked(IDC_QUALITY_DRAFT));
  EXPECT_EQ(ui.text(copies), "3");
  ASSERT_TRUE(showTab(2, "Paper"));
  ASSERT_TRUE(clickAndWaitChecked(IDC_LANDSCAPE));
  ASSERT_TRUE(showTab(3, "Layout"));
  ASSERT_TRUE(clickAndWaitChecked(IDC_LAYOUT_NUP));
  ASSERT_TRUE(clickAndWaitChecked(IDC_NUP_4));
  ASSERT_TRUE(ui.click(ui.child(window, IDOK)));
  ASSERT_TRUE(ui.waitUntilGone(window));
  application.join();
  ASSERT_EQ(answer, IDOK);
  ASSERT_TRUE(IsValidDriverDevmode(chosen));
  // The job's record as the application gets it.
  EXPECT_EQ(chosen.pub.dmCopies, 3);
  EXPECT_EQ(chosen.pub.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(chosen.tz.dmJFOption, 1);
  EXPECT_EQ(chosen.tz.dmNupPages, 4);
  EXPECT_EQ(chosen.dmResolution, 300);
  // Copies and pages per sheet are the print processor's to make: the
  // driver answers them as the job's attributes (it renders each page
  // once).
  HMODULE interface = LoadLibraryA((DriverFolder3() + "PNQTUI5C.dll").c_str());
  ASSERT_NE(interface, nullptr);
  using QueryJobAttributes = BOOL (*)(HANDLE, DEVMODEW*, DWORD, LPBYTE);
  auto query = reinterpret_cast<QueryJobAttributes>(
      reinterpret_cast<void (*)()>(GetProcAddress(interface, "DrvQueryJobAttributes")));
  ASSERT_NE(query, nullptr);
  ATTRIBUTE_INFO_3 attributes{};
  EXPECT_TRUE(query(printer, &chosen.pub, 3, reinterpret_cast<LPBYTE>(&attributes)));
  FreeLibrary(interface);
  EXPECT_EQ(attributes.dwJobNumberOfCopies, 3u);
  EXPECT_EQ(attributes.dwDrvNumberOfCopies, 1u);
  EXPECT_EQ(attributes.dwJobNumberOfPagesPerSide, 4u);

  ASSERT_TRUE(printThroughTheJournal()) << GetLastError();
  const BlockPage printed = PrintBlockPage(kPrinter, &chosen, kBound);
  ASSERT_TRUE(printed.printed) << std::hex << printed.status << " " << platform::spooler::jobError(printed.job);
  // The journal's job has printed once its replay spooled the device's job.
  const DWORD deviceJob = NewestJob(kPrinter);
  ASSERT_EQ(deviceJob, printed.job + 1);
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::waitForJobEnd(deviceJob, kBound, status));
  ASSERT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status << " " << platform::spooler::jobError(deviceJob);
  const int width = printed.width;
  const int height = printed.height;
  const RECT& block = printed.block;
  EXPECT_EQ(printed.resolution, 300);
  EXPECT_GT(width, height);

  const Stream stream = ParseStream(device->printData());
  ASSERT_TRUE(stream.complete) << device->printData().size() << " bytes";
  // Three copies of the one sheet. Four pages a sheet: the page a quarter
  // of the sheet in its top left cell, the block at half its size there.
  ASSERT_EQ(stream.pages.size(), 3u);
  const RECT placed{block.left / 2, block.top / 2, block.right / 2, block.bottom / 2};
  const int placedWidth = placed.right - placed.left, placedHeight = placed.bottom - placed.top;
  for (const StreamPage& page : stream.pages) {
    EXPECT_EQ(page.resolution, 300u);
    EXPECT_EQ(page.printQuality, kDraftPrintQuality);
    // Landscape: each line is a column of the sheet, so the block arrives
    // as its width in lines.
    EXPECT_NEAR(static_cast<double>(page.lines.size()), placedWidth, 2);
    const PageImage received = StreamPageImage(page, width, height, true);
    EXPECT_TRUE(IsDark(received.at((placed.left + placed.right) / 2, (placed.top + placed.bottom) / 2)));
    EXPECT_FALSE(IsDark(received.at((block.left + block.right) / 2, (block.top + block.bottom) / 2)));
    EXPECT_FALSE(IsDark(received.at(width / 2, height / 2)));
    long dark = 0;
    for (const std::uint32_t pixel : received.pixels) dark += IsDark(pixel);
    EXPECT_NEAR(static_cast<double>(dark), static_cast<double>(placedWidth) * placedHeight,
                2.0 * (placedWidth + placedHeight));
  }
}

// A devmode with settings out of range starts a job on the printer, as an
// application's own and as the printer's stored settings: the interface
// library's job start merges the one into the printer's and checks the
// other as it reads it, and the device receives a sound portrait page.
TEST_F(PreferencesPrintTest, ADevmodeOutOfRangeStartsASoundJob) {
  const DriverDevmode record = OutOfRangeDevmode(DefaultDevmode(kDriverName));
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "the printer's stored settings" : "an application's devmode");
    device->clearRecords();
    if (stored) {
      ASSERT_TRUE(SetPrintersOwnSettings(kPrinter, record));
    }
    const BlockPage printed = PrintBlockPage(kPrinter, stored ? nullptr : &record, kBound);
    ASSERT_TRUE(printed.printed) << std::hex << printed.status << " " << platform::spooler::jobError(printed.job);
    const int resolution = printed.resolution;
    const RECT& block = printed.block;
    // The custom size without area took the printer's paper's size (or the
    // country's): a portrait page within the driver's extents.
    EXPECT_GT(printed.width, 0);
    EXPECT_LT(printed.width, printed.height);
    EXPECT_LE(MulDiv(printed.width, 254, resolution), kMaxPaperWidth);
    EXPECT_LE(MulDiv(printed.height, 254, resolution), kMaxPaperLength);
    const Stream stream = ParseStream(device->printData());
    ASSERT_TRUE(stream.complete);
    ASSERT_EQ(stream.pages.size(), 1u);
    const StreamPage& page = stream.pages[0];
    EXPECT_EQ(page.resolution, static_cast<DWORD>(resolution));
    // Portrait: the block's rows, each from its left edge.
    ASSERT_EQ(page.lines.size(), static_cast<std::size_t>(block.bottom - block.top));
    EXPECT_EQ(page.lines.begin()->first, static_cast<DWORD>(block.top));
    EXPECT_EQ(page.lines.begin()->second.first, static_cast<DWORD>(block.left));
  }
}

}  // namespace
}  // namespace driver
