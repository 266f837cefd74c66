// The center's main window as a person meets it, on the center's resources
// and the demo edition's options (or a table's): the two views with their
// pages, tabs and preview button, a network device, the layout of an
// edition without scanning, the keyboard and the input language rule.
#include "center/app/shell/AIOMainDlg.h"

#include "center/app/pages/testing/PageHost.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/HelpMaintenanceDlg.h"
#include "center/app/shell/testing/MainDialogDriving.h"
#include "center/testing/CenterResources.h"
#include "center/testing/CenterTesting.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/HeldTimer.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// The tests' look at the dialog's members, on the dialog's own thread.
class AIOMainDlgPeer {
 public:
  static int leftPage(AIOMainDlg& dialog) { return dialog.m_leftSheet.GetActiveIndex(); }
  static int rightPage(AIOMainDlg& dialog) { return dialog.m_rightSheet.GetActiveIndex(); }
  static BOOL fileView(AIOMainDlg& dialog) { return dialog.m_bFileView; }
  static BOOL previewShown(AIOMainDlg& dialog) { return dialog.m_bPreviewButtonShown; }
  static CString viewCaption(AIOMainDlg& dialog) { return dialog.m_strViewCaption; }
  static CPropertyPage* leftSheetPage(AIOMainDlg& dialog, int index) { return dialog.m_leftSheet.GetPage(index); }
  static HWND tooltip(AIOMainDlg& dialog) { return dialog.m_tooltip.m_hWnd; }
  static CAIOTabButton& scanTab(AIOMainDlg& dialog) { return dialog.m_scanTab; }
  static CAIOTabButton& fileTab(AIOMainDlg& dialog) { return dialog.m_fileTab; }
  static MainRightSidePage& mainPage(AIOMainDlg& dialog) { return dialog.m_rightSheet.m_mainPage; }
  static FileMainRightSidePage& fileMainPage(AIOMainDlg& dialog) { return dialog.m_rightSheet.m_fileMainPage; }
  // Until the folder tree pane is built, the state it would leave when shown.
  static void setFolderPaneState(AIOMainDlg& dialog, int state) { dialog.m_nFolderPaneState = state; }
  static HWND rightPageWindow(AIOMainDlg& dialog) {
    CPropertyPage* page = dialog.m_rightSheet.GetActivePage();
    return page ? page->m_hWnd : nullptr;
  }
};

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::MeantFlat;
using platform::user::testing::unpaintedAreas;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;

constexpr int kScanTab = 1014, kFileTab = 1013, kPreviewButton = 1020, kHelpLink = 1039, kToolsLink = 1012,
              kScanTabText = 1010, kFileTabText = 2016;

// The dialog, counting the commands it runs and running the tests' reads
// on its own thread.
class DrivenMainDlg : public center::app::testing::DrivenMainDlg {
 public:
  // The commands run, and the print previews asked for (by their message).
  int commands(int id) {
    std::lock_guard lock(mutex_);
    return commands_[id];
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
      std::lock_guard lock(mutex_);
      ++commands_[LOWORD(wParam)];
    }
    if (message == AIO_MSG_PRINT_PREVIEW) {
      std::lock_guard lock(mutex_);
      ++commands_[AIO_MSG_PRINT_PREVIEW];
    }
    return center::app::testing::DrivenMainDlg::WindowProc(message, wParam, lParam);
  }

 private:
  std::mutex mutex_;
  std::map<int, int> commands_;
};

// What the person sees of the views.
struct View {
  BOOL fileView;
  int left;
  int right;
  BOOL previewShown;
  bool previewEnabled;
};

class AIOMainDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(resources_.module(), nullptr);
    GetDevModeHolder().SetScanDeviceName("Office Scanner");
  }

  // Runs the dialog while `drive` acts on it; the dialog's result.
  INT_PTR run(const std::function<void(UiDriver&, HWND)>& drive) {
    return shownWhileDriven<INT_PTR>(
        [&] {
          // A held timer's ticks wait for the test from the dialog's start.
          HHOOK held = heldTimer_ ? platform::user::testing::HeldTimer::hold(heldTimer_) : nullptr;
          const INT_PTR result = dialog_.DoModal();
          if (held) UnhookWindowsHookEx(held);
          return result;
        },
                                     [&](UiDriver& ui) {
                                       HWND window = ui.waitFor(Query::ofClass("#32770").withText(title()));
                                       ASSERT_NE(window, nullptr);
                                       window_ = window;
                                       // The file preview page's first load, a moment after
                                       // the start, makes the folder pane and places the
                                       // focus; the tests act after it.
                                       ASSERT_TRUE(ui.waitUntil([&] {
                                         return ::SendMessageA(window, AIO_MSG_FOLDER_PANE_STATE, 0, 0) != 0;
                                       }));
                                       drive(ui, window);
                                     });
  }
  virtual std::string title() const { return "Scanner Center - <Office Scanner>"; }

  void onDialog(const std::function<void()>& action) { center::app::testing::onDialog(window_, action); }
  View view(UiDriver& ui) {
    View seen{};
    onDialog([&] {
      seen = View{AIOMainDlgPeer::fileView(dialog_), AIOMainDlgPeer::leftPage(dialog_),
                  AIOMainDlgPeer::rightPage(dialog_), AIOMainDlgPeer::previewShown(dialog_), false};
    });
    seen.previewEnabled = ui.isEnabled(ui.child(window_, kPreviewButton));
    return seen;
  }

  center::testing::CenterResources resources_;
  DrivenMainDlg dialog_;
  HWND window_ = nullptr;
  UINT_PTR heldTimer_ = 0;
};

