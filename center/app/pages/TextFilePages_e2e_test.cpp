// The edit text and scan file pages end to end, as a person meets them: the
// page builds the real task of the framework (PNQTafcn), which scans the
// simulator's glass on USB through the real scan core. A page of text sent
// to a text application of the list: the text is recognised and the
// program is started on a text file that holds the page's words. A scan to
// a file: the file the person names in the save dialog holds the glass
// under the window selected in the preview, and the main window is asked
// to show it in the file view while the page stays; in the center's main
// window, opened from the page, the file view shows the file's folder.
#include "center/app/pages/EditTextPage.h"
#include "center/app/pages/ScanFilePage.h"
#include "center/app/pages/testing/TaskPageWindow.h"
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/testing/MainDlgOnRig.h"
#include "center/app/testing/RoadDoubles.h"
#include "center/app/testing/ScanRoad.h"
#include "center/testing/AppListTesting.h"
#include "center/testing/CenterResources.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/FilePictures.h"
#include "center/testing/SaveDialogDriver.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "platform/files/files.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "scan/testing/ScanRig.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The test's look at the main window's members, on the window's own thread.
class AIOMainDlgPeer {
 public:
  static RightSidePropSheet& rightSheet(AIOMainDlg& dialog) { return dialog.m_rightSheet; }
  static FilePreviewPage& filePreview(AIOMainDlg& dialog) { return dialog.m_leftSheet.m_filePreviewPage; }
  static BOOL fileView(AIOMainDlg& dialog) { return dialog.m_bFileView; }
};

namespace text_file_pages_e2e {
namespace {

using center::pages::testing::TaskPageWindow;
using center::testing::appRecord;
using center::testing::filesLike;
using center::testing::fileText;
using center::testing::readPicture;
using center::testing::SaveDialogSeen;
using center::testing::temporaryEntries;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;
using scan::testing::Picture;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr int kAction = 1011, kApplications = 1126, kQualityList = 1132;
// The window the person dragged in the preview: the text lines of the
// default page, and a part of the page with its photos.
constexpr AIO_SCAN_AREA kTextLines{0.5f, 0.4f, 7.5f, 1.9f, 0};
constexpr AIO_SCAN_AREA kWindow{1.0f, 2.5f, 4.0f, 3.0f, 0};
constexpr const char* kWriter = "C:\\Apps\\writer.exe";

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

class TextFilePagesRoadTest : public center::app::testing::ScanRoadTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScanRoadTest::SetUp());
    ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    center::testing::setDefaultMailProgram("");
  }
  bool press(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    const int shift = (++presses % 2) ? -4 : 4;
    return ui.clickAt(window, POINT{client.right / 2 + shift, client.bottom / 2});
  }

  UiDriver ui;
  int presses = 0;
};

TEST_F(TextFilePagesRoadTest, APageOfTextReachesTheTextApplicationAsATextFileOfItsWords) {
  ASSERT_TRUE(platform::registerProgram("writer.exe", platform::programFolder() + "/scan_director_application_double"));
  center::testing::storeAppList({appRecord("Writer", "Writer", kWriter, "TXT")}, -1);
  HANDLE runs = CreateSemaphoreA(nullptr, 0, 100, "ScanApplicationRuns");
  ASSERT_NE(runs, nullptr);
  {
    TaskPageWindow<EditTextPage> page(std::make_unique<EditTextPage>(), false);
    page.onPage([&] { page.main().selectedArea = kTextLines; });
    ASSERT_TRUE(ui.selectText(page.control(kApplications), "Writer"));
    ASSERT_TRUE(press(page.control(kAction)));
    UiDriver patient(120000);
    ASSERT_TRUE(patient.waitUntil([&] { return page.goBackCalls() == 1; }));
  }
  ASSERT_EQ(WaitForSingleObject(runs, 20000), WAIT_OBJECT_0);
  CloseHandle(runs);
  // The window of text lines, scanned in colour as a document.
  const auto scans = rig.device().flatbedScans();
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].xMils, 500);
  EXPECT_EQ(scans[0].widthMils, 7500);
  EXPECT_EQ(scans[0].format, sim::ScanFormat::Colour);
  center::app::testing::ApplicationRun run;
  ASSERT_NO_FATAL_FAILURE(center::app::testing::expectOneApplicationRun(kWriter, run));
  EXPECT_EQ(lowered(run.file.substr(run.file.size() - 4)), ".txt");
  const std::string text = lowered(run.bytes);
  for (const std::string& line : sim::DefaultPage::textLines()) {
    std::istringstream each(lowered(line));
    for (std::string word; each >> word;) EXPECT_NE(text.find(word), std::string::npos) << word << " in:\n" << text;
  }
  // The application is remembered for the next time.
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  ASSERT_TRUE(key.Open(nullptr, "AIO", 0, KEY_READ));
  char name[261] = {};
  DWORD size = 260, type = 0;
  key.Read(reinterpret_cast<BYTE*>(name), &size, &type, "LastTextApp");
  EXPECT_STREQ(name, "Writer");
}

