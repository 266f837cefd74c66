// The scan panel end to end, as a person meets it: the panel builds the
// real task of the framework (PNQTafcn), which scans the simulator's glass
// on USB through the real scan core and writes the file the person names
// in the save dialog; the main window gives the area selected in the
// preview. A scan cut short and a device lost mid-scan leave no file that
// looks whole, are posted as failures, and the panel scans again. The
// other destinations: an application of the list started on a file of the
// glass, the fax printer printing the page, the document manager (where
// the edition sends files there) started on the saved file, and a message
// in the root's outbox.
#include "center/app/panels/ScanToControlDlg.h"
#include "center/app/panels/testing/CopyPanelTesting.h"
#include "center/app/panels/testing/ScanPanelWindow.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/testing/RoadDoubles.h"
#include "center/app/testing/ScanRoad.h"
#include "center/tasks/OpenDocMGRTask.h"
#include "center/testing/AppListTesting.h"
#include "center/testing/CenterResources.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/FilePictures.h"
#include "center/testing/SaveDialogDriver.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "platform/files/files.h"
#include "platform/mapi/mapi.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "scan/director/testing/Outbox.h"
#include "scan/testing/ScanRig.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/testing/PrinterDouble.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace scan_panel_e2e {
namespace {

using center::panels::testing::ScanPanelWindow;
using center::panels::testing::Sent;
using center::testing::applicationRuns;
using center::testing::appRecord;
using center::testing::fileExists;
using center::testing::filesLike;
using center::testing::fileText;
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

class ScanPanelRoadTest : public center::app::testing::ScanRoadTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScanRoadTest::SetUp());
    ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    center::testing::setDefaultMailProgram("");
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
    ScanRoadTest::TearDown();
  }
  // The panel again, on the center's application list as it is now.
  void reopen() {
    page.reset();
    page = std::make_unique<ScanPanelWindow<ScanToControlDlg>>(std::make_unique<ScanToControlDlg>());
    page->onPanel([&] { page->main().selectedArea = kWindow; });
  }
  // Scan pressed: the result the panel posted (-1 when none came).
  int scanNow() {
    const std::size_t before = page->sentOf(1540).size();
    UiDriver patient(60000);
    if (!press(kScanButton, patient)) return -1;
    if (!patient.waitUntil([&] { return page->sentOf(1540).size() > before; })) return -1;
    return static_cast<int>(page->sentOf(1540).back().wParam);
  }
  // A click as a person's: one spot never twice in a row, so that two
  // clicks of one control are no double-click. The scan runs in the click
  // of its button: that click is taken by a driver as patient as the wait
  // for the scan's result.
  bool press(int id) { return press(id, ui); }
  bool press(int id, const UiDriver& by) {
    HWND window = page->control(id);
    RECT client{};
    ::GetClientRect(window, &client);
    const int shift = (++presses % 2) ? -6 : 6;
    return by.clickAt(window, POINT{client.right / 2 + shift, client.bottom / 2});
  }
  // Scan pressed; the save dialog answered with `name`. The result the
  // panel posted.
  int scanTo(const std::string& name, SaveDialogSeen& seen) {
    const std::size_t before = page->sentOf(1540).size();
    return center::testing::runAnsweringSaveDialog(
        [&] {
          UiDriver patient(60000);
          if (!press(kScanButton, patient)) return -1;
          if (!patient.waitUntil([&] { return page->sentOf(1540).size() > before; })) return -1;
          return static_cast<int>(page->sentOf(1540).back().wParam);
        },
        name, seen);
  }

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
  center::app::testing::expectGlassUnder(written, kWindow, 150);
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
            std::vector<std::string>{"C:\\Scans\\|glass.jpg"});
}