void expectView(const View& seen, const View& wanted) {
  EXPECT_EQ(seen.fileView, wanted.fileView);
  EXPECT_EQ(seen.left, wanted.left);
  EXPECT_EQ(seen.right, wanted.right);
  EXPECT_EQ(seen.previewShown, wanted.previewShown);
  EXPECT_EQ(seen.previewEnabled, wanted.previewEnabled);
}

constexpr View kScanView{FALSE, 0, 0, TRUE, true};
constexpr View kFileView{TRUE, 1, 1, FALSE, false};

// The help link is its short text with the small arrow of every link; the
// file view does not draw the preview button.
const MeantFlat kHelpLinkFlat{kHelpLink, "the help link is its text with the links' small arrow"};
const std::vector<MeantFlat> kScanViewFlat{kHelpLinkFlat};
const std::vector<MeantFlat> kFileViewFlat{kHelpLinkFlat,
                                           {kPreviewButton, "the file view does not draw the preview button"}};

// The picture of the window, which shows no unpainted control but those
// meant flat.
void picture(HWND window, const std::string& name, const std::vector<MeantFlat>& flat) {
  EXPECT_EQ(galleryPicture(window, name, flat), std::vector<std::string>{});
  EXPECT_EQ(unpaintedAreas(window, flat), std::vector<std::string>{});
}

// The bitmaps a tab shows: normal, hover, pressed.
struct Faces {
  UINT normal;
  UINT hover;
  UINT pressed;
  bool operator==(const Faces&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Faces& faces) {
  return out << "{" << faces.normal << ", " << faces.hover << ", " << faces.pressed << "}";
}
Faces facesOf(const CAIOTabButton& tab) {
  return Faces{tab.GetNormalBitmapId(), tab.GetHoverBitmapId(), tab.GetPressedBitmapId()};
}

TEST_F(AIOMainDlgTest, ItOpensInTheScanViewAndTheTabsSwitchBetweenTheViews) {
  run([&](UiDriver& ui, HWND window) {
    EXPECT_EQ(ui.text(window), "Scanner Center - <Office Scanner>");
    expectView(view(ui), kScanView);
    EXPECT_EQ(::SendMessageA(window, AIO_MSG_IS_FILE_VIEW, 0, 0), 0);
    picture(window, "center-main-dialog-scan-view", kScanViewFlat);

    ASSERT_TRUE(ui.click(ui.child(window, kFileTab)));
    expectView(view(ui), kFileView);
    EXPECT_EQ(::SendMessageA(window, AIO_MSG_IS_FILE_VIEW, 0, 0), 1);
    CString caption;
    onDialog([&] { caption = AIOMainDlgPeer::viewCaption(dialog_); });
    EXPECT_STREQ(caption, "Choose files, then a task");
    picture(window, "center-main-dialog-file-view", kFileViewFlat);

    ASSERT_TRUE(ui.click(ui.child(window, kScanTab)));
    expectView(view(ui), kScanView);
  });
  EXPECT_EQ(dialog_.commands(kFileTab), 1);
  EXPECT_EQ(dialog_.commands(kScanTab), 1);
}

// The chosen view's tab stands out in one look; the other one answers the
// mouse. Back in the scan view the tabs look as at the start.
TEST_F(AIOMainDlgTest, EachViewGivesTheTabsTheirPictures) {
  const Faces scanChosen{2269, 2269, 2269}, fileOther{2265, 2264, 2265};
  const Faces scanOther{2268, 2267, 2268}, fileChosen{2266, 2266, 2266};
  run([&](UiDriver& ui, HWND window) {
    const auto expectFaces = [&](const Faces& scan, const Faces& file) {
      Faces scanSeen{}, fileSeen{};
      onDialog([&] {
        scanSeen = facesOf(AIOMainDlgPeer::scanTab(dialog_));
        fileSeen = facesOf(AIOMainDlgPeer::fileTab(dialog_));
      });
      EXPECT_EQ(scanSeen, scan);
      EXPECT_EQ(fileSeen, file);
    };
    {
      SCOPED_TRACE("at the start");
      expectFaces(scanChosen, fileOther);
    }
    for (const auto& [tab, scan, file] : {std::tuple{kFileTab, scanOther, fileChosen},
                                          std::tuple{kScanTab, scanChosen, fileOther}}) {
      SCOPED_TRACE(tab);
      ASSERT_TRUE(ui.click(ui.child(window, tab)));
      expectFaces(scan, file);
    }
  });
}

TEST_F(AIOMainDlgTest, BackInTheScanViewWithTheCopyPanelOpenThePrintPreviewFollows) {
  run([&](UiDriver& ui, HWND window) {
    for (bool copyPanel : {true, false}) {
      SCOPED_TRACE(copyPanel);
      onDialog([&] {
        if (copyPanel) AIOMainDlgPeer::mainPage(dialog_).ShowCopyPanel();
        else AIOMainDlgPeer::mainPage(dialog_).ShowAllPanels();
      });
      const int before = dialog_.commands(AIO_MSG_PRINT_PREVIEW);
      ASSERT_TRUE(ui.click(ui.child(window, kFileTab)));
      ASSERT_TRUE(ui.click(ui.child(window, kScanTab)));
      // What the scan view posted may still wait behind the sent messages:
      // the dialog's thread takes it now.
      onDialog([&] {
        MSG posted{};
        while (::PeekMessageA(&posted, window, AIO_MSG_PRINT_PREVIEW, AIO_MSG_PRINT_PREVIEW, PM_REMOVE))
          ::DispatchMessageA(&posted);
      });
      EXPECT_EQ(dialog_.commands(AIO_MSG_PRINT_PREVIEW) - before, copyPanel ? 1 : 0);
    }
  });
}

TEST_F(AIOMainDlgTest, TheHelpLinkAndTheHelpKeyOpenTheHelpOfTheShownPage) {
  run([&](UiDriver& ui, HWND window) {
    // On the link's text, after its mark (the rest of its place is not the link).
    ASSERT_TRUE(ui.clickAt(ui.child(window, kHelpLink), POINT{18, 8}));
    HELPINFO info{};
    info.cbSize = sizeof info;
    ::SendMessageA(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    // The main page shows all its panels: topic 6.
    EXPECT_EQ(center::pages::testing::helpTopicsOpened(), (std::vector<std::string>{"6", "6"}));
  });
  EXPECT_EQ(dialog_.commands(kHelpLink), 1);
}

TEST_F(AIOMainDlgTest, TheFileViewAskedAgainLeavesItsPagesAsTheyAre) {
  run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(ui.click(ui.child(window, kFileTab)));
    // A page shows the album view on the left.
    ::SendMessageA(window, AIO_MSG_SHOW_LEFT_PAGE, 2, 0);
    ASSERT_TRUE(ui.focusOn(ui.child(window, kFileTab)));
    ASSERT_TRUE(ui.pressKey(window, VK_RETURN));
    expectView(view(ui), View{TRUE, 2, 1, FALSE, false});
  });
  EXPECT_EQ(dialog_.commands(kFileTab), 2);
}

