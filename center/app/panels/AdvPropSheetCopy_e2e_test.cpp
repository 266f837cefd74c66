// The advanced settings sheet end to end on the copy side: the copy
// panel's advanced link opens the real combined sheet, a person chooses A4
// paper and the best quality on its paper page, and Copy Now prints the
// glass through the spooler and the system's driver into the simulated
// all-in-one as an A4 page at that quality (the driver's own part of the
// printer's record still describing its A6 draft page).
#include "center/app/panels/CopyToControlDlg.h"
#include "center/app/panels/PanelMessages.h"
#include "center/app/panels/testing/CopyPanelHost.h"
#include "center/app/panels/testing/CopyPanelTesting.h"
#include "center/app/settings/AdvPaperPage.h"
#include "center/app/settings/AdvPropSheet.h"
#include "center/testing/TaskDoubles.h"
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/UiDriver.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Named: the copy panel's other end-to-end tests share the translation unit.
namespace adv_sheet_copy {
namespace {

using namespace driver::testing;
using center::panels::testing::CopyPanelHostRun;
using center::panels::testing::Message;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr const char* kPortName = "USB003";  // the rig's device
constexpr DWORD kBound = 60000;
constexpr int kColourDocumentRow = 0;

class AdvSheetCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    center::panels::testing::useControlsCodePage();
    ASSERT_TRUE(monitor_testing::prepareUsbRoad());
    ASSERT_EQ(rig.start(), "");
    ASSERT_TRUE(monitor_testing::addPortMonitor("Copy Model Port"));
    printer = rig.deviceName();
    ASSERT_TRUE(InstallDriverPrinter(printer, kPortName));
    ASSERT_TRUE(AddInterfaceLibrary());
    ASSERT_NE(center::testing::taskDialogsScript(), nullptr);
    // The printer's DEVMODE: A6 pages in draft, spooled raw.
    const driver::DriverDevmode record = SmallPageDevmodeOfTheCentersModel();
    const driver::NarrowDriverDevmode devmode = Narrowed(record);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof devmode);
    std::memcpy(GlobalLock(block), &devmode, sizeof devmode);
    GlobalUnlock(block);
    GetDevModeHolder().SetPrinterDevMode(block);
    GetDevModeHolder().SetScanDeviceName(CString(printer.c_str()));

    edition = std::make_unique<ui::testing::OptionLibrary>(
        "pnqtjswr.dll", center::panels::testing::editionOptions({ui::testing::text("IDO_AIOCOLLATESUPPORT", "\x01")}));
    run = std::make_unique<CopyPanelHostRun>(false, [this](center::panels::testing::CopyPanelHost& host) {
      host.m_panel.realTasks = true;
      host.m_panel.sheet = [this](AIO_ADV_SCAN_SETTINGS* scan, AIO_ADV_PRINT_SETTINGS* print) {
        CAdvPropSheet sheet(scan, print);
        const int answer = static_cast<int>(sheet.DoModal());
        sheetAnswers.push_back(answer);
        return answer;
      };
    });
    ASSERT_TRUE(run->ready());
    run->onHost([&] { run->panel().SetPanelSize(1); });
    ASSERT_TRUE(ui.select(Item(CopyToControlDlg::kContentType), kColourDocumentRow));
    ASSERT_TRUE(ui.click(Item(CopyToControlDlg::kQuality1)));
  }
  void TearDown() override {
    run.reset();
    GetDevModeHolder().SetPrinterDevMode(nullptr);
    GetDevModeHolder().SetScanDeviceName(CString(""));
    monitor_testing::endSpoolerRoad(kBound);
  }
  HWND Item(int id) { return run->item(id); }
  // Copy Now; the pages the device received once the job ended.
  std::vector<StreamPage> CopyNow(WPARAM& answer) {
    const DWORD before = NewestJob(printer.c_str());
    ResetEvent(run->host().jobDone);
    // The copy runs in the click of its button: that click is taken by a
    // driver as patient as the wait for the job.
    const UiDriver patient(kBound);
    EXPECT_TRUE(patient.click(Item(CopyToControlDlg::kCopyButton)));
    EXPECT_EQ(WaitForSingleObject(run->host().jobDone, kBound), WAIT_OBJECT_0);
    const std::vector<Message> results =
        run->ask<std::vector<Message>>([&] { return run->host().of(center::panels::kMsgJobResult); });
    answer = results.empty() ? 0 : results.back().wParam;
    for (DWORD job = before + 1; job <= NewestJob(printer.c_str()); ++job) {
      DWORD status = 0;
      EXPECT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
    }
    const Stream stream = ParseStream(rig.usbDevice()->printData());
    EXPECT_TRUE(stream.complete);
    rig.usbDevice()->clearRecords();
    return stream.pages;
  }

  UiDriver ui;
  ScanRig rig{Road::Usb};
  std::string printer;
  std::unique_ptr<ui::testing::OptionLibrary> edition;
  std::unique_ptr<CopyPanelHostRun> run;
  std::vector<int> sheetAnswers;  // on the panel's thread
};