// The clipboard: the page under the window as a DIB in the layer's
// clipboard, no file and no save dialog.
TEST_F(ScanPanelRoadTest, AScanToTheClipboardLeavesTheWindowsPageThereAsADib) {
  ASSERT_TRUE(ui.selectText(page->control(kDestinationList), "Clipboard"));
  ASSERT_TRUE(press(kColourPhoto));
  ASSERT_TRUE(ui.select(page->control(kQualityList), 1));
  const std::size_t before = page->sentOf(1540).size();
  UiDriver patient(60000);
  ASSERT_TRUE(press(kScanButton, patient));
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

// The glass under the window at 150 dots per inch, as a picture shows it.
void expectTheWindowsGlass(const Picture& picture) {
  EXPECT_EQ(picture.width, 600);
  EXPECT_EQ(picture.height, 450);
  center::app::testing::expectGlassUnder(picture, kWindow, 150);
}

// A photo application of the list: the panel scans the window and the
// program is started on a file of it, which it finds whole.
TEST_F(ScanPanelRoadTest, AnApplicationOfTheListIsStartedOnAFileOfTheWindowsGlass) {
  constexpr const char* kViewer = "C:\\Apps\\viewer.exe";
  ASSERT_TRUE(platform::registerProgram("viewer.exe", platform::programFolder() + "/scan_director_application_double"));
  center::testing::storeAppList({appRecord("Photo Viewer", "Viewer", kViewer, "JPG,BMP")}, -1);
  reopen();
  HANDLE runs = CreateSemaphoreA(nullptr, 0, 100, "ScanApplicationRuns");
  ASSERT_NE(runs, nullptr);
  ASSERT_TRUE(ui.selectText(page->control(kDestinationList), "Photo Viewer"));
  // A photo application brings the colour photo; the best quality of it.
  ASSERT_TRUE(ui.select(page->control(kQualityList), 1));
  EXPECT_EQ(scanNow(), 1);
  ASSERT_EQ(WaitForSingleObject(runs, 20000), WAIT_OBJECT_0);
  CloseHandle(runs);
  const auto scans = rig.device().flatbedScans();
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].xMils, 1000);
  EXPECT_EQ(scans[0].yMils, 2500);
  EXPECT_EQ(scans[0].format, sim::ScanFormat::Colour);
  center::app::testing::ApplicationRun run;
  ASSERT_NO_FATAL_FAILURE(center::app::testing::expectOneApplicationRun(kViewer, run));
  Picture handed;
  ASSERT_EQ(center::testing::pictureOfBytes(run.bytes, handed), "");
  expectTheWindowsGlass(handed);
  // Nothing was saved where the person keeps files, no save dialog shown.
  EXPECT_TRUE(filesLike("C:\\Scans\\*").empty());
  const std::vector<unsigned> kinds = dialogs->kinds();
  EXPECT_EQ(std::find(kinds.begin(), kinds.end(), unsigned{AIO_DLG_ATTACHMENT}), kinds.end());
}