TEST_F(AIOMainDlgTest, AStartPageChoosesTheViewAndTaskPageOrMinimisesTheWindow) {
  const struct {
    int startPage;
    bool minimised;
    View view;
  } cases[] = {
      {0, false, kScanView},
      {48, false, kScanView},
      {13, false, View{FALSE, 0, 2, TRUE, true}},  // poster
      {6, false, View{FALSE, 0, 4, TRUE, true}},   // e-mail
      {46, false, View{FALSE, 0, 14, TRUE, true}},  // document manager
      {3, true, kScanView},
      {4, true, kScanView},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startPage);
    DrivenMainDlg dialog;
    dialog.SetStartPage(c.startPage, "");
    shownWhileDriven<INT_PTR>([&] { return dialog.DoModal(); },
                              [&](UiDriver& ui) {
                                HWND window = ui.waitFor(Query::ofClass("#32770").withText(title()).includingHidden());
                                ASSERT_NE(window, nullptr);
                                EXPECT_EQ(::IsIconic(window) != FALSE, c.minimised);
                                View seen{};
                                const std::function<void()> read = [&] {
                                  seen = View{AIOMainDlgPeer::fileView(dialog), AIOMainDlgPeer::leftPage(dialog),
                                              AIOMainDlgPeer::rightPage(dialog),
                                              AIOMainDlgPeer::previewShown(dialog), false};
                                };
                                center::app::testing::onDialog(window, read);
                                seen.previewEnabled = ui.isEnabled(ui.child(window, kPreviewButton));
                                expectView(seen, c.view);
                                ::PostMessageA(window, WM_CLOSE, 0, 0);
                              });
  }
  // These end the center at once, with 1 (the demo device has a panel display).
  for (int startPage : {5, 38, 39, 40}) {
    SCOPED_TRACE(startPage);
    DrivenMainDlg dialog;
    dialog.SetStartPage(startPage, "");
    EXPECT_EQ(shownWhileDriven<INT_PTR>([&] { return dialog.DoModal(); }, [](UiDriver&) {}), 1);
  }
}

