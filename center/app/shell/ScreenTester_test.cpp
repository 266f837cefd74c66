// The screen tester as the center runs it with "/TJ=": the switch and its
// numbers read from the command line, and every screen number showing its
// screen (the dialog, the message box with its texts and buttons, the main
// dialog on its start page with its script, the advanced settings sheet on
// its page, the task dialog of its type), each closed as a person closes
// it; an unknown number named in the tester's message.
#include "center/app/shell/ScreenTester.h"

#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/AboutDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/controls/ControlsModule.h"
#include "center/testing/CenterResources.h"
#include "center/testing/TaskDoubles.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace screen_tester_test {
namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::MeantFlat;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;

constexpr const char* kMainTitle = "Scanner Center - <Office Scanner>";
constexpr int kHelpLink = 1039, kPreviewButton = 1020;
constexpr const char* kUnknown = "The screen number does not exist: ";

std::string loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return std::string(text);
}

std::string escaped(const std::string& text);

// A message box as the root's record holds it.
std::string boxLine(const std::string& caption, const std::string& text, UINT type, int answer) {
  char typeText[16];
  std::snprintf(typeText, sizeof typeText, "0x%08X", type);
  return escaped(caption) + '\t' + escaped(text) + '\t' + typeText + '\t' + std::to_string(answer);
}

// The log's form of a text: line breaks and backslashes escaped.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

// The first dialog of this process that shows (null when none comes).
HWND waitForDialog(UiDriver& ui) {
  HWND dialog = nullptr;
  ui.waitUntil([&] {
    for (HWND window : ui.topLevelWindows()) {
      DWORD process = 0;
      GetWindowThreadProcessId(window, &process);
      if (process == GetCurrentProcessId() && IsWindowVisible(window) && ui.className(window) == "#32770") {
        dialog = window;
        return true;
      }
    }
    return false;
  });
  return dialog;
}

std::string lastBox() {
  const std::vector<std::string> boxes = center::testing::messageBoxes();
  return boxes.empty() ? std::string() : boxes.back();
}

// The button that closes a box of that type without agreeing to anything.
int closingAnswer(UINT type) {
  if ((type & 0xF) == MB_YESNO) return IDNO;
  if ((type & 0xF) == MB_OKCANCEL) return IDCANCEL;
  return IDOK;
}

class ScreenTesterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(resources_.module(), nullptr);
    InitControlsDLL();
    GetDevModeHolder().SetScanDeviceName("Office Scanner");
  }

  // Shows the screen of `line` as start-up does while `drive` acts on it.
  void show(const std::string& line, const std::function<void(UiDriver&)>& drive) {
    CScreenTester tester;
    ASSERT_TRUE(tester.ParseCommandLine(line.c_str()));
    shownWhileDriven<int>(
        [&] {
          tester.ShowScreen(tester.m_nScreen, tester.m_nScreenArg);
          return 0;
        },
        drive);
    // The tester puts the application's main window back.
    EXPECT_EQ(app_.m_pMainWnd, nullptr);
  }

  // The box shown, pictured and closed; what the root recorded of it.
  std::string answerBox(UiDriver& ui, const std::string& picture, UINT type) {
    HWND box = ui.waitForMessageBox();
    if (!box) return "no box";
    galleryPicture(box, picture);
    ui.answerMessageBox(box, closingAnswer(type));
    return "";
  }

  // The main dialog that the screen runs, as the person sees it and as
  // the tester set it up (read while it shows; closed afterwards).
  void readMainDialog(UiDriver& ui, const std::string& picture, int& startPage, AIOMainDlg::Script& script) {
    // The tester makes the dialog the main window before it runs it.
    HWND window = waitForDialog(ui);
    ASSERT_NE(window, nullptr);
    auto* dialog = dynamic_cast<AIOMainDlg*>(app_.m_pMainWnd);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->m_hWnd, window);
    startPage = dialog->m_nStartPage;
    script = dialog->m_script;
    // What the main dialog draws flat on purpose, as its own pictures say.
    std::vector<MeantFlat> flat{{kHelpLink, "the help link is its text with the links' small arrow"}};
    if (!ui.isEnabled(ui.child(window, kPreviewButton)))
      flat.push_back({kPreviewButton, "the file view does not draw the preview button"});
    galleryPicture(window, picture, flat);
    PostMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(ui.waitUntilGone(window));
  }

  center::testing::CenterResources resources_;
  CWinApp app_;
};

