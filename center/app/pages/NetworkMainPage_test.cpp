// The network main page as a person meets it: the network device's two
// texts from the query task of kind 5 (a second text of exactly "0000" shown
// empty, a failed query shown as string 1238 in both), the install helper
// started through the launcher from the system folder with the page and the
// main window disabled meanwhile and the texts read again after it, the
// application list editor and the fax printer choice behind their links,
// help topic 6 on F1, inert scan and copy controls and the default scan
// settings of the page's kind.
#include "center/app/pages/NetworkMainPage.h"

#include "center/app/pages/testing/ImagePageWindow.h"
#include "center/app/pages/testing/PageHost.h"
#include "center/testing/CenterResources.h"
#include "center/testing/TaskDoubles.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/kernel/kernel.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using center::pages::testing::ImagePageWindow;
using center::pages::testing::ImageTaskCall;
using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using NetworkWindow = ImagePageWindow<NetworkMainPage>;

// The program double's runs: the program as started, then its arguments.
std::vector<std::vector<std::string>> programRuns() {
  std::vector<std::vector<std::string>> all;
  std::ifstream log(platform::rootPath() + "/program-runs.log");
  for (std::string line; std::getline(log, line);) {
    std::vector<std::string> words;
    std::stringstream split(line);
    for (std::string word; std::getline(split, word, '\t');) words.push_back(word);
    all.push_back(words);
  }
  return all;
}

class NetworkMainPageTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(resources.module(), nullptr); }
  void TearDown() override { window.reset(); }
  void Start(int queryAnswer = 1, const std::string& first = "192.168.7.20", const std::string& second = "Office AIO") {
    window = std::make_unique<NetworkWindow>(false, "", [&](center::pages::testing::ScriptedPage<NetworkMainPage>& page) {
      page.script.answers[AIO_TASK_QUERY] = {queryAnswer};
      page.script.first = first;
      page.script.second = second;
    });
  }
  std::string Text(int id) { return ui.text(window->control(id)); }
  // A link takes a click on its picture or its text, which start at its left.
  bool ClickLink(int id) {
    const RECT place = ui.clientScreenRect(window->control(id));
    return ui.clickAt(window->control(id), POINT{22, (place.bottom - place.top) / 2});
  }

  center::testing::CenterResources resources;
  std::unique_ptr<NetworkWindow> window;
  UiDriver ui;
};

TEST_F(NetworkMainPageTest, TheDeviceTextsComeFromTheQueryTaskAndOnlyFourZerosAreShownEmpty) {
  const struct {
    const char* second;
    const char* shown;
  } cases[] = {{"Office AIO", "Office AIO"}, {"0000", ""}, {"000", "000"}, {"00000", "00000"}, {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    Start(1, "192.168.7.20", c.second);
    EXPECT_EQ(Text(NetworkMainPage::kDeviceText1), "192.168.7.20");
    EXPECT_EQ(Text(NetworkMainPage::kDeviceText2), c.shown);
    const std::vector<ImageTaskCall> calls = window->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].type, AIO_TASK_QUERY);
    EXPECT_EQ(calls[0].entry, "query");
    EXPECT_EQ(calls[0].number, 5);
    EXPECT_TRUE(calls[0].run);
    window.reset();
  }
}

TEST_F(NetworkMainPageTest, AFailedQueryShowsTheUnknownTextInBoth) {
  for (int answer : {0, 2, 13}) {
    SCOPED_TRACE(answer);
    Start(answer);
    EXPECT_EQ(Text(NetworkMainPage::kDeviceText1), "Not known");
    EXPECT_EQ(Text(NetworkMainPage::kDeviceText2), "Not known");
    window.reset();
  }
}

TEST_F(NetworkMainPageTest, TheQueryNeedsAResultRecord) {
  Start();
  EXPECT_FALSE(window->read<BOOL>([&] { return window->page().QueryNetworkDeviceInfo(nullptr); }));
  EXPECT_EQ(window->calls().size(), 1u);
}

