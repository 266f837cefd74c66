// The modify-image page as a person uses it in both views: its texts and
// the action button by the view, the chosen file, the preview and the
// application list (an empty list disables the action), the chosen file
// opened with the application in the file view, a scan for the application
// in the scan view (for the document manager a scan to a file that it then
// opens), Back after every action whatever happened, the preview's colour
// and resolution, and the list read again at every activation.
#include "center/app/pages/ModifyImagePage.h"

#include "center/app/pages/testing/ImagePageWindow.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/testing/AppListTesting.h"
#include "center/testing/CenterResources.h"
#include "center/testing/Pictures.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using center::pages::testing::ImagePageWindow;
using center::pages::testing::ImageTaskCall;
using center::pages::testing::ScriptedPage;
using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;
using ModifyWindow = ImagePageWindow<ModifyImagePage>;

constexpr char kPhoto[] = "C:\\Users\\Anna\\Pictures\\garden.jpg";
// The page recognises the document manager by its path, so this value is what sends a test down
// the route with two tasks.
constexpr char kDocumentManager[] = "C:\\Program Files\\Nuvela K470\\PageManager\\DocMgrPM.exe";

tagVIEWAPPINFO photoApplication() {
  return center::testing::appRecord("Lumen Photo", "Lumen", "C:\\Program Files\\Lumen\\lumen.exe", "JPG,BMP");
}
// Its only file type is TXT, which keeps it out of the list of image applications. Tests use it to
// show the filter at work or to get an empty list.
tagVIEWAPPINFO textApplication() {
  return center::testing::appRecord("Plain Words", "Words", "C:\\Program Files\\Words\\words.exe", "TXT");
}
tagVIEWAPPINFO documentManager() { return center::testing::appRecord("Page Manager", "Pages", kDocumentManager, "JPG"); }

// The device name and the preview live in a holder shared by the whole process, so a test that
// changes them has to put them back for the next one.
class ModifyImagePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("codepage", "936");
    ASSERT_NE(resources.module(), nullptr);
    GetDevModeHolder().SetScanDeviceName(CString("Office AIO"));
  }
  void TearDown() override {
    // The window is destroyed before the device name is cleared, so no live page sees the change.
    window.reset();
    GetDevModeHolder().SetScanDeviceName(CString(""));
  }
  // Order matters: the old window goes first, then the list is stored, and only then is the page
  // created, because it reads the list while it initialises. Only the first element of answers is
  // used, and it becomes the answer of all four task types; with an empty vector the script's own
  // answers stay in place.
  void Start(bool fileView, const std::string& chosen, std::vector<tagVIEWAPPINFO> applications,
             std::vector<int> answers = {}) {
    window.reset();
    center::testing::storeAppList(std::move(applications), 0);
    window = std::make_unique<ModifyWindow>(fileView, chosen, [&](ScriptedPage<ModifyImagePage>& page) {
      for (int type : {AIO_TASK_SCAN_TO_APP, AIO_TASK_SCAN_TO_FILE, AIO_TASK_LAUNCH_APP, AIO_TASK_OPEN_DOC_MGR})
        if (!answers.empty()) page.script.answers[type] = {answers.front()};
    });
  }
  HWND Item(int id) { return window->control(id); }
  std::string Text(int id) { return ui.text(Item(id)); }

  center::testing::CenterResources resources;
  std::unique_ptr<ModifyWindow> window;
  UiDriver ui;
};

