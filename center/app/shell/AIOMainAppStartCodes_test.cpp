// The whole-line start codes that other programs start the center with:
// the start page (and panel value) each gives the main dialog, and the one
// that opens no main dialog; the screen tester's switch and its numbers;
// Enter on the main window's tab and link buttons.
#include "center/app/shell/AIOMainApp.h"

#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/ScreenTester.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

class AIOMainAppPeer {
 public:
  static BOOL ApplyStartCode(AIOMainApp& app, AIOMainDlg* dlg) { return app.ApplyStartCode(dlg); }
};

namespace {

struct Code {
  const char* line;
  BOOL shown;
  int startPage;
  int panelValue;
};

// clang-format off
const Code kCodes[] = {
  {"-101", FALSE, 0, 0},
  {"-102", TRUE, 3, 0},
  {"-103", TRUE, 4, 0},
  {"-104", TRUE, 5, 0},
  {"-1047", TRUE, 5, 7},
  {"x -104 12", TRUE, 5, 12},
  {"-104 99999999999999999999", TRUE, 5, INT_MAX},
  {"-105", TRUE, 39, 0},
  {"-106", TRUE, 38, 0},
  {"-107", TRUE, 40, 0},
  {"-108", TRUE, 0, 0},
  {"-0", TRUE, 0, 0},
  {"-102 ", TRUE, 0, 0},
  {"", TRUE, 0, 0},
};
// clang-format on

TEST(AIOMainAppStartCodes, EachCodeGivesItsStartPageOrNoMainDialog) {
  for (const Code& code : kCodes) {
    SCOPED_TRACE(code.line);
    AIOMainApp app;
    app.m_lpCmdLine = code.line;
    AIOMainDlg dialog;
    dialog.SetStartPage(0, "x.jpg");
    EXPECT_EQ(AIOMainAppPeer::ApplyStartCode(app, &dialog), code.shown);
    EXPECT_EQ(dialog.m_nStartPage, code.startPage);
    EXPECT_EQ(dialog.m_nPanelValue, code.panelValue);
    // A code's start page comes with no file, which leaves the one handed over.
    if (code.startPage != 0) EXPECT_STREQ(dialog.m_strStartFile, "x.jpg");
  }
}

struct Switch {
  const char* line;
  BOOL found;
  int screen;
  int arg;
  const char* screenText;
};

// clang-format off
const Switch kSwitches[] = {
  {"", FALSE, 0, 0, ""},
  {"/m=1 /tj 212", FALSE, 0, 0, ""},
  {"/TJ=212", TRUE, 212, 0, "212"},
  {"/tj=305:4", TRUE, 305, 4, "305"},
  {"x /Tj=305:4x", TRUE, 305, 4, "305"},
  {"/tj=abc", TRUE, 0, 0, "ABC"},
  {"/tj=", TRUE, 0, 0, ""},
  // With "/F=" the screen is what lies between, less the blank before it.
  {"/tj=330 /f=c:\\a.jpg", TRUE, 330, 0, "330"},
  {"/tj=330:2 /f=a.jpg", TRUE, 330, 0, "330:2"},
  {"/tj=3/f=a.jpg", TRUE, 0, 0, ""},
  {"/f=a.jpg /tj=330", TRUE, 0, 0, ""},
};
// clang-format on

TEST(AIOMainAppScreenSwitch, TheSwitchAndItsNumbersAreReadInAnyCase) {
  for (const Switch& item : kSwitches) {
    SCOPED_TRACE(item.line);
    CScreenTester tester;
    EXPECT_EQ(tester.ParseCommandLine(item.line), item.found);
    EXPECT_EQ(tester.m_nScreen, item.screen);
    EXPECT_EQ(tester.m_nScreenArg, item.arg);
    EXPECT_EQ(std::string(tester.m_strScreen), item.screenText);
  }
}

// Enter is dropped on the main window's tab and link buttons only; other
// keys, other buttons and other windows' buttons go on.
TEST(AIOMainAppKeys, EnterOnATabOrLinkButtonOfTheMainWindowIsDropped) {
  AIOMainApp app;
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, "STATIC", "Scanner Center", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, "STATIC", "Other", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  app.m_pMainWnd = &main;
  struct Key {
    UINT id;
    bool inMain;
    UINT message;
    WPARAM key;
    BOOL dropped;
  };
  // clang-format off
  const Key keys[] = {
    {1010, true, WM_KEYDOWN, VK_RETURN, TRUE},
    {1020, true, WM_KEYDOWN, VK_RETURN, TRUE},
    {1024, true, WM_KEYDOWN, VK_RETURN, TRUE},
    {1025, true, WM_KEYDOWN, VK_RETURN, TRUE},
    {1065, true, WM_KEYDOWN, VK_RETURN, TRUE},
    {1011, true, WM_KEYDOWN, VK_RETURN, FALSE},
    {1010, true, WM_KEYDOWN, VK_SPACE, FALSE},
    {1010, true, WM_KEYUP, VK_RETURN, FALSE},
    {1010, true, WM_CHAR, '\r', FALSE},
    {1010, false, WM_KEYDOWN, VK_RETURN, FALSE},
  };
  // clang-format on
  for (const Key& key : keys) {
    SCOPED_TRACE(key.id);
    HWND button = CreateWindowExA(0, "BUTTON", "Tab", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20,
                                  key.inMain ? main.m_hWnd : other.m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(key.id)), nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    MSG message{button, key.message, key.key, 0, 0, {}};
    EXPECT_EQ(app.ProcessMessageFilter(MSGF_DIALOGBOX, &message), key.dropped);
    DestroyWindow(button);
  }
  // Without a main window nothing is dropped.
  app.m_pMainWnd = nullptr;
  MSG message{main.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_FALSE(app.ProcessMessageFilter(MSGF_DIALOGBOX, &message));
  main.DestroyWindow();
  other.DestroyWindow();
}

}  // namespace
