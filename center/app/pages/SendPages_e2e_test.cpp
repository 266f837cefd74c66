// The send pages end to end, as a person meets them: the e-mail and fax
// pages build the real tasks of the framework (PNQTafcn), which scan the
// simulator's glass on USB through the real scan core. An e-mail of the
// glass lands in the root's outbox under the name the person gave it
// (without a working e-mail program the scan goes to the file the person
// names instead); the file view's photos mailed at 50 percent arrive at
// half their size; a fax of the glass is printed on the printer of the
// user's fax driver. The main
// window gives the area selected in the preview and the chosen files.
#include "center/app/pages/EmailPage.h"
#include "center/app/pages/FaxPage.h"
#include "center/app/pages/testing/SendPageWindow.h"
#include "center/app/panels/testing/ScanPanelWindow.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/testing/RoadDoubles.h"
#include "center/app/testing/ScanRoad.h"
#include "center/testing/AppListTesting.h"
#include "center/testing/CenterResources.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/FilePictures.h"
#include "center/testing/Pictures.h"
#include "center/testing/SaveDialogDriver.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "platform/mapi/mapi.h"
#include "platform/user/testing/UiDriver.h"
#include "scan/director/testing/Outbox.h"
#include "scan/testing/ScanRig.h"
#include "ui/testing/PrinterDouble.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace send_pages_e2e {
namespace {

using center::pages::testing::PageSent;
using center::pages::testing::SendPageWindow;
using center::testing::filesLike;
using center::testing::temporaryEntries;
using platform::user::testing::UiDriver;
using scan::testing::Picture;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr int kAction = 1011, kQuality = 1139, kIntent = 2162, kScale = 1145;
// The window the person dragged in the preview.
constexpr AIO_SCAN_AREA kWindow{1.0f, 2.5f, 4.0f, 3.0f, 0};

class SendPagesRoadTest : public center::app::testing::ScanRoadTest {
 protected:
  void SetUp() override {
    // The controls' lists take their texts from the controls' resources,
    // which are Chinese (PRC).
    platform::setRootSetting("codepage", "936");
    ASSERT_NO_FATAL_FAILURE(ScanRoadTest::SetUp());
    temporaryBefore = temporaryEntries();
  }
  // The layer's mail client as the user's e-mail program.
  void useOutboxMail() {
    platform::mapi::registerMailClient();
    center::testing::setDefaultMailProgram("Outbox Mail");
  }
  // The action pressed; the result the page posted (-1 when none came).
  template <class Page>
  int pressAction(SendPageWindow<Page>& page) {
    const std::size_t before = page.sentOf(1540).size();
    RECT client{};
    ::GetClientRect(page.control(kAction), &client);
    // The task runs in the click: the click is as patient as the wait for
    // its result.
    UiDriver patient(60000);
    if (!patient.clickAt(page.control(kAction), POINT{client.right / 2, client.bottom / 2})) return -1;
    if (!patient.waitUntil([&] { return page.sentOf(1540).size() > before; })) return -1;
    return static_cast<int>(page.sentOf(1540).back().wParam);
  }
  template <class Page>
  bool selectIntent(SendPageWindow<Page>& page, int intent) {
    const int index = page.template read<int>([&] {
      CComboBox& list = page.page().m_intentList;
      for (int i = 0; i < list.GetCount(); ++i)
        if (static_cast<int>(list.GetItemData(i)) == intent) return i;
      return -1;
    });
    return index >= 0 && ui.select(page.control(kIntent), index);
  }