TEST_F(AdvSheetCopyTest, APaperAndQualityAcceptedInTheSheetAreThePageTheDevicePrints) {
  WPARAM answer = 0;
  ASSERT_TRUE(ui.click(Item(CopyToControlDlg::kQuality3)));
  const std::vector<StreamPage> plain = CopyNow(answer);
  ASSERT_EQ(answer, static_cast<WPARAM>(AIO_TASK_SUCCESS));
  ASSERT_EQ(plain.size(), 1u);

  ASSERT_TRUE(ui.click(Item(CopyToControlDlg::kAdvancedLink)));
  HWND sheet = ui.waitFor(Query::ofText("Advanced Copy Settings"));
  ASSERT_NE(sheet, nullptr);
  HWND papers = ui.find(Query{}.withId(CAdvPaperPage::kPaperList).in(sheet));
  int a4 = -1;
  const std::vector<std::string> names = ui.items(papers);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i].rfind("A4", 0) == 0) a4 = static_cast<int>(i);
  ASSERT_GE(a4, 0);
  ASSERT_TRUE(ui.select(papers, a4));
  ASSERT_TRUE(ui.select(ui.find(Query{}.withId(CAdvPaperPage::kQualityList).in(sheet)), 2));
  ASSERT_TRUE(ui.click(ui.child(sheet, IDOK)));
  ASSERT_TRUE(ui.waitUntilGone(sheet));
  EXPECT_EQ(run->ask<std::vector<int>>([&] { return sheetAnswers; }), std::vector<int>{1});
  EXPECT_TRUE(run->ask<bool>([&] { return run->panel().IsAdvancedInForce() != FALSE; }));

  const std::vector<StreamPage> advanced = CopyNow(answer);
  ASSERT_EQ(answer, static_cast<WPARAM>(AIO_TASK_SUCCESS));
  ASSERT_EQ(advanced.size(), 1u);
  const StreamPage& page = advanced[0];
  ASSERT_GT(page.resolution, 0u);
  // A4 is 8.27 x 11.69 inches; the printable page lies within it.
  const double inchesWide = static_cast<double>(page.width) / page.resolution;
  const double inchesHigh = static_cast<double>(page.height) / page.resolution;
  EXPECT_GT(inchesWide, 7.5);
  EXPECT_LE(inchesWide, 8.27);
  EXPECT_GT(inchesHigh, 10.9);
  EXPECT_LE(inchesHigh, 11.7);
  // Before the sheet: the printer's own A6, at the panel's best quality
  // rather than the printer's draft.
  EXPECT_LT(static_cast<double>(plain[0].height) / plain[0].resolution, 6.0) << "the printer's own A6";
  EXPECT_EQ(plain[0].printQuality, 3u) << "the panel's best";
  EXPECT_EQ(page.printQuality, 3u);
}

}  // namespace
}  // namespace adv_sheet_copy
