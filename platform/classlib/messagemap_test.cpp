// Message maps: dispatch to the most derived entry, fall back to bases and
// then to the window's own procedure; commands, notifications, registered
// messages and command updates; subclassed controls; the application loop.
#include "platform/classlib/classlib.h"

#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using platform::user::testing::UiDriver;

namespace {

constexpr UINT kButton = 10;
// Offsets used with this base: 0 and 1 have handlers of their own, 10 to 19 share the range
// handler, and 20 is the first id past the range, which nobody handles.
constexpr UINT kFirstCommand = 200;
constexpr UINT WM_APP_PING = WM_APP + 1;
// The number is assigned at run time, so it cannot be a constant like WM_APP_PING, and the map
// lists it with ON_REGISTERED_MESSAGE.
UINT pingRegistered = RegisterWindowMessageA("ClasslibTestPing");

// A base window with a few handlers; the derived one overrides one of
// them and adds more.
class BaseWindow : public CWnd {
 public:
  // Handlers append here in the order they run. Creation already adds an entry, so tests that
  // compare the whole log clear it first.
  std::vector<std::string> log;

 protected:
  afx_msg void OnBaseCommand() { log.push_back("base command"); }
  // Not virtual: the derived handler wins because its own map has an entry for command 201, which
  // is looked up before this one.
  afx_msg void OnShared() { log.push_back("base shared"); }
  afx_msg LRESULT OnPing(WPARAM wParam, LPARAM) {
    log.push_back("base ping " + std::to_string(wParam));
    return 7;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWindow, CWnd)
  ON_COMMAND(kFirstCommand, OnBaseCommand)
  ON_COMMAND(kFirstCommand + 1, OnShared)
  ON_MESSAGE(WM_APP_PING, OnPing)
END_MESSAGE_MAP()

class MainWindow : public BaseWindow {
 public:
  CButton button;
  // Set when the button still has its handle as the window's WM_DESTROY arrives. Windows sends
  // that message to the parent before it destroys the children.
  bool destroyedAfterChildren = false;
  int nonClientDestroys = 0;
  bool updateEnables = true;

 protected:
  // Runs inside CreateEx, so the button exists by the time that call returns. An answer of -1
  // makes the creation fail. The title may be null, and a std::string must not be built from null.
  afx_msg int OnCreate(LPCREATESTRUCTA create) {
    log.push_back(std::string("create ") + (create->lpszName ? create->lpszName : ""));
    if (CWnd::OnCreate(create) == -1) return -1;
    button.Create("Press", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 40), this, kButton);
    return 0;
  }
  afx_msg void OnShared() { log.push_back("derived shared"); }
  afx_msg void OnRange(UINT id) { log.push_back("range " + std::to_string(id)); }
  afx_msg void OnButton() { log.push_back("clicked"); }
  // Logs the sum of both parameters, so 1 and 2 give "registered 3" only if both arrive.
  afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM lParam) {
    log.push_back("registered " + std::to_string(wParam + static_cast<WPARAM>(lParam)));
    return 99;
  }
  // The value put into the result becomes what SendMessage returns to the sender of WM_NOTIFY.
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result) {
    log.push_back("notify " + std::to_string(header->idFrom));
    *result = 5;
  }
  afx_msg void OnUpdateRange(CCmdUI* state) { state->Enable(updateEnables); }
  // Stops the timer on its first tick, so "timer 5" stays the last entry and the thread loop test
  // can wait for it.
  afx_msg void OnTimer(UINT_PTR id) {
    log.push_back("timer " + std::to_string(id));
    KillTimer(id);
  }
  // The button's handle is read before the base handler runs, while the children still exist.
  afx_msg void OnDestroy() {
    destroyedAfterChildren = button.m_hWnd != nullptr;
    log.push_back("destroy");
    CWnd::OnDestroy();
  }
  // Only counts. The object is a member of the fixture and outlives its window, so it must not
  // delete itself here; a test creates a second window with it.
  void PostNcDestroy() override { ++nonClientDestroys; }
  DECLARE_MESSAGE_MAP()
};