TEST(ScreenTesterSwitch, TheEdgeCasesOfTheCommandLine) {
  const struct {
    const char* line;
    int screen;
    int arg;
    const char* screenText;
  } cases[] = {
      {"/tj=253", 253, 0, "253"},
      {"/TJ=347:5", 347, 5, "347"},
      {"/TJ=999", 999, 0, "999"},
      // The blank before "/F=" is no part of the screen text.
      {"/TJ=349 /F=C:\\X.JPG", 349, 0, "349"},
      {"/F=C:\\X.JPG /TJ=253", 0, 0, ""},
      {"/TJ=253 /X", 253, 0, "253 /X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CScreenTester tester;
    EXPECT_EQ(tester.m_nScreen, 0);
    EXPECT_TRUE(tester.m_strScreen.IsEmpty());
    ASSERT_TRUE(tester.ParseCommandLine(c.line));
    EXPECT_EQ(tester.m_nScreen, c.screen);
    EXPECT_EQ(tester.m_nScreenArg, c.arg);
    EXPECT_EQ(std::string(tester.m_strScreen), c.screenText);
  }
}

// A number no group knows, or none at all, is named as typed.
TEST_F(ScreenTesterTest, AnUnknownScreenIsNamedAsTyped) {
  const struct {
    const char* line;
    const char* named;
  } cases[] = {{"/TJ=999", "999"}, {"/F=C:\\X.JPG /TJ=253", ""}, {"/tj=abc", "ABC"}, {"/TJ=0", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    show(c.line, [&](UiDriver& ui) { EXPECT_EQ(answerBox(ui, "center-screen-unknown", MB_OK), ""); });
    EXPECT_EQ(lastBox(), boxLine(loaded(65), std::string(kUnknown) + c.named, MB_OK, IDOK));
  }
}

TEST_F(ScreenTesterTest, TheSwitchInLowerCaseShowsTheAboutBox) {
  show("/tj=253", [&](UiDriver& ui) {
    HWND about = ui.waitFor(Query::ofClass("#32770").withText("About Scanner Center"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(ui.text(ui.child(about, CAboutDlg::kVersion)), "1.143.133.0");
  });
}

TEST_F(ScreenTesterTest, TheSecondNumberIsTheAlbumValueOfScreen347) {
  int startPage = -1;
  AIOMainDlg::Script script;
  show("/TJ=347:5", [&](UiDriver& ui) { readMainDialog(ui, "center-screen-347", startPage, script); });
  EXPECT_EQ(startPage, 45);
  EXPECT_EQ(script.albumValue, 5);
  EXPECT_EQ(script.startActionRequest, 1);
  EXPECT_EQ(script.buttonRequest, 1);
  EXPECT_EQ(script.buttonSelector, 134);
}

// ------------------------------------------------------------ dialogs

TEST_F(ScreenTesterTest, EachDialogScreenShowsItsDialog) {
  const struct {
    int screen;
    const char* caption;
  } screens[] = {
      {219, "Applications"},     {221, "Add Application"},   {222, "File Types"},
      {223, "Edit Application"}, {224, "Search for Applications"}, {250, "New Folder"},
      {253, "About Scanner Center"}, {320, "Tools and Maintenance"}, {349, "Save As"},
      {361, "Confirm Delete"},   {362, "Open With Options"}, {407, "Open"},
      {409, "Save As"},          {410, "Browse for Folder"}, {412, "Application List"},
      {415, "Edit Application"}, {416, "Add Application"},  {418, "Applications"},
      {420, "Scanner Center"},   {434, "Delete"},            {435, "Delete"},
      {441, "Album Layouts"},    {442, "Enter Text"},        {486, "Add Application"},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(s.screen);
    const std::string picture = "center-screen-" + std::to_string(s.screen);
    show("/TJ=" + std::to_string(s.screen), [&](UiDriver& ui) {
      HWND dialog = waitForDialog(ui);
      ASSERT_NE(dialog, nullptr);
      if (s.caption) EXPECT_EQ(ui.text(dialog), s.caption);
      EXPECT_NE(ui.text(dialog), kMainTitle);
      galleryPicture(dialog, picture);
    });
  }
}

// ------------------------------------------------------- message boxes

TEST_F(ScreenTesterTest, EachMessageScreenShowsItsTexts) {
  const auto language = loaded(8003);
  const UINT languageText =
      language == "chi_trad" || language == "chi_simp" ? 2122 : language == "japanese" ? 2124 : 2123;
  const struct {
    int screen;
    UINT text;
    UINT caption;
    UINT type;
  } screens[] = {
      {207, languageText, 65, MB_OK}, {210, 3831, 65, MB_OK}, {212, 2153, 65, MB_OK},
      {218, 105, 65, MB_YESNO | MB_ICONINFORMATION}, {254, 3802, 65, MB_OK},
      {299, 1198, 65, MB_YESNO | MB_ICONINFORMATION}, {360, 24143, 24142, MB_YESNO | MB_ICONQUESTION},
      {363, 3932, 3933, MB_OKCANCEL}, {400, 2118, 65, MB_OK}, {401, 2120, 65, MB_OK}, {402, 2224, 65, MB_OK},
      {403, 2181, 65, MB_OK}, {404, 2159, 65, MB_OK}, {405, 2158, 65, MB_OK}, {422, 2233, 65, MB_OK},
      {423, 2228, 65, MB_OK}, {437, 3891, 2181, MB_OK}, {438, 3922, 3890, MB_OK}, {443, 2203, 65, MB_OK},
      {444, 2201, 65, MB_OK},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(s.screen);
    show("/TJ=" + std::to_string(s.screen), [&](UiDriver& ui) {
      EXPECT_EQ(answerBox(ui, "center-screen-" + std::to_string(s.screen), s.type), "");
    });
    EXPECT_EQ(lastBox(), boxLine(loaded(s.caption), loaded(s.text), s.type, closingAnswer(s.type)));
  }
  // The album's own messages: its delete question and its two notices.
  const struct {
    int screen;
    UINT type;
  } album[] = {{348, MB_YESNO}, {350, MB_OK}, {351, MB_OK}};
  for (const auto& s : album) {
    SCOPED_TRACE(s.screen);
    const size_t before = center::testing::messageBoxes().size();
    show("/TJ=" + std::to_string(s.screen), [&](UiDriver& ui) {
      EXPECT_EQ(answerBox(ui, "center-screen-" + std::to_string(s.screen), s.type), "");
    });
    const std::vector<std::string> boxes = center::testing::messageBoxes();
    ASSERT_EQ(boxes.size(), before + 1);
    char typeText[16];
    std::snprintf(typeText, sizeof typeText, "\t0x%08X\t", s.type);
    EXPECT_NE(boxes.back().find(typeText), std::string::npos) << boxes.back();
  }
}

// Screen 406 names the product in its caption; without a configuration
// library to read it from it shows nothing.
TEST_F(ScreenTesterTest, TheProgramStartMessageShowsNothingWithoutTheProductName) {
  const size_t before = center::testing::messageBoxes().size();
  show("/TJ=406", [](UiDriver&) {});
  EXPECT_EQ(center::testing::messageBoxes().size(), before);
}

// ------------------------------------------------------- main dialog

struct MainScreen {
  int screen;
  int startPage;
  int button = 0;
  int dropDown = 0;
  int menu = 0;
  int album = 0;
  int resize = 5;
  int selection = 0;
  bool startAction = false;
  bool folderPane = false;
};

AIOMainDlg::Script scriptOf(const MainScreen& s) {
  AIOMainDlg::Script script;
  script.buttonRequest = s.button ? 1 : 0;
  script.buttonSelector = s.button;
  script.dropDownRequest = s.dropDown ? 1 : 0;
  script.dropDownSelector = s.dropDown;
  script.menuRequest = s.menu ? 1 : 0;
  script.menuSelector = s.menu;
  script.albumValue = s.album;
  script.resizeValue = s.resize;
  script.selectionCount = s.selection;
  script.startActionRequest = s.startAction ? 1 : 0;
  script.folderPaneRequest = s.folderPane ? 1 : 0;
  return script;
}

void expectScript(const AIOMainDlg::Script& seen, const AIOMainDlg::Script& wanted) {
  EXPECT_EQ(seen.buttonRequest, wanted.buttonRequest);
  EXPECT_EQ(seen.buttonSelector, wanted.buttonSelector);
  EXPECT_EQ(seen.dropDownRequest, wanted.dropDownRequest);
  EXPECT_EQ(seen.dropDownSelector, wanted.dropDownSelector);
  EXPECT_EQ(seen.menuRequest, wanted.menuRequest);
  EXPECT_EQ(seen.menuSelector, wanted.menuSelector);
  EXPECT_EQ(seen.albumValue, wanted.albumValue);
  EXPECT_EQ(seen.resizeValue, wanted.resizeValue);
  EXPECT_EQ(seen.selectionCount, wanted.selectionCount);
  EXPECT_EQ(seen.startActionRequest, wanted.startActionRequest);
  EXPECT_EQ(seen.folderPaneRequest, wanted.folderPaneRequest);
}

std::vector<MainScreen> mainScreens() {
  std::vector<MainScreen> all = {
      {300, 0},        {302, 9, 130},   {303, 10, 130}, {304, 6},        {305, 7, 136},   {306, 11, 135},
      {307, 12, 135},  {308, 13, 132},  {309, 14, 132}, {310, 15},       {311, 16, 137},  {312, 17},
      {313, 18},       {314, 19},       {315, 20, 138}, {316, 21, 139},  {317, 22, 139},  {318, 23, 133},
      {319, 24, 140},  {321, 26},       {322, 27},      {323, 28},       {324, 29, 141},  {325, 30},
      {326, 31, 141},  {327, 32},       {328, 33},      {329, 34},       {331, 36},       {333, 41},
      {355, 46},       {356, 48},       {357, 35},      {440, 44, 134},  {483, 119},
  };
  const int resize[] = {1, 5, 7, 257, 258, 9, 13, 11, 6, 266, 300, 294, 295};
  for (int i = 0; i < 13; ++i) {
    MainScreen s{334 + i, 9, 130};
    s.resize = resize[i];
    all.push_back(s);
  }
  MainScreen s{};
  s = {352, 11, 135};
  s.startAction = true;
  all.push_back(s);
  s = {353, 7, 136};
  s.selection = 1;
  all.push_back(s);
  s = {354, 16, 137};
  s.selection = 1;
  all.push_back(s);
  s = {436, 24};
  s.folderPane = true;
  all.push_back(s);
  for (int menu : {1, 2}) {
    s = {menu == 1 ? 489 : 491, 45, 134};
    s.startAction = true;
    s.menu = menu;
    all.push_back(s);
  }
  for (int menu : {3, 4}) {
    s = {menu == 3 ? 495 : 496, 24};
    s.menu = menu;
    all.push_back(s);
  }
  // The drop-down screens: the list of the row (and its button).
  const struct {
    int screen, startPage, dropDown, button;
  } lists[] = {
      {463, 9, 100, 130}, {464, 6, 101, 0},  {465, 11, 102, 0}, {466, 11, 103, 0},  {467, 13, 104, 0},
      {468, 17, 105, 0},  {469, 19, 106, 0}, {470, 21, 107, 0}, {471, 24, 108, 0},  {472, 28, 109, 0},
      {473, 28, 110, 0},  {474, 28, 111, 0}, {475, 33, 112, 0}, {476, 33, 113, 0},  {477, 29, 114, 0},
      {478, 29, 115, 0},  {479, 29, 116, 0}, {480, 31, 117, 0}, {482, 9, 118, 130}, {484, 29, 120, 0},
      {487, 29, 121, 0},  {490, 44, 122, 134}, {493, 11, 124, 135}, {494, 11, 123, 135},
  };
  for (const auto& l : lists) {
    s = {l.screen, l.startPage, l.button};
    s.dropDown = l.dropDown;
    all.push_back(s);
  }
  return all;
}

TEST_F(ScreenTesterTest, EachMainDialogScreenRunsTheMainDialogOnItsPageWithItsScript) {
  for (const MainScreen& s : mainScreens()) {
    SCOPED_TRACE(s.screen);
    int startPage = -1;
    AIOMainDlg::Script script;
    show("/TJ=" + std::to_string(s.screen),
         [&](UiDriver& ui) { readMainDialog(ui, "center-screen-" + std::to_string(s.screen), startPage, script); });
    EXPECT_EQ(startPage, s.startPage);
    expectScript(script, scriptOf(s));
  }
}

// Screen 356 shows the network main page: the device becomes a network one.
TEST_F(ScreenTesterTest, TheNetworkMainScreenMakesTheDeviceANetworkOne) {
  AIO_SCAN_DEVICE_INFO device{};
  device.bNetwork = 0;
  GetDevModeHolder().SetScanDeviceInfo(device);
  int startPage = -1;
  AIOMainDlg::Script script;
  show("/TJ=356", [&](UiDriver& ui) { readMainDialog(ui, "center-screen-356", startPage, script); });
  EXPECT_EQ(startPage, 48);
  EXPECT_EQ(GetDevModeHolder().GetScanDeviceInfo().bNetwork, 1);
}

// ------------------------------------------------------------- sheets

// Scan-only sheets hold scan, image and quality; the combined one the paper
// page first; screen 255 the paper page alone. The list numbers of the
// sheet-list screens reach no page: they show the plain sheet.
TEST_F(ScreenTesterTest, EachSheetScreenOpensTheAdvancedSettingsOnItsPage) {
  const struct {
    int screen;
    int pages;
    int page;
  } screens[] = {
      {217, 3, 0}, {225, 3, 1}, {226, 3, 2}, {228, 4, 0}, {230, 4, 1}, {231, 4, 2}, {232, 4, 3}, {255, 1, 0},
      {450, 4, 0}, {451, 4, 0}, {452, 4, 1}, {453, 4, 1}, {455, 4, 2}, {456, 4, 2}, {457, 3, 0}, {458, 3, 0},
      {459, 3, 0}, {461, 3, 1}, {462, 3, 1}, {485, 4, 0}, {488, 4, 0},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(s.screen);
    show("/TJ=" + std::to_string(s.screen), [&](UiDriver& ui) {
      HWND sheet = waitForDialog(ui);
      ASSERT_NE(sheet, nullptr);
      HWND tabs = ui.find(Query::ofClass("SysTabControl32").in(sheet));
      ASSERT_NE(tabs, nullptr);
      EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), s.pages);
      // The page that shows is the one of the row's tab.
      const std::vector<std::string> names = ui.items(tabs);
      ASSERT_EQ(names.size(), static_cast<size_t>(s.pages));
      std::string shown;
      for (HWND child : ui.children(sheet))
        if (ui.className(child) == "#32770" && ui.isVisible(child)) shown = ui.text(child);
      EXPECT_EQ(shown, names[s.page]);
      galleryPicture(sheet, "center-screen-" + std::to_string(s.screen));
    });
  }
}

// -------------------------------------------------------- task dialogs

TEST_F(ScreenTesterTest, EachTaskDialogScreenShowsItsTaskDialog) {
  center::testing::TaskDialogsScript* dialogs = center::testing::taskDialogsScript();
  ASSERT_NE(dialogs, nullptr);
  const struct {
    int screen;
    unsigned type;
    int a;
    bool record;
  } screens[] = {
      {201, 13, 1, false}, {204, 18, 0, false}, {205, 1, 0, false},  {206, 14, 0, false}, {239, 19, 0, false},
      {257, 2, 0, false},  {258, 4, 0, false},  {259, 3, 0, true},   {260, 3, 1, true},   {358, 15, 1, true},
      {359, 15, 1, true},  {364, 17, 1, true},  {411, 11, 0, false}, {413, 12, 0, false}, {414, 12, 1, false},
      {419, 10, 0, false}, {421, 25, 0, false},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(s.screen);
    dialogs->clear();
    show("/TJ=" + std::to_string(s.screen), [](UiDriver&) {});
    const std::vector<center::testing::TaskDialogCall> calls = dialogs->recorded();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, s.type);
    EXPECT_EQ(calls[0].argument, s.a);
    EXPECT_EQ(calls[0].record, s.record);
    EXPECT_FALSE(calls[0].callback);
  }
}

}  // namespace
}  // namespace screen_tester_test
