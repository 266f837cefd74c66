// The scan panel end to end, as a person meets it: the panel builds the
// real task of the framework (PNQTafcn), which scans the simulator's glass
// on USB through the real scan core and writes the file the person names
// in the save dialog; the main window gives the area selected in the
// preview. A scan cut short and a device lost mid-scan leave no file that
// looks whole, are posted as failures, and the panel scans again.
#include "center/app/panels/ScanToControlDlg.h"
#include "center/app/panels/testing/ScanPanelWindow.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/testing/AppListTesting.h"
#include "center/testing/CenterResources.h"
#include "center/testing/FilePictures.h"
#include "center/testing/SaveDialogDriver.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "platform/files/files.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace scan_panel_e2e {
namespace {

using center::panels::testing::ScanPanelWindow;
using center::panels::testing::Sent;
using center::testing::fileExists;
using center::testing::filesLike;
using center::testing::readPicture;
using center::testing::SaveDialogSeen;
using center::testing::temporaryEntries;
using platform::user::testing::UiDriver;
using scan::testing::Picture;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr int kScanButton = 1010, kDestinationList = 1011, kQualityList = 1036;
constexpr int kColourPhoto = 2152;
// The window the person dragged in the preview.
constexpr AIO_SCAN_AREA kWindow{1.0f, 2.5f, 4.0f, 3.0f, 0};

class ScanPanelRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    ASSERT_NE(resources_.module(), nullptr);
    ASSERT_EQ(rig.start(), "");
    ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    dialogs = center::testing::taskDialogsScript();
    ASSERT_NE(dialogs, nullptr);
    center::panels::testing::setUserLocale("00000409");
    center::testing::setDefaultMailProgram("");
    GetDevModeHolder().SetScanDeviceName(rig.deviceName().c_str());
    page = std::make_unique<ScanPanelWindow<ScanToControlDlg>>(std::make_unique<ScanToControlDlg>());
    page->onPanel([&] { page->main().selectedArea = kWindow; });
    temporaryBefore = temporaryEntries();
    // A file, a colour photo at 150 dots per inch.
    ASSERT_TRUE(ui.selectText(page->control(kDestinationList), "File"));
    ASSERT_TRUE(press(kColourPhoto));
    ASSERT_TRUE(ui.select(page->control(kQualityList), 1));
  }
  void TearDown() override {
    page.reset();
    GetDevModeHolder().SetScanDeviceName("");
  }
  // A click as a person's: one spot never twice in a row, so that two
  // clicks of one control are no double-click.
  bool press(int id) {
    HWND window = page->control(id);
    RECT client{};
    ::GetClientRect(window, &client);
    const int shift = (++presses % 2) ? -6 : 6;
    return ui.clickAt(window, POINT{client.right / 2 + shift, client.bottom / 2});
  }
  // Scan pressed; the save dialog answered with `name`. The result the
  // panel posted.
  int scanTo(const std::string& name, SaveDialogSeen& seen) {
    const std::size_t before = page->sentOf(1540).size();
    return center::testing::runAnsweringSaveDialog(
        [&] {
          if (!press(kScanButton)) return -1;
          UiDriver patient(60000);
          if (!patient.waitUntil([&] { return page->sentOf(1540).size() > before; })) return -1;
          return static_cast<int>(page->sentOf(1540).back().wParam);
        },
        name, seen);
  }

  center::testing::CenterResources resources_;
  ScanRig rig{Road::Usb};
  center::testing::TaskDialogsScript* dialogs = nullptr;
  std::vector<std::string> temporaryBefore;
  UiDriver ui;
  std::unique_ptr<ScanPanelWindow<ScanToControlDlg>> page;
  int presses = 0;
};

TEST_F(ScanPanelRoadTest, AScanToAFileHoldsTheGlassUnderTheWindowSelectedInThePreview) {
  SaveDialogSeen seen;
  ASSERT_EQ(scanTo("C:\\Scans\\glass.jpg", seen), 1);
  EXPECT_TRUE(seen.shown);
  // The simulator was asked for that window.
  const auto scans = rig.device().flatbedScans();
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].xMils, 1000);
  EXPECT_EQ(scans[0].widthMils, 4000);
  Picture written;
  ASSERT_EQ(readPicture("C:\\Scans\\glass.jpg", written), "");
  EXPECT_EQ(written.width, 600);
  EXPECT_EQ(written.height, 450);
  const scan::testing::Difference difference =
      scan::testing::compare(written, scan::testing::glassView(*sim::Glass::defaultPage(), kWindow.left, kWindow.top,
                                                               kWindow.width, kWindow.height, 150, 150, SC_COLOR_RGB));
  EXPECT_LT(difference.mean, 6.0);
  EXPECT_LT(difference.farShare, 0.03);
  // The raw scan of the same window through the scan core alone.
  scan::testing::ScanCoreLibrary library;
  scan::testing::ScanCoreLibrary::Core core(library);
  scan::testing::ScanCoreLibrary::ScanRecord raw(library);
  ASSERT_TRUE(core && raw);
  raw->SetDeviceName(rig.deviceName().c_str());
  raw->SetScanWindow(kWindow.left, kWindow.top, kWindow.width, kWindow.height);
  raw->SetResolution(150, 150);
  int colour = SC_COLOR_RGB;
  raw->SetColorFormat(&colour);
  HGLOBAL dib = nullptr;
  ASSERT_EQ(core->AcquireImage(&dib, raw.get(), nullptr, 0), SC_OK);
  Picture rawPicture;
  const std::string read = scan::testing::readDib(dib, rawPicture);
  GlobalFree(dib);
  ASSERT_EQ(read, "");
  ASSERT_EQ(rawPicture.width, written.width);
  ASSERT_EQ(rawPicture.height, written.height);
  const scan::testing::Difference fromRaw = scan::testing::compare(written, rawPicture);
  EXPECT_LT(fromRaw.mean, 4.0);
  EXPECT_LT(fromRaw.farShare, 0.02);
  EXPECT_EQ(filesLike("C:\\Scans\\*"), std::vector<std::string>{"glass.jpg"});
  EXPECT_EQ(temporaryEntries(), temporaryBefore);
  // The new file is shown in the file view.
  EXPECT_EQ(page->read<std::vector<std::string>>([&] { return page->main().filesShown; }),
            std::vector<std::string>{"C:\\Scans\\|glass"});
}