// Entries here are tried before those of BaseWindow. Command 201 is in both maps and ends here;
// command 200 and WM_APP_PING are found only in the base.
BEGIN_MESSAGE_MAP(MainWindow, BaseWindow)
  ON_WM_CREATE()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_COMMAND(kFirstCommand + 1, OnShared)
  ON_COMMAND_RANGE(kFirstCommand + 10, kFirstCommand + 19, OnRange)
  ON_UPDATE_COMMAND_UI(kFirstCommand + 12, OnUpdateRange)
  ON_BN_CLICKED(kButton, OnButton)
  ON_REGISTERED_MESSAGE(pingRegistered, OnRegistered)
  ON_NOTIFY(LVN_ITEMCHANGED, 33, OnItemChanged)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the test framework skip the test body, so the tests may rely on a
    // live window.
    ASSERT_TRUE(window.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  }
  void TearDown() override {
    // The handle is null if creation failed or the window was destroyed and not made again.
    if (window.m_hWnd) window.DestroyWindow();
  }
  MainWindow window;
};

TEST_F(MessageMapTest, TheMostDerivedEntryWinsAndBasesTakeTheRest) {
  EXPECT_EQ(window.log, (std::vector<std::string>{"create Main"}));
  window.log.clear();
  window.SendMessage(WM_COMMAND, kFirstCommand + 1);
  window.SendMessage(WM_COMMAND, kFirstCommand);
  // The low word is the id, 213, and the high word 1 marks an accelerator. The id lies within 210
  // to 219, so the range handler receives 213.
  window.SendMessage(WM_COMMAND, MAKEWPARAM(kFirstCommand + 13, 1));  // an accelerator
  window.SendMessage(WM_COMMAND, kFirstCommand + 20);                 // nobody's
  EXPECT_EQ(window.SendMessage(WM_APP_PING, 3), 7);
  EXPECT_EQ(window.SendMessage(pingRegistered, 1, 2), 99);
  EXPECT_EQ(window.log, (std::vector<std::string>{"derived shared", "base command", "range 213", "base ping 3",
                                                  "registered 3"}));
}

TEST_F(MessageMapTest, MessagesWithoutAnEntryReachTheWindowsOwnProcedure) {
  window.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Renamed"));
  CString text;
  window.GetWindowText(text);
  EXPECT_STREQ(text, "Renamed");
  EXPECT_EQ(CWnd::FromHandle(window.m_hWnd), &window);
  EXPECT_EQ(CWnd::FromHandlePermanent(window.button.m_hWnd), &window.button);
  EXPECT_EQ(window.GetDlgItem(kButton), &window.button);
}

TEST_F(MessageMapTest, NotificationsCarryTheirHeaderAndResult) {
  // Built by hand: the entry is matched by id 33 and the code, although the sending handle is the
  // button's. With id 34 nothing matches, so the answer is 0 and the log does not grow.
  NMHDR header{window.button.m_hWnd, 33, LVN_ITEMCHANGED};
  EXPECT_EQ(window.SendMessage(WM_NOTIFY, 33, reinterpret_cast<LPARAM>(&header)), 5);
  header.idFrom = 34;
  EXPECT_EQ(window.SendMessage(WM_NOTIFY, 34, reinterpret_cast<LPARAM>(&header)), 0);
  EXPECT_EQ(window.log.back(), "notify 33");
}