TEST_F(TextFilePagesRoadTest, AScanToAFileHoldsTheGlassAndIsShownInTheFileViewWhileThePageStays) {
  const std::vector<std::string> temporaryBefore = temporaryEntries();
  TaskPageWindow<ScanFilePage> page(std::make_unique<ScanFilePage>(), false);
  page.onPage([&] { page.main().selectedArea = kWindow; });
  // A colour photo at 100 dots per inch.
  ASSERT_TRUE(ui.select(page.control(kQualityList), 1));
  SaveDialogSeen seen;
  const int shown = center::testing::runAnsweringSaveDialog(
      [&] {
        if (!press(page.control(kAction))) return -1;
        UiDriver patient(120000);
        if (!patient.waitUntil([&] {
              return !page.read<std::vector<std::string>>([&] { return page.main().filesShown; }).empty();
            }))
          return -1;
        return 1;
      },
      "C:\\Scans\\glass.jpg", seen);
  ASSERT_EQ(shown, 1);
  EXPECT_TRUE(seen.shown);
  const auto scans = rig.device().flatbedScans();
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].xMils, 1000);
  EXPECT_EQ(scans[0].yMils, 2500);
  EXPECT_EQ(scans[0].widthMils, 4000);
  Picture written;
  ASSERT_EQ(readPicture("C:\\Scans\\glass.jpg", written), "");
  EXPECT_EQ(written.width, 400);
  EXPECT_EQ(written.height, 300);
  center::app::testing::expectGlassUnder(written, kWindow, 100);
  EXPECT_EQ(filesLike("C:\\Scans\\*"), std::vector<std::string>{"glass.jpg"});
  EXPECT_EQ(temporaryEntries(), temporaryBefore);
  const auto filesShown = page.read<std::vector<std::string>>([&] { return page.main().filesShown; });
  ASSERT_EQ(filesShown.size(), 1u);
  EXPECT_EQ(filesShown[0].substr(0, filesShown[0].find('|')), "C:\\Scans\\");
  EXPECT_EQ(filesShown[0].substr(filesShown[0].find('|') + 1), "glass.jpg");
  EXPECT_EQ(page.goBackCalls(), 0);
}