// The fax: the panel's black-and-white document scanned from the window
// and printed as one letter page, black and white, by the printer of the
// fax driver the user chose.
TEST_F(ScanPanelRoadTest, AFaxPrintsTheWindowsPageOnTheFaxPrinterInBlackAndWhite) {
  constexpr const char* kDriver = "Office Fax";
  constexpr const char* kPrinter = "Office Fax Printer";
  ASSERT_TRUE(center::testing::addPrinter(kPrinter, kDriver));
  ASSERT_TRUE(ui::testing::SetDoublePapers(
      kPrinter, {{1, 0, 850, 1100, 25, 25, 800, 1050}, {5, 0, 850, 1400, 25, 25, 800, 1350}}, 100, 100));
  // The edition's print-to-fax scans a fax at 200 dots per inch; without
  // it the panel's fax quality does, the 150 entry outside Japan.
  const struct {
    const char* what;
    bool shipped;
    int dpi;
  } cases[] = {{"the edition as shipped", true, 200}, {"without print-to-fax", false, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<ui::testing::OptionLibrary> edition;
    if (!c.shipped)
      edition = std::make_unique<ui::testing::OptionLibrary>(
          "pnqtjswr.dll", std::vector<ui::testing::Option>{ui::testing::number("IDO_PRINTTOFAX", 0)});
    // The user chose the fax driver (in the center key of the edition).
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    registry.Write("FaxDriver", reinterpret_cast<const BYTE*>(kDriver), static_cast<DWORD>(std::strlen(kDriver) + 1),
                   REG_SZ);
    reopen();
    dialogs->answer(AIO_DLG_NEXT_PAGE_EMAIL_FAX, {AIO_DLG_NO});
    const std::size_t scansBefore = rig.device().flatbedScans().size();
    ASSERT_TRUE(ui.selectText(page->control(kDestinationList), "Fax"));
    EXPECT_EQ(scanNow(), 1);
    const auto scans = rig.device().flatbedScans();
    ASSERT_EQ(scans.size(), scansBefore + 1);
    EXPECT_EQ(scans.back().xDpi, c.dpi);
    EXPECT_EQ(scans.back().xMils, 1000);
    EXPECT_EQ(scans.back().widthMils, 4000);
    EXPECT_NE(scans.back().format, sim::ScanFormat::Colour);
    const std::vector<std::vector<std::string>> pages = center::app::testing::printerDoublePages();
    // One page more, letter, black and white, at the fax printer.
    ASSERT_EQ(pages.size(), scansBefore + 1);
    ASSERT_GE(pages.back().size(), 3u);
    EXPECT_EQ(pages.back()[0], kPrinter);
    EXPECT_EQ(pages.back()[1], "1");
    EXPECT_EQ(pages.back()[2], "1");
    EXPECT_TRUE(filesLike("C:\\Scans\\*").empty());
    EXPECT_EQ(temporaryEntries(), temporaryBefore);
  }
}

// The document manager where the edition sends files there: its entry of
// the list scans to the file the person names, and the document manager
// is started on that file; a document file of the file destination goes
// there too. Without the option the file view shows the file instead.
TEST_F(ScanPanelRoadTest, TheDocumentManagerIsStartedOnTheFileThePersonSaved) {
  ASSERT_TRUE(
      platform::registerProgram("DocMgrPM.exe", platform::programFolder() + "/scan_director_application_double"));
  const struct {
    const char* destination;
    bool option;
    const char* file;
    bool started;
  } cases[] = {
      {"Document Manager", true, "C:\\Scans\\manager.jpg", true},
      {"File", true, "C:\\Scans\\document.pdf", true},
      {"Document Manager", false, "C:\\Scans\\kept.jpg", false},
  };
  HANDLE runs = CreateSemaphoreA(nullptr, 0, 100, "ScanApplicationRuns");
  ASSERT_NE(runs, nullptr);
  std::size_t runsBefore = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.destination) + (c.option ? " on " : " off ") + c.file);
    ui::testing::OptionLibrary edition(
        "pnqtjswr.dll", c.option ? std::vector<ui::testing::Option>{center::panels::testing::on("IDO_SMBTARGET")}
                                 : std::vector<ui::testing::Option>{});
    // The list in the center key of this edition.
    center::testing::storeAppList({appRecord("Document Manager", "Documents", kDocumentManagerPath, "PDF")}, -1);
    reopen();
    ASSERT_TRUE(ui.selectText(page->control(kDestinationList), c.destination));
    ASSERT_TRUE(press(kColourPhoto));
    ASSERT_TRUE(ui.select(page->control(kQualityList), 1));
    SaveDialogSeen seen;
    EXPECT_EQ(scanTo(c.file, seen), 1);
    EXPECT_TRUE(seen.shown);
    ASSERT_TRUE(fileExists(c.file));
    const std::vector<std::string> shown =
        page->read<std::vector<std::string>>([&] { return page->main().filesShown; });
    if (!c.started) {
      EXPECT_EQ(WaitForSingleObject(runs, 0), static_cast<DWORD>(WAIT_TIMEOUT));
      EXPECT_EQ(applicationRuns().size(), runsBefore);
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], "C:\\Scans\\|kept.jpg");
      continue;
    }
    ASSERT_EQ(WaitForSingleObject(runs, 20000), WAIT_OBJECT_0);
    const auto started = applicationRuns();
    ASSERT_EQ(started.size(), runsBefore + 1);
    const std::vector<std::string>& words = started.back();
    ++runsBefore;
    // The program, the file the person saved (and its size as it found it).
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0], kDocumentManagerPath);
    EXPECT_EQ(words[1], c.file);
    EXPECT_EQ(words[2], std::to_string(fileText(c.file).size()));
    EXPECT_TRUE(shown.empty());
    if (std::strstr(c.file, ".jpg")) {
      Picture saved;
      ASSERT_EQ(readPicture(c.file, saved), "");
      expectTheWindowsGlass(saved);
    }
  }
  CloseHandle(runs);
}

// E-mail with the user's mail program: one message in the root's outbox
// whose attachment, under the name the person gave it, is the window's
// glass; nothing is saved and nothing of the scan is left behind.
TEST_F(ScanPanelRoadTest, AnEmailCarriesTheWindowsGlassUnderTheNameThePersonGaveIt) {
  // The layer's mail client, the one Windows names.
  platform::mapi::registerMailClient();
  center::testing::setDefaultMailProgram("Outbox Mail");
  reopen();
  {
    std::lock_guard<std::mutex> hold(dialogs->lock);
    dialogs->attachmentName = "Window.jpg";
    dialogs->rotation = 0;
  }
  dialogs->answer(AIO_DLG_NEXT_PAGE_EMAIL_FAX, {AIO_DLG_NO});  // one page
  ASSERT_TRUE(ui.selectText(page->control(kDestinationList), "E-mail (Outbox Mail)"));
  ASSERT_TRUE(ui.select(page->control(kQualityList), 1));
  EXPECT_EQ(scanNow(), 1);
  const std::vector<platform::mapi::SentMessage> outbox = platform::mapi::outbox();
  ASSERT_EQ(outbox.size(), 1u);
  const std::map<std::string, std::string> attachments = scan::testing::attachmentsOf(outbox[0].hostPath);
  ASSERT_EQ(attachments.size(), 1u);
  EXPECT_EQ(attachments.begin()->first, "Window.jpg");
  Picture attached;
  ASSERT_EQ(center::testing::pictureOfBytes(attachments.begin()->second, attached), "");
  expectTheWindowsGlass(attached);
  EXPECT_TRUE(filesLike("C:\\Scans\\*").empty());
  EXPECT_EQ(temporaryEntries(), temporaryBefore);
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