TEST_F(NetworkMainPageTest, TheTextsAreReadOnceAndNotAgainWhenThePageShowsAgain) {
  Start();
  window->onPage([&] { window->page().script.second = "Changed"; });
  window->showAgain();
  EXPECT_EQ(Text(NetworkMainPage::kDeviceText2), "Office AIO");
  EXPECT_EQ(window->calls().size(), 1u);
  EXPECT_EQ(galleryPicture(window->mainWindow(), "center-network-main-page"), std::vector<std::string>{});
}

// The helper is a program of the system folder started with its argument
// vector; it ends, and the texts are read again, a changed one shown.
TEST_F(NetworkMainPageTest, TheInstallHelperRunsFromTheSystemFolderAndTheTextsAreReadAgain) {
  ASSERT_TRUE(platform::registerProgram("pnqtih.exe", platform::testing::programFolder() + "/postinstall_program_double"));
  Start();
  window->onPage([&] { window->page().script.second = "Renamed AIO"; });
  ASSERT_TRUE(ClickLink(NetworkMainPage::kInstallHelperLink));
  // The click returns while the launcher waits for the program to end.
  ASSERT_TRUE(ui.waitUntil([&] { return window->read<int>([&] { return window->page().script.calls.size() == 2; }); }));
  EXPECT_EQ(programRuns(), (std::vector<std::vector<std::string>>{{"C:\\WINDOWS\\system32\\pnqtih.exe", "/name"}}));
  EXPECT_EQ(Text(NetworkMainPage::kDeviceText2), "Renamed AIO");
  EXPECT_EQ(window->calls().size(), 2u);
  EXPECT_EQ(window->read<int>([&] { return window->main().disabledTimes; }), 1);
  EXPECT_TRUE(ui.isEnabled(window->window()));
  EXPECT_TRUE(ui.isEnabled(window->mainWindow()));
}

// While the helper runs, the page and the main window take no input, but
// the page's thread still handles its messages.
TEST_F(NetworkMainPageTest, WhileTheInstallHelperRunsThePageAndTheMainWindowAreDisabled) {
  ASSERT_TRUE(platform::registerProgram("pnqtih.exe", platform::testing::programFolder() + "/postinstall_program_double"));
  platform::setRootSetting("programs.hold", "1");
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "PostInstallProgramsRelease");
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
  ASSERT_NE(release, nullptr);
  ASSERT_NE(ran, nullptr);
  Start();
  ASSERT_TRUE(ClickLink(NetworkMainPage::kInstallHelperLink));
  ASSERT_EQ(WaitForSingleObject(ran, 20000), WAIT_OBJECT_0);
  EXPECT_FALSE(ui.isEnabled(window->window()));
  EXPECT_FALSE(ui.isEnabled(window->mainWindow()));
  // The page answers meanwhile; its texts are read again only at the end.
  EXPECT_EQ(window->calls().size(), 1u);
  SetEvent(release);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(window->window()) && ui.isEnabled(window->mainWindow()); }));
  EXPECT_EQ(window->calls().size(), 2u);
  CloseHandle(ran);
  CloseHandle(release);
}

TEST_F(NetworkMainPageTest, AnInstallHelperThatCannotStartStillRefreshesAndEnables) {
  Start(0);
  ASSERT_TRUE(ClickLink(NetworkMainPage::kInstallHelperLink));
  EXPECT_TRUE(programRuns().empty());
  EXPECT_EQ(window->calls().size(), 2u);
  EXPECT_EQ(Text(NetworkMainPage::kDeviceText1), "Not known");
  EXPECT_EQ(Text(NetworkMainPage::kDeviceText2), "Not known");
  EXPECT_TRUE(ui.isEnabled(window->window()));
  EXPECT_TRUE(ui.isEnabled(window->mainWindow()));
  EXPECT_TRUE(center::testing::messageBoxes().empty());
}