// The clipboard: the page under the window as a DIB in the layer's
// clipboard, no file and no save dialog.
TEST_F(ScanPanelRoadTest, AScanToTheClipboardLeavesTheWindowsPageThereAsADib) {
  ASSERT_TRUE(ui.selectText(page->control(kDestinationList), "Clipboard"));
  ASSERT_TRUE(press(kColourPhoto));
  ASSERT_TRUE(ui.select(page->control(kQualityList), 1));
  const std::size_t before = page->sentOf(1540).size();
  ASSERT_TRUE(press(kScanButton));
  UiDriver patient(60000);
  ASSERT_TRUE(patient.waitUntil([&] { return page->sentOf(1540).size() > before; }));
  EXPECT_EQ(page->sentOf(1540).back(), (Sent{1540, 1}));
  ASSERT_TRUE(OpenClipboard(nullptr));
  Picture held;
  const std::string read = scan::testing::readDib(GetClipboardData(CF_DIB), held);
  CloseClipboard();
  ASSERT_EQ(read, "");
  EXPECT_EQ(held.width, 600);
  EXPECT_EQ(held.height, 450);
  const scan::testing::Difference difference =
      scan::testing::compare(held, scan::testing::glassView(*sim::Glass::defaultPage(), kWindow.left, kWindow.top,
                                                            kWindow.width, kWindow.height, 150, 150, SC_COLOR_RGB));
  EXPECT_LT(difference.mean, 6.0);
  EXPECT_TRUE(filesLike("C:\\Scans\\*").empty());
}

// An e-mail program that Windows names but that is not there: the e-mail
// task cannot serve the scan, and the same scan goes to a file.
TEST_F(ScanPanelRoadTest, WithoutAWorkingEmailProgramTheScanGoesToAFile) {
  page.reset();
  center::testing::setDefaultMailProgram("Gone Mail");
  page = std::make_unique<ScanPanelWindow<ScanToControlDlg>>(std::make_unique<ScanToControlDlg>());
  page->onPanel([&] { page->main().selectedArea = kWindow; });
  ASSERT_TRUE(ui.selectText(page->control(kDestinationList), "E-mail (Gone Mail)"));
  ASSERT_TRUE(press(kColourPhoto));
  ASSERT_TRUE(ui.select(page->control(kQualityList), 1));
  SaveDialogSeen seen;
  ASSERT_EQ(scanTo("C:\\Scans\\mail.jpg", seen), 1);
  EXPECT_TRUE(seen.shown);
  Picture written;
  ASSERT_EQ(readPicture("C:\\Scans\\mail.jpg", written), "");
  EXPECT_EQ(written.width, 600);
  EXPECT_EQ(written.height, 450);
  // The person was told there is no e-mail program.
  const std::vector<unsigned> kinds = dialogs->kinds();
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), unsigned{AIO_DLG_NO_EMAIL}), kinds.end());
}

// The faults of the road: the device sends fewer bytes than the window, or
// goes away mid-scan (and comes back). Neither leaves a file, both are
// posted as failures, and the next scan of the same panel gives the whole
// file.
TEST_F(ScanPanelRoadTest, AScanCutShortOrADeviceLostLeavesNoFileIsPostedAndThePanelScansAgain) {
  const struct {
    const char* what;
    bool lost;
  } cases[] = {{"a scan cut short", false}, {"the device lost mid-scan", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    page->onPanel([&] { page->main().filesShown.clear(); });
    if (c.lost) {
      rig.usbDevice()->disconnectAfterScanBytes(60000, std::chrono::milliseconds(300));
    } else {
      rig.device().setGlass(nullptr);
      rig.device().setCpdScan(sim::Bytes(600u * 450 * 3 - 300), 16384, 0);
    }
    SaveDialogSeen seen;
    const int result = scanTo("C:\\Scans\\broken.jpg", seen);
    EXPECT_NE(result, 1);
    EXPECT_NE(result, -1);  // posted
    EXPECT_FALSE(fileExists("C:\\Scans\\broken.jpg"));
    EXPECT_TRUE(filesLike("C:\\Scans\\*").empty());
    EXPECT_EQ(temporaryEntries(), temporaryBefore);
    EXPECT_TRUE(page->read<std::vector<std::string>>([&] { return page->main().filesShown; }).empty());

    rig.device().setGlass(sim::Glass::defaultPage());
    rig.device().setCpdScan({}, 16384, 0);
    if (c.lost)
      ASSERT_TRUE(rig.usbDevice()->waitUntil(
          [](const sim::SimDevice& d) { return d.count("disconnects") >= 1 && d.isPlugged(); },
          std::chrono::seconds(20)));
    SaveDialogSeen again;
    ASSERT_EQ(scanTo("C:\\Scans\\again.jpg", again), 1);
    Picture written;
    ASSERT_EQ(readPicture("C:\\Scans\\again.jpg", written), "");
    EXPECT_EQ(written.width, 600);
    EXPECT_EQ(written.height, 450);
    ASSERT_TRUE(DeleteFileA("C:\\Scans\\again.jpg"));
  }
}

}  // namespace
}  // namespace scan_panel_e2e