  std::vector<std::string> temporaryBefore;
  UiDriver ui;
};

// The scan view: the colour photo under the preview's window at the
// page's second quality, one page, mailed under the name the person gave
// it; the page goes back, and nothing of the scan is left behind.
TEST_F(SendPagesRoadTest, AnEmailOfTheGlassLandsInTheOutboxUnderTheNameThePersonGave) {
  useOutboxMail();
  {
    std::lock_guard<std::mutex> hold(dialogs->lock);
    dialogs->attachmentName = "Glass.jpg";
    dialogs->rotation = 0;
  }
  dialogs->answer(AIO_DLG_NEXT_PAGE_EMAIL_FAX, {AIO_DLG_NO});
  SendPageWindow<EmailPage> page(std::make_unique<EmailPage>());
  page.onPage([&] { page.main().selectedArea = kWindow; });
  ASSERT_TRUE(selectIntent(page, AIO_SCAN_COLOR_PHOTO));
  ASSERT_TRUE(ui.select(page.control(kQuality), 1));
  EXPECT_EQ(pressAction(page), 1);
  EXPECT_EQ(page.read<int>([&] { return page.sheet().goBackCalls; }), 1);

  const auto scans = rig.device().flatbedScans();
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].xMils, 1000);
  EXPECT_EQ(scans[0].yMils, 2500);
  EXPECT_EQ(scans[0].widthMils, 4000);
  EXPECT_EQ(scans[0].format, sim::ScanFormat::Colour);
  const std::vector<platform::mapi::SentMessage> outbox = platform::mapi::outbox();
  ASSERT_EQ(outbox.size(), 1u);
  const std::map<std::string, std::string> attachments = scan::testing::attachmentsOf(outbox[0].hostPath);
  ASSERT_EQ(attachments.size(), 1u);
  EXPECT_EQ(attachments.begin()->first, "Glass.jpg");
  Picture attached;
  ASSERT_EQ(center::testing::pictureOfBytes(attachments.begin()->second, attached), "");
  const int dpi = scans[0].xDpi;
  EXPECT_EQ(attached.width, sim::ScanSettings::pixels(4000, dpi));
  EXPECT_EQ(attached.height, sim::ScanSettings::pixels(3000, dpi));
  center::app::testing::expectGlassUnder(attached, kWindow, dpi);
  EXPECT_EQ(temporaryEntries(), temporaryBefore);
}

// An e-mail program that Windows names but that is not there: the e-mail
// task cannot send, and the page scans the same window to the file the
// person names instead, then goes back.
TEST_F(SendPagesRoadTest, WithoutAWorkingEmailProgramTheScanGoesToTheFileThePersonNames) {
  center::testing::setDefaultMailProgram("Gone Mail");
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  SendPageWindow<EmailPage> page(std::make_unique<EmailPage>());
  page.onPage([&] { page.main().selectedArea = kWindow; });
  ASSERT_TRUE(selectIntent(page, AIO_SCAN_COLOR_PHOTO));
  center::testing::SaveDialogSeen seen;
  EXPECT_EQ(center::testing::runAnsweringSaveDialog([&] { return pressAction(page); }, "C:\\Scans\\mail.jpg", seen), 1);
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(page.read<int>([&] { return page.sheet().goBackCalls; }), 1);
  EXPECT_TRUE(platform::mapi::outbox().empty());
  const auto scans = rig.device().flatbedScans();
  ASSERT_EQ(scans.size(), 1u);
  Picture written;
  ASSERT_EQ(center::testing::readPicture("C:\\Scans\\mail.jpg", written), "");
  EXPECT_EQ(written.width, sim::ScanSettings::pixels(4000, scans[0].xDpi));
  EXPECT_EQ(written.height, sim::ScanSettings::pixels(3000, scans[0].yDpi));
  // The person was told there is no e-mail program.
  const std::vector<unsigned> kinds = dialogs->kinds();
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), unsigned{AIO_DLG_NO_EMAIL}), kinds.end());
}