// From the main window: the scan file page shown as its task link shows it,
// Save pressed and the file named. A picture: the main window goes to its
// file view on the file's folder, where the new file is listed. A PDF where
// the edition has no document manager: the file view refuses it, and the
// main window stays in its scan view on the page.
TEST_F(TextFilePagesRoadTest, InTheMainWindowASavedPictureOpensTheFileViewOnItsFolderAndAPdfDoesNot) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans\\Saved", nullptr));
  const struct {
    const char* file;
    bool fileView;
  } cases[] = {{"C:\\Scans\\Saved\\letter.jpg", true}, {"C:\\Scans\\Saved\\letter.pdf", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    center::app::testing::DrivenMainDlg dialog;
    HWND window = nullptr;
    auto onDialog = [&](const std::function<void()>& action) { center::app::testing::onDialogThread(window, action); };
    auto fileView = [&] {
      BOOL on = FALSE;
      onDialog([&] { on = AIOMainDlgPeer::fileView(dialog); });
      return on != FALSE;
    };
    shownWhileDriven<INT_PTR>(
        [&] { return center::app::testing::runAsMainWindow(dialog); },
        [&](UiDriver& driver) {
          window = driver.waitFor(Query::ofClass("#32770").withText("Scanner Center - <" + rig.deviceName() + ">"));
          ASSERT_NE(window, nullptr);
          // The file view's first folder is loaded on a timer of the start.
          ASSERT_TRUE(driver.waitUntil([&] {
            int pending = 1;
            onDialog([&] { pending = AIOMainDlgPeer::filePreview(dialog).m_bInitialLoadPending; });
            return pending == 0;
          }));
          HWND pageWindow = nullptr;
          onDialog([&] {
            AIOMainDlgPeer::rightSheet(dialog).ShowPage(RightSidePropSheet::kScanFilePage);
            pageWindow = AIOMainDlgPeer::rightSheet(dialog).m_scanFilePage.m_hWnd;
          });
          ASSERT_NE(pageWindow, nullptr);
          ASSERT_TRUE(driver.isVisible(pageWindow));
          // A colour document at 100 dots per inch: the whole page.
          ASSERT_TRUE(press(::GetDlgItem(pageWindow, ScanFilePage::kColourDocument)));
          ASSERT_TRUE(driver.select(::GetDlgItem(pageWindow, kQualityList), 1));
          // Save pressed; the save dialog comes once the page is scanned,
          // and the person names the file and clicks its Save.
          ASSERT_TRUE(press(::GetDlgItem(pageWindow, kAction)));
          UiDriver patient(120000);
          HWND save = patient.waitFor(Query::ofText("Save As"));
          ASSERT_NE(save, nullptr);
          HWND box = driver.child(save, edt1);
          ASSERT_TRUE(driver.focusOn(box));
          SendMessageA(box, EM_SETSEL, 0, -1);
          ASSERT_TRUE(driver.type(box, c.file));
          ASSERT_TRUE(driver.click(driver.child(save, IDOK)));
          if (c.fileView) {
            ASSERT_TRUE(patient.waitUntil(fileView));
            Picture written;
            ASSERT_EQ(readPicture(c.file, written), "");
            EXPECT_EQ(written.width, 850);
            EXPECT_EQ(written.height, 1100);
            std::string folder;
            std::vector<std::string> listed;
            ASSERT_TRUE(driver.waitUntil([&] {
              onDialog([&] {
                CGUIListCtrl& files = AIOMainDlgPeer::filePreview(dialog).GetFileList();
                folder = files.GetCurrentDir();
                listed.clear();
                for (int item = 0; item < files.GetItemCount(); ++item)
                  if (const tagLVDATA* record = files.GetItemRecord(item))
                    listed.push_back(CGUIListCtrl::GetFileNameFromPath(const_cast<char*>(record->status.m_szFullName)));
              });
              return !listed.empty();
            })) << folder;
            EXPECT_EQ(folder, "C:\\Scans\\Saved\\");
            EXPECT_EQ(listed, std::vector<std::string>{"letter.jpg"});
          } else {
            // The PDF written whole, and the press handled to its end.
            ASSERT_TRUE(patient.waitUntil([&] {
              const std::string pdf = fileText(c.file);
              return pdf.rfind("%PDF-", 0) == 0 && pdf.find("%%EOF") != std::string::npos;
            }));
            ASSERT_TRUE(platform::user::waitForQueueToDrain(window, 60000));
            EXPECT_FALSE(fileView());
            int shown = -1;
            onDialog([&] { shown = AIOMainDlgPeer::rightSheet(dialog).GetActiveIndex(); });
            EXPECT_EQ(shown, RightSidePropSheet::kScanFilePage);
            EXPECT_TRUE(driver.isVisible(pageWindow));
          }
          ::PostMessageA(window, WM_CLOSE, 0, 0);
        });
  }
}

}  // namespace
}  // namespace text_file_pages_e2e