TEST_F(ModifyImagePageTest, TheFileViewShowsTheTitleLineByTheChosenFileAndHidesThePreviewLink) {
  const struct {
    const char* chosen;
    const char* title;
    bool action;
  } cases[] = {{kPhoto, "The chosen picture is ready.", true}, {"", "Choose a picture in the file list first.", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    Start(true, c.chosen, {photoApplication(), textApplication()});
    EXPECT_TRUE(ui.isVisible(Item(ModifyImagePage::kTitleLine)));
    EXPECT_FALSE(ui.isVisible(Item(ModifyImagePage::kPreviewLink)));
    EXPECT_EQ(Text(ModifyImagePage::kTitleLine), c.title);
    EXPECT_EQ(Text(ModifyImagePage::kInstruction),
              "Choose the application that opens the chosen picture and click Open.");
    EXPECT_EQ(ui.isEnabled(Item(ModifyImagePage::kActionButton)), c.action);
    // Only the image applications are listed, the first one chosen.
    EXPECT_EQ(ui.items(Item(ModifyImagePage::kApplicationList)), std::vector<std::string>{"Lumen Photo"});
    EXPECT_EQ(ui.selection(Item(ModifyImagePage::kApplicationList)), 0);
    // The reference picture shows the page with a chosen file, so the empty case is not compared
    // with it.
    if (c.action) EXPECT_EQ(galleryPicture(window->mainWindow(), "center-modify-image-page-file-view"), std::vector<std::string>{});
  }
}

TEST_F(ModifyImagePageTest, TheScanViewShowsThePreviewLinkAndHidesTheTitleLine) {
  Start(false, "", {photoApplication()});
  EXPECT_FALSE(ui.isVisible(Item(ModifyImagePage::kTitleLine)));
  EXPECT_TRUE(ui.isVisible(Item(ModifyImagePage::kPreviewLink)));
  // The text of a hidden control can still be read, which lets the test check the title line
  // although it is not visible.
  EXPECT_EQ(Text(ModifyImagePage::kTitleLine), "Preview first to choose the part to send, or send the whole glass.");
  EXPECT_EQ(Text(ModifyImagePage::kInstruction),
            "Place the picture on the glass, choose the application and click Open.");
  EXPECT_TRUE(ui.isEnabled(Item(ModifyImagePage::kActionButton)));
  EXPECT_EQ(galleryPicture(window->mainWindow(), "center-modify-image-page"), std::vector<std::string>{});
  // After a preview the title line names the picture.
  CAIOReturn preview;
  // Any image will do here: the page only tests whether a preview exists, not its size or content.
  preview.SetDIB(center::testing::makeDib(40, 30, 75));
  GetDevModeHolder().SetPreviewResult(preview);
  // The title is chosen when the page is shown, so the new preview has no effect until the page is
  // shown again.
  window->showAgain();
  EXPECT_EQ(Text(ModifyImagePage::kTitleLine), "The chosen picture is ready.");
  EXPECT_FALSE(ui.isVisible(Item(ModifyImagePage::kTitleLine)));
  // An empty result takes the preview out of the shared holder, so that later tests start without
  // one.
  CAIOReturn none;
  GetDevModeHolder().SetPreviewResult(none);
}

TEST_F(ModifyImagePageTest, AnEmptyApplicationListDisablesTheActionInBothViews) {
  for (bool fileView : {true, false}) {
    SCOPED_TRACE(fileView);
    // A file is chosen in both rounds. In the file view this leaves the missing application as the
    // only reason for a disabled button.
    Start(fileView, kPhoto, {textApplication()});
    EXPECT_TRUE(ui.items(Item(ModifyImagePage::kApplicationList)).empty());
    EXPECT_FALSE(ui.isEnabled(Item(ModifyImagePage::kActionButton)));
    // Even when asked, nothing runs without an application; the page goes back.
    window->onPage([&] { window->page().OnPrintNow(); });
    // The list is empty, so not even a task object may have been made.
    EXPECT_TRUE(window->calls().empty());
    EXPECT_EQ(window->goBackCalls(), 1);
  }
}

TEST_F(ModifyImagePageTest, InTheFileViewTheChosenFileOpensWithTheApplicationAndThePageGoesBack) {
  // The task's result decides only whether a line is logged. Both answers must therefore give the
  // same single call and the same single return.
  for (int answer : {1, 12}) {
    SCOPED_TRACE(answer);
    Start(true, kPhoto, {photoApplication()}, {answer});
    ASSERT_TRUE(ui.click(Item(ModifyImagePage::kActionButton)));
    const std::vector<ImageTaskCall> calls = window->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].type, AIO_TASK_LAUNCH_APP);
    EXPECT_EQ(calls[0].entry, "application");
    EXPECT_EQ(calls[0].application, "Lumen Photo");
    EXPECT_EQ(calls[0].path, kPhoto);
    EXPECT_EQ(calls[0].number, 0);
    EXPECT_TRUE(calls[0].run);
    EXPECT_EQ(window->goBackCalls(), 1);
  }
}