TEST_F(AIOMainDlgTest, ThePagesAndTheDialogAnswerItsQuestions) {
  run([&](UiDriver&, HWND window) {
    const struct {
      UINT message;
      WPARAM wParam;
      int leftPage;  // the answer is that left page's address; -1: the answer itself
      LRESULT answer;
    } cases[] = {
        {AIO_MSG_QUERY_CODE, 32006, -1, 1}, {AIO_MSG_QUERY_CODE, 32005, -1, 0}, {AIO_MSG_IS_FILE_VIEW, 0, -1, 0},
        {AIO_MSG_GET_LEFT_PAGE, 1, 2, 0},    {AIO_MSG_GET_LEFT_PAGE, 2, 0, 0},    {AIO_MSG_GET_LEFT_PAGE, 3, 1, 0},
        {AIO_MSG_GET_LEFT_PAGE, 4, -1, 0},   {AIO_MSG_GET_LEFT_PAGE, 0, -1, 0},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.wParam));
      LRESULT wanted = c.answer;
      if (c.leftPage >= 0)
        onDialog([&] { wanted = reinterpret_cast<LRESULT>(AIOMainDlgPeer::leftSheetPage(dialog_, c.leftPage)); });
      EXPECT_NE(c.leftPage >= 0 ? wanted : 1, 0);
      EXPECT_EQ(::SendMessageA(window, c.message, c.wParam, 0), wanted);
    }
    // A page's redraw with code 14 runs the preview first, once.
    for (WPARAM code : {13, 14, 15}) ::SendMessageA(window, AIO_MSG_REDRAW, code, 0);
  });
  EXPECT_EQ(dialog_.commands(kPreviewButton), 1);
}

// A second after it opened the dialog comes above the windows that covered
// it meanwhile.
TEST_F(AIOMainDlgTest, ASecondAfterItOpensItComesAboveWhatCoversIt) {
  constexpr UINT_PTR kTopTimer = 1967;
  heldTimer_ = kTopTimer;
  run([&](UiDriver& ui, HWND window) {
    HWND cover = nullptr;
    onDialog([&] {
      cover = ::CreateWindowExA(0, "Static", "Cover", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr,
                                nullptr);
    });
    ASSERT_NE(cover, nullptr);
    // Which of the two comes first from the top of the thread's windows.
    auto above = [&](HWND upper, HWND lower) {
      bool answer = false;
      onDialog([&] {
        for (HWND each = ::GetTopWindow(nullptr); each; each = ::GetWindow(each, GW_HWNDNEXT)) {
          if (each == upper || each == lower) {
            answer = each == upper;
            break;
          }
        }
      });
      return answer;
    };
    EXPECT_TRUE(above(cover, window));
    platform::user::testing::HeldTimer::letOneTick(window);
    EXPECT_TRUE(ui.waitUntil([&] { return above(window, cover); }));
    onDialog([&] { ::DestroyWindow(cover); });
  });
}

// The dialog given the focus hands it to the shown right page in the scan
// view; in the file view it keeps it among its own controls.
TEST_F(AIOMainDlgTest, TheFocusGoesToTheShownRightPageOnlyInTheScanView) {
  run([&](UiDriver& ui, HWND window) {
    for (int tab : {kFileTab, kScanTab, kFileTab}) {
      SCOPED_TRACE(tab);
      ASSERT_TRUE(ui.click(ui.child(window, tab)));
      HWND focus = nullptr, page = nullptr;
      onDialog([&] {
        ::SetFocus(nullptr);
        ::SetFocus(window);
        focus = ::GetFocus();
        page = AIOMainDlgPeer::rightPageWindow(dialog_);
      });
      ASSERT_NE(page, nullptr);
      ASSERT_NE(focus, nullptr);
      EXPECT_EQ(focus == page || ::IsChild(page, focus), tab == kScanTab);
    }
  });
}

// A page asks for a left page by its index; one outside the three changes
// nothing.
TEST_F(AIOMainDlgTest, APageAsksTheLeftSheetForItsPage) {
  run([&](UiDriver&, HWND window) {
    for (const auto& [index, shown] : {std::pair{2, 2}, std::pair{3, 2}, std::pair{-1, 2}, std::pair{1, 1}}) {
      SCOPED_TRACE(index);
      EXPECT_EQ(::SendMessageA(window, AIO_MSG_SHOW_LEFT_PAGE, static_cast<WPARAM>(index), 0), 0);
      int left = -1;
      onDialog([&] { left = AIOMainDlgPeer::leftPage(dialog_); });
      EXPECT_EQ(left, shown);
    }
  });
}