// The file view: two photos chosen in the list, mailed at 50 percent, are
// attached at half their width and height; the files themselves stay.
TEST_F(SendPagesRoadTest, TheFileViewMailsTheChosenPhotosAtHalfTheirSize) {
  useOutboxMail();
  ASSERT_TRUE(center::testing::writePicture("C:\\Photos\\beach.jpg", 400, 300, 100, platform::ImageFormat::Jpeg));
  ASSERT_TRUE(center::testing::writePicture("C:\\Photos\\hills.jpg", 240, 160, 100, platform::ImageFormat::Jpeg));
  SendPageWindow<EmailPage> page(std::make_unique<EmailPage>(), 1);
  page.onPage([&] {
    page.main().selectedPaths = std::string("C:\\Photos\\beach.jpg") + '\0' + "C:\\Photos\\hills.jpg" + '\0';
    page.main().sendSize = 40000;
    page.page().OnSelectionCountChanged(2);
  });
  ASSERT_TRUE(ui.select(page.control(kScale), 2));
  EXPECT_EQ(pressAction(page), 1);

  const std::vector<platform::mapi::SentMessage> outbox = platform::mapi::outbox();
  ASSERT_EQ(outbox.size(), 1u);
  const std::map<std::string, std::string> attachments = scan::testing::attachmentsOf(outbox[0].hostPath);
  ASSERT_EQ(attachments.size(), 2u);
  std::map<std::string, std::pair<int, int>> sizes;
  for (const auto& [name, bytes] : attachments) {
    Picture attached;
    ASSERT_EQ(center::testing::pictureOfBytes(bytes, attached), "") << name;
    sizes[name] = {attached.width, attached.height};
  }
  const std::map<std::string, std::pair<int, int>> halves = {{"beach.jpg", {200, 150}}, {"hills.jpg", {120, 80}}};
  EXPECT_EQ(sizes, halves);
  // The device scanned nothing; the person's files are as they were.
  EXPECT_TRUE(rig.device().flatbedScans().empty());
  Picture kept;
  ASSERT_EQ(center::testing::readPicture("C:\\Photos\\beach.jpg", kept), "");
  EXPECT_EQ(kept.width, 400);
  EXPECT_EQ(temporaryEntries(), temporaryBefore);
}

// A fax of the glass on the edition as shipped (it prints faxes through the
// printer, so the page offers no originals): the whole page scanned and
// printed as one page by the printer of the fax driver the user chose.
TEST_F(SendPagesRoadTest, AFaxOfTheGlassIsPrintedOnTheFaxDriversPrinter) {
  constexpr const char* kDriver = "Office Fax";
  constexpr const char* kPrinter = "Office Fax Printer";
  ASSERT_TRUE(center::testing::addPrinter(kPrinter, kDriver));
  ASSERT_TRUE(ui::testing::SetDoublePapers(
      kPrinter, {{1, 0, 850, 1100, 25, 25, 800, 1050}, {5, 0, 850, 1400, 25, 25, 800, 1350}}, 100, 100));
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  registry.Write("FaxDriver", reinterpret_cast<const BYTE*>(kDriver), static_cast<DWORD>(std::strlen(kDriver) + 1),
                 REG_SZ);
  dialogs->answer(AIO_DLG_NEXT_PAGE_EMAIL_FAX, {AIO_DLG_NO});
  SendPageWindow<FaxPage> page(std::make_unique<FaxPage>());
  // The area the main window gives for a whole-page original: Letter.
  page.onPage([&] { page.main().selectedArea = AIO_SCAN_AREA{0.0f, 0.0f, 8.5f, 11.0f, 0}; });
  EXPECT_EQ(pressAction(page), 1);
  EXPECT_EQ(page.read<int>([&] { return page.sheet().goBackCalls; }), 1);

  const auto scans = rig.device().flatbedScans();
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].xMils, 0);
  EXPECT_EQ(scans[0].widthMils, 8500);
  EXPECT_EQ(scans[0].lengthMils, 11000);
  const std::vector<std::vector<std::string>> pages = center::app::testing::printerDoublePages();
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_GE(pages[0].size(), 1u);
  EXPECT_EQ(pages[0][0], kPrinter);
  EXPECT_EQ(temporaryEntries(), temporaryBefore);
}

}  // namespace
}  // namespace send_pages_e2e