TEST_F(MessageMapTest, AClickedChildButtonReachesItsParentsHandler) {
  UiDriver ui;
  window.log.clear();
  // Input is handled by this thread's loop, which the driver waits on from
  // another thread.
  std::thread driver([&] { ui.click(window.button.m_hWnd); });
  // The log is checked before each GetMessageA, so the loop ends once the click is logged instead
  // of blocking for another message. The button tells its parent while its own input is being
  // dispatched, on this thread.
  MSG message;
  while (window.log.empty() && GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  driver.join();
  EXPECT_EQ(window.log, (std::vector<std::string>{"clicked"}));
}

TEST_F(MessageMapTest, CommandUpdatesEnableMenuItemsAndControls) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, kFirstCommand + 12, "Twelve");
  menu.AppendMenu(MF_STRING, kFirstCommand + 14, "Fourteen");
  window.updateEnables = false;
  // Sent by hand in place of opening the menu. Item 212 has an update handler, which disables it;
  // 214 has only a command handler and stays enabled.
  window.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu.m_hMenu), 0);
  EXPECT_TRUE(menu.GetMenuState(kFirstCommand + 12, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(menu.GetMenuState(kFirstCommand + 14, MF_BYCOMMAND) & MF_GRAYED);

  CButton other;
  // Shares id 212 with the menu item above, so the same update handler decides its state.
  ASSERT_TRUE(other.Create("Other", WS_CHILD | WS_VISIBLE, CRect(0, 50, 50, 70), &window, kFirstCommand + 12));
  window.UpdateDialogControls(&window, TRUE);
  EXPECT_FALSE(other.IsWindowEnabled());
  EXPECT_FALSE(window.button.IsWindowEnabled());  // no handler: disabled as asked
  window.updateEnables = true;
  // With FALSE, controls without a handler are not disabled; this one is enabled again because its
  // handler now says so.
  window.UpdateDialogControls(&window, FALSE);
  EXPECT_TRUE(other.IsWindowEnabled());
}

TEST_F(MessageMapTest, DestructionDetachesTheObjectWhichMayMakeANewWindow) {
  // Kept because DestroyWindow clears the member, and the old handle is needed to show that it no
  // longer leads to the object.
  HWND first = window.m_hWnd;
  window.DestroyWindow();
  EXPECT_EQ(window.m_hWnd, nullptr);
  EXPECT_EQ(window.nonClientDestroys, 1);
  EXPECT_TRUE(window.destroyedAfterChildren);
  EXPECT_EQ(CWnd::FromHandlePermanent(first), nullptr);
  window.button.m_hWnd = nullptr;  // the child went with its parent
  ASSERT_TRUE(window.CreateEx(0, nullptr, "Again", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  EXPECT_NE(window.m_hWnd, first);
  EXPECT_EQ(window.log.back(), "create Again");
}

// A subclassed control sees its messages first and passes them on.
class CountingEdit : public CEdit {
 public:
  int characters = 0;

 protected:
  // Counts each character before filtering, so "a1b2" gives a count of 4 while the control's text
  // becomes "12".
  afx_msg void OnChar(UINT c, UINT repeat, UINT flags) {
    ++characters;
    // Digits only: others never reach the control.
    if (c >= '0' && c <= '9') CEdit::OnChar(c, repeat, flags);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CountingEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, ASubclassedControlFiltersWhatTheUserTypes) {
  // Made with the plain Windows call, so no object is attached to it until SubclassDlgItem finds
  // it by id 77.
  HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 50, 100, 20, window.m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(77)), nullptr, nullptr);
  CountingEdit counting;
  ASSERT_TRUE(counting.SubclassDlgItem(77, &window));
  EXPECT_EQ(counting.m_hWnd, edit);
  for (char c : std::string("a1b2")) counting.SendMessage(WM_CHAR, static_cast<WPARAM>(c), 1);
  CString text;
  counting.GetWindowText(text);
  EXPECT_STREQ(text, "12");
  EXPECT_EQ(counting.characters, 4);
  EXPECT_EQ(counting.UnsubclassWindow(), edit);
  // After UnsubclassWindow the message goes straight to the control's own procedure, so the count
  // stays at 4.
  SendMessageA(edit, WM_CHAR, 'x', 1);
  EXPECT_EQ(counting.characters, 4);
}

// Controls that handle what they tell their parent: an owner-drawn button
// draws itself, a list reflects its notification, a button its click.
class PictureButton : public CButton {
 public:
  std::vector<UINT> drawnStates;
  int clicks = 0;
  // Fills the whole item with one colour, which the test later reads back from a pixel.
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    drawnStates.push_back(item->itemState);
    CDC::FromHandle(item->hDC)->FillSolidRect(&item->rcItem, RGB(0, 128, 0));
  }

 protected:
  // TRUE ends the handling here and FALSE lets the parent have the click. The first call compares
  // 1 > 1 and passes it on; the second compares 2 > 1 and keeps it.
  afx_msg BOOL OnClicked() {
    ++clicks;
    return clicks > 1;  // the first click goes on to the parent too
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PictureButton, CButton)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class ReflectingList : public CListCtrl {
 public:
  int changes = 0;

 protected:
  // Answers 9 where the parent's handler would answer 5, so the result shows which of the two ran.
  afx_msg void OnChanged(NMHDR*, LRESULT* result) {
    ++changes;
    *result = 9;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ReflectingList, CListCtrl)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnChanged)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, ControlsHandleWhatTheyTellTheirParentFirst) {
  PictureButton picture;
  // Id 211 lies in the window's command range, so a click that the button passes on is logged as
  // "range 211".
  ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(100, 10, 140, 40), &window, kFirstCommand + 11));
  picture.Invalidate();
  // Paints at once, without a message loop, so the drawn states can be checked on the next line.
  picture.UpdateWindow();
  ASSERT_FALSE(picture.drawnStates.empty());
  picture.SendMessage(BM_SETSTATE, TRUE);
  picture.UpdateWindow();
  EXPECT_TRUE(picture.drawnStates.back() & ODS_SELECTED);
  CClientDC dc(&picture);
  EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 128, 0));

  window.log.clear();
  // The control's handle in the last parameter tells the window whom to offer the click first. Two
  // clicks give two counts but one log entry.
  for (int i = 0; i < 2; ++i)
    window.SendMessage(WM_COMMAND, MAKEWPARAM(kFirstCommand + 11, BN_CLICKED), reinterpret_cast<LPARAM>(picture.m_hWnd));
  EXPECT_EQ(picture.clicks, 2);
  EXPECT_EQ(window.log, (std::vector<std::string>{"range 211"}));

  ReflectingList list;
  // Takes id 33 on purpose: the window has its own entry for this id and code, which would answer
  // if the list did not.
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 60, 100, 120), &window, 33));
  NMHDR header{list.m_hWnd, 33, LVN_ITEMCHANGED};
  EXPECT_EQ(window.SendMessage(WM_NOTIFY, 33, reinterpret_cast<LPARAM>(&header)), 9);
  EXPECT_EQ(list.changes, 1);
  // The parent's own ON_NOTIFY for the same id did not run.
  EXPECT_TRUE(window.log.empty() || window.log.back() != "notify 33");
}