TEST_F(AIOMainDlgTest, ThePreviewButtonAndTheLinksExplainThemselvesAndTheWindowCannotGrow) {
  run([&](UiDriver& ui, HWND window) {
    HWND tip = nullptr;
    onDialog([&] { tip = AIOMainDlgPeer::tooltip(dialog_); });
    ASSERT_NE(tip, nullptr);
    const struct {
      int control;
      const char* text;
    } tips[] = {{kPreviewButton, "Scan a preview of what lies on the glass"},
                {kHelpLink, "Help for this page"},
                {kToolsLink, "Cartridges, device settings and help"}};
    for (const auto& t : tips) {
      SCOPED_TRACE(t.control);
      ASSERT_TRUE(ui.hover(ui.child(window, t.control), POINT{8, 6}));
      ASSERT_TRUE(ui.waitUntil([&] { return ui.isVisible(tip) && ui.text(tip) == t.text; })) << ui.text(tip);
      // A link holds the mouse while it is over it: the first move away
      // reaches the link, the next the page beneath.
      ASSERT_TRUE(ui.moveTo(window, POINT{300, 300}));
      ASSERT_TRUE(ui.moveTo(window, POINT{302, 302}));
      EXPECT_TRUE(ui.waitUntil([&] { return !ui.isVisible(tip); }));
    }
    HMENU menu = ::GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    for (UINT command : {SC_MAXIMIZE, SC_SIZE})
      EXPECT_NE(::GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED, 0u) << command;
    EXPECT_EQ(::GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED, 0u);
  });
}

TEST_F(AIOMainDlgTest, EnterAndSpaceRunTheFocusedControlsCommandOnce) {
  run([&](UiDriver& ui, HWND window) {
    for (int control : {kPreviewButton, kHelpLink, kToolsLink, kFileTab, kScanTab}) {
      for (UINT key : {static_cast<UINT>(VK_RETURN), static_cast<UINT>(VK_SPACE)}) {
        SCOPED_TRACE(std::to_string(control) + (key == VK_RETURN ? " Enter" : " Space"));
        const int before = dialog_.commands(control);
        ASSERT_TRUE(ui.focusOn(ui.child(window, control)));
        ASSERT_TRUE(ui.pressKey(window, key));
        EXPECT_EQ(dialog_.commands(control) - before, 1);
        EXPECT_TRUE(ui.isVisible(window));
        // The tools link's dialog is closed again before the next key.
        if (control == kToolsLink) {
          HWND tools = ui.waitFor(Query::ofClass("#32770").withText("Tools and Maintenance"));
          ASSERT_NE(tools, nullptr);
          ASSERT_TRUE(ui.click(ui.child(tools, CHelpMaintenanceDlg::kClose)));
          ASSERT_TRUE(ui.waitUntilGone(tools));
        }
      }
    }
    // Enter on the file tab switched to the file view, on the scan tab back.
    expectView(view(ui), kScanView);
  });
}

// The tools link opens the help and maintenance dialog over the window,
// which takes no input until the dialog's close button ends it.
TEST_F(AIOMainDlgTest, TheToolsLinkOpensTheHelpAndMaintenanceDialogUntilItIsClosed) {
  run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(ui.click(ui.child(window, kToolsLink)));
    HWND tools = ui.waitFor(Query::ofClass("#32770").withText("Tools and Maintenance"));
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(GetWindow(tools, GW_OWNER), window);
    EXPECT_FALSE(ui.isEnabled(window));
    ASSERT_TRUE(ui.click(ui.child(tools, CHelpMaintenanceDlg::kClose)));
    ASSERT_TRUE(ui.waitUntilGone(tools));
    EXPECT_TRUE(ui.waitUntil([&] { return ui.isEnabled(window); }));
    expectView(view(ui), kScanView);
  });
}

// What the person sees of a main page's task links: where their list is
// scrolled, and how far it can go.
struct TaskLinksSeen {
  HWND list = nullptr;
  int offset = 0;
  int page = 0;
  int max = 0;
};

TaskLinksSeen taskLinksOf(TaskLinksControlDlg& panel) {
  TaskLinksListDlg& list = panel.GetList();
  TaskLinksSeen seen{list.m_hWnd, list.GetScrollOffset()};
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  if (::GetScrollInfo(list.m_hWnd, SB_VERT, &info)) {
    seen.page = static_cast<int>(info.nPage);
    seen.max = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
  }
  return seen;
}