TEST_F(NetworkMainPageTest, TheApplicationsLinkRunsTheEditorAndTheFaxLinkTheFaxPrinterChoice) {
  Start();
  ASSERT_TRUE(ClickLink(NetworkMainPage::kApplicationsLink));
  HWND editor = ui.waitFor(Query::ofText("Applications"));
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(ui.pressKey(editor, VK_ESCAPE));
  ASSERT_TRUE(ui.waitUntilGone(editor));

  center::testing::TaskDialogsScript* dialogs = center::testing::taskDialogsScript();
  ASSERT_NE(dialogs, nullptr);
  ASSERT_TRUE(ClickLink(NetworkMainPage::kFaxPrinterLink));
  std::lock_guard<std::mutex> hold(dialogs->lock);
  ASSERT_EQ(dialogs->calls.size(), 1u);
  EXPECT_EQ(dialogs->calls[0].kind, 8u);
  EXPECT_EQ(dialogs->calls[0].argument, 0);
}

TEST_F(NetworkMainPageTest, F1OpensHelpTopicSix) {
  Start();
  ASSERT_TRUE(ui.focusOn(window->control(NetworkMainPage::kApplicationsLink)));
  ASSERT_TRUE(ui.pressKey(window->control(NetworkMainPage::kApplicationsLink), VK_F1));
  EXPECT_EQ(center::pages::testing::helpTopicsOpened(), std::vector<std::string>{"6"});
  window->onPage([&] { window->page().ShowPageHelp(); });
  EXPECT_EQ(center::pages::testing::helpTopicsOpened(), (std::vector<std::string>{"6", "6"}));
}

// The scan and copy controls carry the panels' ids but no work of theirs:
// no task, no Back, no action.
TEST_F(NetworkMainPageTest, TheScanAndCopyControlsDoNothing) {
  Start();
  for (int id : {NetworkMainPage::kScanButton, NetworkMainPage::kCopyButton, NetworkMainPage::kScanLink,
                 NetworkMainPage::kCopyLink, NetworkMainPage::kScanTitle, NetworkMainPage::kCopyTitle}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(ui.click(window->control(id)));
    ASSERT_TRUE(ClickLink(id));
  }
  EXPECT_TRUE(ui.items(window->control(NetworkMainPage::kScanList)).empty());
  EXPECT_TRUE(ui.items(window->control(NetworkMainPage::kCopyList)).empty());
  EXPECT_EQ(Text(NetworkMainPage::kCopies), "");
  EXPECT_EQ(window->calls().size(), 1u);
  EXPECT_EQ(window->goBackCalls(), 0);
  EXPECT_TRUE(center::testing::messageBoxes().empty());
  EXPECT_TRUE(programRuns().empty());
}

TEST_F(NetworkMainPageTest, ThePagesScanSettingsAreTheDefaultsOfItsKind) {
  Start();
  struct Settings {
    int intent = -1, colour = -1, brightness = -1, level = -1, resolution = -1;
    AIO_SCAN_AREA area{};
  };
  const Settings got = window->read<Settings>([&] {
    Settings s;
    window->page().GetScanSettings(&s.intent, &s.colour, &s.brightness, &s.level, &s.resolution, &s.area);
    return s;
  });
  EXPECT_EQ(got.intent, 3);
  EXPECT_EQ(got.colour, 2);
  EXPECT_EQ(got.brightness, 0);
  EXPECT_EQ(got.level, 128);
  EXPECT_EQ(got.resolution, 150);
  EXPECT_TRUE(IsWholeBedArea(got.area));
  EXPECT_EQ(window->read<int>([&] { return window->page().m_nPageKind; }), 3);
}

TEST_F(NetworkMainPageTest, TheLabelsAndLinksCarryTheirTexts) {
  Start();
  EXPECT_EQ(Text(NetworkMainPage::kScanLabel), "Scan to:");
  EXPECT_EQ(Text(NetworkMainPage::kCopyLabel), "Copies:");
  EXPECT_EQ(Text(NetworkMainPage::kScanLink), "More options");
  EXPECT_EQ(Text(NetworkMainPage::kCopyLink), "More options");
}

}  // namespace