TEST_F(ModifyImagePageTest, InTheFileViewWithoutAChosenFileNothingRunsAndThePageGoesBack) {
  Start(true, kPhoto, {photoApplication()});
  // The file is cleared after the page was shown, so the button is still enabled and the click
  // gets through to the action, which then asks for the file again.
  window->onPage([&] { window->main().chosenFile.clear(); });
  ASSERT_TRUE(ui.click(Item(ModifyImagePage::kActionButton)));
  const std::vector<ImageTaskCall> calls = window->calls();
  // One call is recorded because the task is created before the file is checked. Its empty entry
  // shows that no parameters were set, and it was never run.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].entry, "");
  EXPECT_FALSE(calls[0].run);
  EXPECT_EQ(window->goBackCalls(), 1);
}

TEST_F(ModifyImagePageTest, InTheScanViewTheAreaIsScannedForTheApplicationWithTheColourPhotoValues) {
  Start(false, "", {photoApplication()});
  ASSERT_TRUE(ui.click(Item(ModifyImagePage::kActionButton)));
  const std::vector<ImageTaskCall> calls = window->calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].type, AIO_TASK_SCAN_TO_APP);
  EXPECT_EQ(calls[0].entry, "scan to app");
  // The number is the scan intent: 3 and 2 are the page's kScanIntent and kScanQuality, not values
  // from the scan panel.
  EXPECT_EQ(calls[0].number, 3);
  EXPECT_EQ(calls[0].quality, 2);
  EXPECT_EQ(calls[0].application, "Lumen Photo");
  // The scripted main window answers with four different values, so two swapped fields would show.
  EXPECT_EQ(calls[0].area.left, 1.0f);
  EXPECT_EQ(calls[0].area.top, 2.0f);
  EXPECT_EQ(calls[0].area.width, 3.0f);
  EXPECT_EQ(calls[0].area.height, 4.0f);
  EXPECT_EQ(calls[0].device, "Office AIO");
  EXPECT_EQ(calls[0].mode, 1);
  EXPECT_TRUE(calls[0].run);
  // The area is requested once per action, and the answer is handed on unchanged.
  EXPECT_EQ(window->read<int>([&] { return window->main().askedForArea; }), 1);
  EXPECT_EQ(window->goBackCalls(), 1);
}

TEST_F(ModifyImagePageTest, TheDocumentManagerGetsAScanToAFileThenOpensThatFile) {
  Start(false, "", {documentManager(), photoApplication()});
  // The manager is first in the list; selecting it explicitly keeps the test independent of the
  // initial selection.
  ASSERT_TRUE(ui.select(Item(ModifyImagePage::kApplicationList), 0));
  ASSERT_TRUE(ui.click(Item(ModifyImagePage::kActionButton)));
  const std::vector<ImageTaskCall> calls = window->calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].type, AIO_TASK_SCAN_TO_FILE);
  EXPECT_EQ(calls[0].entry, "scan to file");
  EXPECT_EQ(calls[0].number, 3);
  EXPECT_EQ(calls[0].quality, 2);
  EXPECT_EQ(calls[0].area.width, 3.0f);
  EXPECT_EQ(calls[0].device, "Office AIO");
  EXPECT_EQ(calls[0].mode, 1);
  EXPECT_EQ(calls[1].type, AIO_TASK_OPEN_DOC_MGR);
  EXPECT_EQ(calls[1].entry, "document");
  // This path comes from the scripted result of the scan. Finding it in the second call proves
  // that the file was passed from one task to the other.
  EXPECT_EQ(calls[1].path, "C:\\Scans\\page.jpg");
  EXPECT_TRUE(calls[1].run);
  EXPECT_EQ(window->goBackCalls(), 1);
}