// The wheel, wherever it turns over the dialog, scrolls the task links of
// the main page in front by 30 pixels a notch (towards the person: down),
// whatever the notches of the turn, in both views, but not while they are collapsed to their header, nor in
// the file view while the folder pane covers the panels.
TEST_F(AIOMainDlgTest, TheWheelScrollsTheTaskLinksOfTheMainPageInFront) {
  run([&](UiDriver& ui, HWND window) {
    for (bool fileView : {false, true}) {
      SCOPED_TRACE(fileView);
      ASSERT_TRUE(ui.click(ui.child(window, fileView ? kFileTab : kScanTab)));
      const auto seen = [&] {
        TaskLinksSeen links;
        onDialog([&] {
          links = taskLinksOf(fileView ? *AIOMainDlgPeer::fileMainPage(dialog_).GetTaskLinksPanel()
                                       : AIOMainDlgPeer::mainPage(dialog_).GetTaskLinksPanel());
        });
        return links;
      };
      const TaskLinksSeen first = seen();
      ASSERT_NE(first.list, nullptr);
      ASSERT_TRUE(ui.isVisible(first.list));
      ASSERT_EQ(first.offset, 0);
      ASSERT_GT(first.max, 60) << "the links that share the page do not all show";
      const RECT place = ui.screenRect(first.list);
      const RECT dialogPlace = ui.clientScreenRect(window);
      // Over the links, and over the preview on the other side.
      const POINT overLinks{(place.left + place.right) / 2 - dialogPlace.left,
                            (place.top + place.bottom) / 2 - dialogPlace.top};
      const struct {
        POINT at;
        int notches;
        int offset;
      } turns[] = {{overLinks, -1, 30}, {overLinks, -1, 60}, {POINT{100, 200}, -1, 90}, {overLinks, 1, 60},
                   {POINT{100, 200}, 2, 30}, {overLinks, 1, 0}};
      for (const auto& turn : turns) {
        SCOPED_TRACE(turn.notches);
        ASSERT_TRUE(ui.wheel(window, turn.at, turn.notches));
        EXPECT_EQ(seen().offset, turn.offset);
      }

      // Collapsed to its header (the copy panel opened), the list stays.
      onDialog([&] {
        if (fileView) AIOMainDlgPeer::fileMainPage(dialog_).ShowCopyPanel();
        else AIOMainDlgPeer::mainPage(dialog_).ShowCopyPanel();
      });
      ASSERT_TRUE(ui.wheel(window, POINT{100, 200}, -1));
      EXPECT_EQ(seen().offset, 0);
      onDialog([&] {
        if (fileView) AIOMainDlgPeer::fileMainPage(dialog_).ShowAllPanels();
        else AIOMainDlgPeer::mainPage(dialog_).ShowAllPanels();
      });
    }
    // The file view with the folder pane shown: the panels stay as they are.
    onDialog([&] { AIOMainDlgPeer::setFolderPaneState(dialog_, 1); });
    ASSERT_TRUE(ui.wheel(window, POINT{100, 200}, -1));
    TaskLinksSeen links;
    onDialog([&] { links = taskLinksOf(*AIOMainDlgPeer::fileMainPage(dialog_).GetTaskLinksPanel()); });
    EXPECT_EQ(links.offset, 0);
    onDialog([&] { AIOMainDlgPeer::setFolderPaneState(dialog_, 2); });
    ASSERT_TRUE(ui.wheel(window, POINT{100, 200}, -1));
    onDialog([&] { links = taskLinksOf(*AIOMainDlgPeer::fileMainPage(dialog_).GetTaskLinksPanel()); });
    EXPECT_EQ(links.offset, 30);
  });
}

// Shift+Tab on the tools link goes back into the task links of the main
// page in front, whose list first scrolls a page down towards its last
// links; from another control the list stays where it is.
TEST_F(AIOMainDlgTest, ShiftTabOnTheToolsLinkScrollsTheTaskLinksAPageDownAndGoesIntoThem) {
  run([&](UiDriver& ui, HWND window) {
    for (bool fileView : {false, true}) {
      SCOPED_TRACE(fileView);
      ASSERT_TRUE(ui.click(ui.child(window, fileView ? kFileTab : kScanTab)));
      const auto seen = [&] {
        TaskLinksSeen links;
        onDialog([&] {
          links = taskLinksOf(fileView ? *AIOMainDlgPeer::fileMainPage(dialog_).GetTaskLinksPanel()
                                       : AIOMainDlgPeer::mainPage(dialog_).GetTaskLinksPanel());
        });
        return links;
      };
      const TaskLinksSeen first = seen();
      ASSERT_EQ(first.offset, 0);
      ASSERT_GT(first.page, 0);

      ASSERT_TRUE(ui.focusOn(ui.child(window, kHelpLink)));
      ASSERT_TRUE(ui.pressKey(window, VK_TAB, {VK_SHIFT}));
      EXPECT_EQ(seen().offset, 0);

      ASSERT_TRUE(ui.focusOn(ui.child(window, kToolsLink)));
      ASSERT_TRUE(ui.pressKey(window, VK_TAB, {VK_SHIFT}));
      EXPECT_EQ(seen().offset, std::min(first.page, first.max));
      HWND focus = nullptr;
      onDialog([&] { focus = ::GetFocus(); });
      EXPECT_TRUE(::IsChild(first.list, focus)) << ui.text(focus);
    }
  });
}