// A page that a loader makes by its class name.
class MadePage : public CPropertyPage {
  DECLARE_DYNCREATE(MadePage)
 public:
  // CreateObject can pass no arguments, so the constructor supplies the template id itself.
  MadePage() : CPropertyPage(1) {}
};
IMPLEMENT_DYNCREATE(MadePage, CPropertyPage)

TEST(RuntimeClassTest, ClassesKnowTheirNamesBasesAndHowToBeMade) {
  const CRuntimeClass* made = RUNTIME_CLASS(MadePage);
  EXPECT_STREQ(made->m_lpszClassName, "MadePage");
  // The caller owns the new object, so it is held by a smart pointer that deletes it through its
  // base class.
  std::unique_ptr<CObject> object(made->CreateObject());
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CPropertyPage)));
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CDialog)));
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(object->IsKindOf(RUNTIME_CLASS(CPropertySheet)));
  EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, "MadePage");
  EXPECT_EQ(RUNTIME_CLASS(CDialog)->CreateObject(), nullptr);  // not creatable this way
  CButton button;
  EXPECT_STREQ(button.GetRuntimeClass()->m_lpszClassName, "CButton");
}

// The thread's loop: idle work between messages, PreTranslateMessage from
// the target window up, and WM_QUIT's code as the answer.
class LoopThread : public CWinThread {
 public:
  int idles = 0;
  std::vector<UINT> preTranslated;
  // Borrowed, and read by OnIdle without a null check, so it must be set before Run.
  const std::vector<std::string>* log = nullptr;
  // The count starts again at 0 for each idle period, so only the first call of a period is
  // counted and may quit.
  BOOL OnIdle(LONG count) override {
    if (count == 0) ++idles;
    // Quits once the window's timer has run.
    if (count == 0 && !log->empty() && log->back() == "timer 5") PostQuitMessage(42);
    return CWinThread::OnIdle(count);
  }
  // Records the ping before deciding, so the list holds 1, 2 and 3 although 2 never reaches the
  // window.
  BOOL PreTranslateMessage(MSG* message) override {
    if (message->message == WM_APP_PING) preTranslated.push_back(static_cast<UINT>(message->wParam));
    // The 2nd ping is eaten here and never dispatched.
    if (message->message == WM_APP_PING && message->wParam == 2) return TRUE;
    return CWinThread::PreTranslateMessage(message);
  }
};

TEST_F(MessageMapTest, TheThreadLoopIdlesPreTranslatesAndEndsWithTheQuitCode) {
  // No new thread is started: Run is called directly and handles the messages of the test's own
  // thread.
  LoopThread loop;
  loop.m_pMainWnd = &window;
  window.log.clear();
  window.PostMessage(WM_APP_PING, 1);
  window.PostMessage(WM_APP_PING, 2);
  window.PostMessage(WM_APP_PING, 3);
  loop.log = &window.log;
  // Windows delivers WM_TIMER only when no posted messages wait, which fixes the order of the log.
  window.SetTimer(5, 1);  // handled after the pings; then the loop quits
  EXPECT_EQ(loop.Run(), 42);
  EXPECT_EQ(loop.preTranslated, (std::vector<UINT>{1, 2, 3}));
  EXPECT_EQ(window.log, (std::vector<std::string>{"base ping 1", "base ping 3", "timer 5"}));
  EXPECT_GE(loop.idles, 1);
}

}  // namespace