TEST_F(ModifyImagePageTest, AFailedScanToAFileStartsNoDocumentManager) {
  // The answer 0 is not a success, so the action has to stop after the scan.
  Start(false, "", {documentManager()}, {0});
  ASSERT_TRUE(ui.click(Item(ModifyImagePage::kActionButton)));
  const std::vector<ImageTaskCall> calls = window->calls();
  // A second entry would appear as soon as the opening task was created, so a count of one shows
  // that the action never got that far.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].type, AIO_TASK_SCAN_TO_FILE);
  EXPECT_EQ(window->goBackCalls(), 1);
}

TEST_F(ModifyImagePageTest, WithoutAScanDeviceNameTheScanGetsNone) {
  // This undoes the name given in SetUp. The page must turn the empty name into a null pointer,
  // which the record shows as no device given.
  GetDevModeHolder().SetScanDeviceName(CString(""));
  Start(false, "", {photoApplication()});
  ASSERT_TRUE(ui.click(Item(ModifyImagePage::kActionButton)));
  const std::vector<ImageTaskCall> calls = window->calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].deviceGiven);
}

TEST_F(ModifyImagePageTest, ThePreviewIsInColourAt200DpiWhateverTheScanPanelSays) {
  Start(false, "", {photoApplication()});
  struct Settings {
    // The fields start at -1, so the values checked below must have been written by the call.
    int intent = -1, colour = -1, brightness = -1, level = -1, resolution = -1;
    AIO_SCAN_AREA area{};
  };
  const Settings got = window->read<Settings>([&] {
    Settings s;
    window->page().GetScanSettings(&s.intent, &s.colour, &s.brightness, &s.level, &s.resolution, &s.area);
    return s;
  });
  EXPECT_EQ(got.colour, AIO_COLOR_COLOR);
  EXPECT_EQ(got.resolution, 200);
  EXPECT_EQ(window->read<int>([&] { return window->page().m_nHelpId; }), 16);
}

TEST_F(ModifyImagePageTest, TheSelectionCountEnablesTheAction) {
  Start(true, kPhoto, {photoApplication()});
  // The sequence crosses from disabled to enabled and back, and 2 followed by 1 shows that any
  // positive count keeps the button enabled.
  for (int count : {0, 2, 1, 0}) {
    SCOPED_TRACE(count);
    window->onPage([&] { window->page().OnSelectionCountChanged(count); });
    EXPECT_EQ(ui.isEnabled(Item(ModifyImagePage::kActionButton)), count > 0);
  }
}

TEST_F(ModifyImagePageTest, EachActivationListsTheApplicationsAgain) {
  Start(true, kPhoto, {photoApplication()});
  tagVIEWAPPINFO another =
      center::testing::appRecord("Frame Maker", "Frames", "C:\\Program Files\\Frames\\frames.exe", "BMP");
  // The stored list changes while the page already exists, so the new entry can appear only if
  // activation fills the control again.
  center::testing::storeAppList({photoApplication(), another}, 0);
  window->showAgain();
  EXPECT_EQ(ui.items(Item(ModifyImagePage::kApplicationList)),
            (std::vector<std::string>{"Lumen Photo", "Frame Maker"}));
}

TEST_F(ModifyImagePageTest, BackReturnsWithoutAnAction) {
  Start(true, kPhoto, {photoApplication()});
  ASSERT_TRUE(ui.click(Item(ModifyImagePage::kBackButton)));
  EXPECT_EQ(window->goBackCalls(), 1);
  // Going back must not create a task, not even one that is left unrun.
  EXPECT_TRUE(window->calls().empty());
}

}  // namespace