TEST_F(AIOMainDlgTest, EscapeNeverClosesItAndTheKeyboardNeverOpensTheSystemMenu) {
  const INT_PTR result = run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(ui.focusOn(ui.child(window, kScanTab)));
    ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE));
    EXPECT_TRUE(ui.isVisible(window));
    const std::vector<std::vector<UINT>> keys = {{VK_MENU}, {VK_SPACE, VK_MENU}, {VK_F10}};
    for (const auto& press : keys) {
      SCOPED_TRACE(press.size());
      ASSERT_TRUE(press.size() == 1 ? ui.pressKey(window, press[0]) : ui.pressKey(window, press[0], {press[1]}));
      EXPECT_EQ(UiDriver(300).waitForMenu(), nullptr);
    }
    EXPECT_TRUE(ui.isVisible(window));
    // Closing the window ends the dialog with 1.
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(ui.waitUntilGone(window));
  });
  EXPECT_EQ(result, 1);
}

// The requested input locale, and the layout the dialog's thread has after.
TEST_F(AIOMainDlgTest, AChineseUserAskingForTheUsKeyboardGetsItAndOtherUsersNothing) {
  const struct {
    const char* user;
    const char* active;  // the layout active before
    LPARAM requested;
    const char* after;
  } cases[] = {
      {"0C04", "00000C04", 0x04090409, "00000409"},  // Hong Kong
      {"0404", "00000404", 0x04090409, "00000409"},  // Taiwan
      {"0804", "00000409", 0x08040804, "08040804"},  // PRC, to the Chinese keyboard
      {"0C04", "00000409", 0x04090409, "00000409"},  // already active: not loaded again
      {"0409", "00000C04", 0x04090409, "00000C04"},  // an English user: nothing
      {"0407", "00000409", 0x04070407, "00000409"},  // a German user: nothing
  };
  run([&](UiDriver&, HWND window) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.user) + " asking " + std::to_string(c.requested));
      onDialog([&] { LoadKeyboardLayoutA(c.active, KLF_ACTIVATE); });
      platform::setRootSetting("userlocale", c.user);
      EXPECT_EQ(::SendMessageA(window, WM_INPUTLANGCHANGEREQUEST, 0, c.requested), 0);
      char name[KL_NAMELENGTH] = {};
      onDialog([&] { GetKeyboardLayoutNameA(name); });
      EXPECT_STREQ(name, c.after);
    }
  });
}

// An edition that records the use of its windows: the dialog's opening and
// each view chosen are recorded, in that order, for the printer's serial
// number.
// What the person sees of the window (its surface) and the window drawn
// anew, over one of its child windows: the pixels that differ.
long pixelsUnlikeItsDrawing(HWND window, HWND part) {
  RECT frame{}, place{};
  ::GetWindowRect(window, &frame);
  ::GetWindowRect(part, &place);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  void* seenBits = nullptr;
  void* drawnBits = nullptr;
  HBITMAP seen = platform::createTopDownBitmap(w, h, &seenBits);
  HBITMAP drawn = platform::createTopDownBitmap(w, h, &drawnBits);
  HDC surface = ::GetWindowDC(window);
  HDC memory = ::CreateCompatibleDC(surface);
  HGDIOBJ before = ::SelectObject(memory, seen);
  ::BitBlt(memory, 0, 0, w, h, surface, 0, 0, SRCCOPY);
  ::SelectObject(memory, drawn);
  ::PrintWindow(window, memory, 0);
  ::SelectObject(memory, before);
  ::DeleteDC(memory);
  ::ReleaseDC(window, surface);
  const auto* a = static_cast<const std::uint32_t*>(seenBits);
  const auto* b = static_cast<const std::uint32_t*>(drawnBits);
  long differing = 0;
  for (LONG y = std::max<LONG>(place.top - frame.top, 0); y < std::min(place.bottom - frame.top, static_cast<LONG>(h)); ++y)
    for (LONG x = std::max<LONG>(place.left - frame.left, 0); x < std::min(place.right - frame.left, static_cast<LONG>(w));
         ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
      if ((a[at] & 0xFFFFFF) != (b[at] & 0xFFFFFF)) ++differing;
    }
  ::DeleteObject(seen);
  ::DeleteObject(drawn);
  return differing;
}

// Each view switch shows the right page on the screen exactly as the window
// drawn anew shows it, on an edition with the print kiosk and on one
// without: the page and its panels are not covered by the sheet's
// background painted after them (which left a lone quality button that
// drew itself later), nor their lists' scroll bars by the panels' own.
class RightPageOnScreenTest : public AIOMainDlgTest, public ::testing::WithParamInterface<bool> {
 protected:
  std::string title() const override { return "Scanner Center"; }
  ui::testing::OptionLibrary edition_{"pnqtjswr.dll",
                                      {ui::testing::text("IDO_AIO_PRINTKIOSK_SUPPORT", GetParam() ? "\x01" : "\x02")}};
};

TEST_P(RightPageOnScreenTest, EachViewShowsItsRightPageWhole) {
  run([&](UiDriver& ui, HWND window) {
    for (int tab : {kFileTab, kScanTab, kFileTab}) {
      SCOPED_TRACE(tab);
      ASSERT_TRUE(ui.click(ui.child(window, tab)));
      // What waits to be painted is painted, as the dialog's loop would once idle.
      onDialog([&] { ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); });
      long unlike = -1;
      onDialog([&] { unlike = pixelsUnlikeItsDrawing(window, AIOMainDlgPeer::rightPageWindow(dialog_)); });
      EXPECT_EQ(unlike, 0);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutThePrintKiosk, RightPageOnScreenTest, ::testing::Bool());

class UsageRecordedTest : public AIOMainDlgTest {
 protected:
  void SetUp() override {
    AIOMainDlgTest::SetUp();
    ASSERT_TRUE(center::testing::installSerialNumberLibrary());
    platform::setRootSetting(center::testing::kSerialSetting, "SN5550100");
  }
  std::string title() const override { return "Scanner Center"; }
  ui::testing::OptionLibrary edition_{"pnqtjswr.dll",
                                      {ui::testing::number("IDO_DATA_REC_SUPPORTED", 1),
                                       ui::testing::text("IDO_FARROWGATE_DLL", "pnqtfgpt.dll"),
                                       ui::testing::text("IDO_DATA_RECORDER_DLL", "pnqtfgrc.dll"),
                                       ui::testing::text("IDO_DATARETRIEVER_FILENAME", "pnqtfgrt.dll")}};
};

TEST_F(UsageRecordedTest, TheOpeningAndEachViewChosenAreRecorded) {
  run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(ui.click(ui.child(window, kFileTab)));
    ASSERT_TRUE(ui.click(ui.child(window, kScanTab)));
  });
  // The items as the recorder writes them (decimal): 0x7000, 0x7100, 0x700D.
  const std::string usage = platform::testing::readText("C:\\usage.log");
  std::vector<std::string> items;
  for (std::size_t at = usage.find("number "); at != std::string::npos; at = usage.find("number ", at + 1))
    items.push_back(usage.substr(at + 7, usage.find(' ', at + 7) - at - 7));
  EXPECT_EQ(items, (std::vector<std::string>{"28672", "28928", "28685"})) << usage;
  EXPECT_NE(usage.find("serial SN5550100\n"), std::string::npos) << usage;
}

// A network device of an edition that scans on the network: the title
// names it, the center starts in the file view, and the scan view shows
// the network page without a preview.
class NetworkDeviceTest : public AIOMainDlgTest {
 protected:
  void SetUp() override {
    AIOMainDlgTest::SetUp();
    AIO_SCAN_DEVICE_INFO network{};
    network.bNetwork = 1;
    std::strcpy(network.szDisplayName, "Hall Scanner");
    GetDevModeHolder().SetScanDeviceInfo(network);
  }
  std::string title() const override { return "Scanner Center - <Hall Scanner>"; }
};

TEST_F(NetworkDeviceTest, TheScanViewShowsTheNetworkPageAndNoPreview) {
  run([&](UiDriver& ui, HWND window) {
    expectView(view(ui), kFileView);
    ASSERT_TRUE(ui.click(ui.child(window, kScanTab)));
    expectView(view(ui), View{FALSE, 0, 15, TRUE, false});
    picture(window, "center-main-dialog-network-device", kScanViewFlat);
  });
}

// An edition without scanning: the file view alone, its tabs blank and
// grey.
class VsiOnlyTest : public AIOMainDlgTest {
 protected:
  std::string title() const override { return "Scanner Center"; }
  ui::testing::OptionLibrary edition_{"pnqtjswr.dll", {ui::testing::number("IDO_AIO_VSIONLY", 1)}};
};

TEST_F(VsiOnlyTest, OnlyTheFileViewShowsAndTheTabsCannotBeUsed) {
  // The preview button is hidden, not disabled.
  constexpr View kVsiView{TRUE, 1, 1, FALSE, true};
  run([&](UiDriver& ui, HWND window) {
    expectView(view(ui), kVsiView);
    for (int tab : {kScanTab, kFileTab}) EXPECT_FALSE(ui.isEnabled(ui.child(window, tab))) << tab;
    for (int hidden : {kScanTabText, kFileTabText, kPreviewButton})
      EXPECT_FALSE(ui.isVisible(ui.child(window, hidden))) << hidden;
    ui.click(ui.child(window, kScanTab));
    expectView(view(ui), kVsiView);
    // Both tabs show the one blank face; the other two ids name no picture.
    Faces scanSeen{}, fileSeen{};
    onDialog([&] {
      scanSeen = facesOf(AIOMainDlgPeer::scanTab(dialog_));
      fileSeen = facesOf(AIOMainDlgPeer::fileTab(dialog_));
    });
    EXPECT_EQ(scanSeen, (Faces{3777, 65280, 2}));
    EXPECT_EQ(fileSeen, (Faces{3777, 65280, 2}));
    picture(window, "center-main-dialog-vsi-only", kFileViewFlat);
  });
  EXPECT_EQ(dialog_.commands(kScanTab), 0);
}

}  // namespace
