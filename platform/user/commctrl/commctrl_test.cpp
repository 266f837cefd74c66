// The common controls: what a user's actions make them tell their parent,
// and property sheets and wizards driven from another thread.
#include "platform/user/user.h"

#include "platform/files/files.h"
#include "platform/gdi/testing/AviFile.h"

#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/MessageLog.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using platform::user::DialogItem;
using platform::user::DialogTemplate;
using platform::user::testing::galleryPicture;
using platform::user::testing::LoggingClass;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;

namespace {

// The WM_NOTIFY codes and scroll codes a parent got, and its answers.
struct Heard {
  // Taken by parentProc on the window thread and by the tests on theirs. It is not recursive, so a
  // test that holds it must not send a message that makes a control tell the parent something:
  // parentProc would wait for the lock while the test waits for the answer.
  std::mutex mutex;
  std::vector<UINT> notifications;
  std::vector<std::pair<UINT, WORD>> scrolls;  // message, code
  std::vector<NMLISTVIEW> listChanges;
  std::vector<NMTREEVIEWA> treeChanges;
  LRESULT refuse = 0;  // the answer to the "-ING" notifications
  // parentProc gives the answer in refuse for this one code and 0 for other notifications. A test
  // that sets it to 0 again turns the refusal off even though refuse still holds TRUE.
  UINT refuseCode = 0;
  // Custom drawing: the stages and items asked about (kept apart from the
  // notifications, as every paint makes them), and the answers by stage.
  std::vector<std::tuple<HWND, DWORD, DWORD_PTR>> drawStages;  // control, stage, item
  // Looked up for stages other than CDDS_ITEMPREPAINT, which has its own answers by item below. A
  // stage with no entry gets CDRF_DODEFAULT, so the control asks nothing further about it.
  std::map<DWORD, LRESULT> drawAnswers;
  std::map<DWORD_PTR, LRESULT> itemAnswers;  // at CDDS_ITEMPREPAINT, by item
  COLORREF itemTextColour = CLR_DEFAULT;     // given to item 1
  // A tool tip is handed a pointer into this string, so it has to outlive the notification.
  // clear() leaves it as it is; a test that changes it must put the old text back itself.
  std::string callbackText = "from the callback";
  std::vector<std::tuple<int, int, HWND>> commands;  // id, code, control
  std::vector<LPARAM> deletedItems;                  // CBEN_DELETEITEM's item data
  std::vector<UINT_PTR> tipIds;                      // TTN_GETDISPINFOA's idFrom
  std::vector<HWND> listColourAsks;                  // WM_CTLCOLORLISTBOX's lParam
  int moveListBy = 0;  // moves an asking list left by this much, once per drop
  // At a custom draw's start, the parent's own context is read here.
  std::optional<POINT> sampleAt;
  // Stays CLR_INVALID, which no painted pixel gives, until a custom draw starts while sampleAt is
  // set.
  COLORREF sampled = CLR_INVALID;
  int presses = 0;  // WM_LBUTTONDOWN of the parent itself
};
// A window procedure gets no pointer to the test, so what it hears goes to this one global. It
// outlives the single test, which is why the fixture empties it in SetUp and again after the
// controls are made.
Heard heard;

// Runs on the window thread. Each message of interest is written down under the lock and then
// answered from what the test laid down beforehand, so a test sets its answers first, acts, and
// reads the record afterwards.
LRESULT CALLBACK parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    std::lock_guard guard(heard.mutex);
    if (header->code == NM_CUSTOMDRAW) {
      auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
      heard.drawStages.emplace_back(header->hwndFrom, draw->dwDrawStage, draw->dwItemSpec);
      // CDDS_PREPAINT comes before the control has drawn anything. The pixel read here from the
      // parent's own context therefore tells whether the control has already disturbed the screen
      // at that moment.
      if (draw->dwDrawStage == CDDS_PREPAINT && heard.sampleAt) {
        HDC own = GetDC(hwnd);
        heard.sampled = GetPixel(own, heard.sampleAt->x, heard.sampleAt->y);
        ReleaseDC(hwnd, own);
      }
      // Items are answered by their number instead of by stage, so an entry for CDDS_ITEMPREPAINT
      // in drawAnswers would never be looked at.
      if (draw->dwDrawStage == CDDS_ITEMPREPAINT) {
        // The larger NMLVCUSTOMDRAW is what a list view sends. A trackbar sends the plain
        // NMCUSTOMDRAW, and its tics are item 1 too, so itemTextColour may be set only while a
        // list view is the control that paints.
        if (draw->dwItemSpec == 1 && heard.itemTextColour != CLR_DEFAULT)
          reinterpret_cast<NMLVCUSTOMDRAW*>(lParam)->clrText = heard.itemTextColour;
        auto found = heard.itemAnswers.find(draw->dwItemSpec);
        return found == heard.itemAnswers.end() ? CDRF_DODEFAULT : found->second;
      }
      auto found = heard.drawAnswers.find(draw->dwDrawStage);
      return found == heard.drawAnswers.end() ? CDRF_DODEFAULT : found->second;
    }
    // The code is recorded before the refusal is looked up, so a refused notification still shows
    // in the lists.
    heard.notifications.push_back(header->code);
    if (header->code == CBEN_DELETEITEM) heard.deletedItems.push_back(reinterpret_cast<NMCOMBOBOXEXA*>(lParam)->ceItem.lParam);
    // The structure is copied because the control's pointer holds good only while the notification
    // is being handled.
    if (header->code == LVN_ITEMCHANGING || header->code == LVN_ITEMCHANGED)
      heard.listChanges.push_back(*reinterpret_cast<NMLISTVIEW*>(lParam));
    if (header->code == TVN_SELCHANGINGA || header->code == TVN_SELCHANGEDA || header->code == TVN_ITEMEXPANDINGA ||
        header->code == TVN_DELETEITEMA)
      heard.treeChanges.push_back(*reinterpret_cast<NMTREEVIEWA*>(lParam));
    // The control gets a pointer to the string itself, not to a copy. idFrom is kept as well,
    // since for a tool bar it is the command id of the button under the mouse.
    if (header->code == TTN_GETDISPINFOA) {
      reinterpret_cast<NMTTDISPINFOA*>(lParam)->lpszText = heard.callbackText.data();
      heard.tipIds.push_back(header->idFrom);
    }
    if (header->code == heard.refuseCode) return heard.refuse;
    return 0;
  }
  // Commands from a control carry its window in lParam. Those from a menu or an accelerator have 0
  // there and go on to the default procedure.
  if (message == WM_COMMAND && lParam) {
    std::lock_guard guard(heard.mutex);
    heard.commands.emplace_back(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    return 0;
  }
  // The low word is the scroll code. The high word, the position that comes with some codes, is
  // dropped, so tests ask the control itself where it stands.
  if (message == WM_HSCROLL || message == WM_VSCROLL) {
    std::lock_guard guard(heard.mutex);
    heard.scrolls.emplace_back(message, LOWORD(wParam));
    return 0;
  }
  // The press is only counted and still reaches the default procedure. Presses on a control do not
  // come here unless the control lets the mouse through to its parent.
  if (message == WM_LBUTTONDOWN) {
    std::lock_guard guard(heard.mutex);
    ++heard.presses;
  }
  // The bookkeeping is done under the lock, but the move happens after its release: moving a
  // window sends messages, and one that came back to this procedure would wait for a lock its own
  // thread holds.
  if (message == WM_CTLCOLORLISTBOX) {
    HWND list = reinterpret_cast<HWND>(lParam);
    int moveBy = 0;
    {
      std::lock_guard guard(heard.mutex);
      heard.listColourAsks.push_back(list);
      moveBy = heard.moveListBy;
      // Taken back to 0 before the move, so that the painting which the move itself brings about
      // does not move the list a second time.
      heard.moveListBy = 0;
    }
    if (moveBy) {
      RECT rect{};
      GetWindowRect(list, &rect);
      // The left edge goes out by moveBy and the width grows by as much, so the right edge stays.
      // A list at 300 with a width of 150, moved by 40, comes to lie at 260 with a width of 190.
      MoveWindow(list, rect.left - moveBy, rect.top, rect.right - rect.left + moveBy, rect.bottom - rect.top, TRUE);
    }
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The fixture for controls in a plain parent window. make() creates the parent and the controls on
// a window thread; the test's own thread then sends messages or acts through ui, and reads what
// parentProc recorded through the static helpers, which return copies taken under the lock.
class CommonControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = parentProc;
    // Erased as a dialog is, so that its pictures show the controls on the
    // ground they meet in a program.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = "CommonParent";
    RegisterClassA(&windowClass);
    clear();
  }
  // The thread is null when a test never called make() or has already ended its window itself. The
  // window has to be gone before the class is unregistered, because a class with a living window
  // cannot be.
  void TearDown() override {
    if (thread) {
      PostMessageA(parent, WM_CLOSE, 0, 0);
      thread->stop();
    }
    UnregisterClassA("CommonParent", nullptr);
  }
  // Drops the answers along with the records. A test must therefore set refuseCode, drawAnswers
  // and the like after its last call of make() or clear(), or they are lost before the control
  // asks.
  static void clear() {
    std::lock_guard guard(heard.mutex);
    heard.notifications.clear();
    heard.scrolls.clear();
    heard.listChanges.clear();
    heard.treeChanges.clear();
    heard.refuse = 0;
    heard.refuseCode = 0;
    heard.drawStages.clear();
    heard.drawAnswers.clear();
    heard.itemAnswers.clear();
    heard.itemTextColour = CLR_DEFAULT;
    heard.commands.clear();
    heard.deletedItems.clear();
    heard.tipIds.clear();
    heard.listColourAsks.clear();
    heard.moveListBy = 0;
    heard.sampleAt.reset();
    heard.sampled = CLR_INVALID;
    heard.presses = 0;
  }
  static std::vector<HWND> listColourAsks() {
    std::lock_guard guard(heard.mutex);
    return heard.listColourAsks;
  }
  static std::vector<std::tuple<int, int, HWND>> commands() {
    std::lock_guard guard(heard.mutex);
    return heard.commands;
  }
  // The stages one control asked about (others may paint meanwhile).
  static std::vector<std::pair<DWORD, DWORD_PTR>> drawStages(HWND control) {
    // The lock is held while the triples are filtered, since a paint on the window thread may be
    // adding to them.
    std::lock_guard guard(heard.mutex);
    std::vector<std::pair<DWORD, DWORD_PTR>> stages;
    for (const auto& [from, stage, item] : heard.drawStages)
      if (from == control) stages.emplace_back(stage, item);
    return stages;
  }
  // Paints the control now, on its thread.
  static void repaint(HWND control) {
    platform::user::runOnWindowThread(
        control,
        [&] {
          // UpdateWindow paints at once, but only what is marked as invalid; without this line a
          // window already up to date would not paint at all.
          InvalidateRect(control, nullptr, TRUE);
          UpdateWindow(control);
        },
        10000);
  }
  static std::vector<UINT> notifications() {
    std::lock_guard guard(heard.mutex);
    return heard.notifications;
  }
  static std::vector<std::pair<UINT, WORD>> scrolls() {
    std::lock_guard guard(heard.mutex);
    return heard.scrolls;
  }
  // Runs the given function on the new window thread, after the parent exists, because control()
  // creates its windows inside it. The tests read the handles set there straight after make(), so
  // it counts on the thread's constructor returning only once the function is done. Whatever the
  // controls told while being made is then forgotten.
  void make(const std::function<void()>& controls) {
    thread = std::make_unique<WindowThread>([&] {
      parent = CreateWindowExA(0, "CommonParent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400, nullptr,
                               nullptr, nullptr, nullptr);
      controls();
    });
    clear();
  }
  // To be called from inside the function given to make(): a window belongs to the thread that
  // creates it, and that thread must be the one pumping messages. For a child window the menu
  // argument carries the control id, which comes back in WM_COMMAND and in NMHDR's idFrom.
  HWND control(const char* className, int id, DWORD style, int x, int y, int cx, int cy, const char* text = "") {
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }

  UiDriver ui;
  // Set on the window thread by make(), before the controls are created as its children.
  HWND parent = nullptr;
  std::unique_ptr<WindowThread> thread;
};

TEST_F(CommonControlsTest, ProgressBarsClampAndStepAround) {
  HWND bar = nullptr;
  make([&] { bar = control(PROGRESS_CLASSA, 1, 0, 0, 0, 200, 20); });
  // The answer is the former range, low limit in the low word. 0 to 100 is thus shown to be what a
  // new bar starts with.
  EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE32, 0, 50), MAKELONG(0, 100));
  // Answers the former position, 0. The 70 lies beyond the limit of 50 and is cut to it, as the
  // next line shows.
  EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 70, 0), 0);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 50);
  SendMessageA(bar, PBM_SETSTEP, 20, 0);
  SendMessageA(bar, PBM_SETPOS, 40, 0);
  // Again the former position is answered. 40 + 20 is 60, which is 10 past the end at 50, so the
  // bar goes on from 0 with those 10.
  EXPECT_EQ(SendMessageA(bar, PBM_STEPIT, 0, 0), 40);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 10);  // past the end it starts over
  PBRANGE range{};
  // wParam TRUE asks for the low limit as the answer, here 0; the structure is filled with both
  // limits either way.
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
  EXPECT_EQ(range.iHigh, 50);
  EXPECT_EQ(SendMessageA(bar, PBM_DELTAPOS, 5, 0), 10);
  EXPECT_EQ(ui.selection(bar), 15);
}

// The moves are checked through the scroll messages the parent gets: WM_HSCROLL from a horizontal
// bar, WM_VSCROLL from a vertical one, with TB_ENDTRACK closing each action.
TEST_F(CommonControlsTest, TrackbarsTellEveryMoveAndItsEnd) {
  HWND horizontal = nullptr;
  HWND vertical = nullptr;
  make([&] {
    horizontal = control(TRACKBAR_CLASSA, 1, TBS_AUTOTICKS | WS_TABSTOP, 0, 0, 200, 30);
    vertical = control(TRACKBAR_CLASSA, 2, TBS_VERT, 220, 0, 30, 200);
  });
  SendMessageA(horizontal, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  SendMessageA(horizontal, TBM_SETPOS, TRUE, 5);
  SendMessageA(horizontal, TBM_SETPAGESIZE, 0, 3);
  ui.focusOn(horizontal);
  clear();
  // From 5 the right arrow goes to 6, Page Down by the page of 3 to 9, and Home to 0. Every key
  // gives two messages, the move when it goes down and TB_ENDTRACK when it comes up.
  ui.pressKey(horizontal, VK_RIGHT);
  ui.pressKey(horizontal, VK_NEXT);
  ui.pressKey(horizontal, VK_HOME);
  EXPECT_EQ(SendMessageA(horizontal, TBM_GETPOS, 0, 0), 0);
  const std::vector<std::pair<UINT, WORD>> expected = {{WM_HSCROLL, TB_LINEDOWN}, {WM_HSCROLL, TB_ENDTRACK},
                                                       {WM_HSCROLL, TB_PAGEDOWN}, {WM_HSCROLL, TB_ENDTRACK},
                                                       {WM_HSCROLL, TB_TOP},      {WM_HSCROLL, TB_ENDTRACK}};
  EXPECT_EQ(scrolls(), expected);
  ui.pressKey(horizontal, VK_END);
  EXPECT_EQ(SendMessageA(horizontal, TBM_GETPOS, 0, 0), 10);
  SendMessageA(horizontal, TBM_SETPOS, TRUE, 50);
  EXPECT_EQ(SendMessageA(horizontal, TBM_GETPOS, 0, 0), 10);  // clamped
  clear();
  // No range was set on this one, so 40 has to fit the control's default of 0 to 100. The thumb is
  // dragged there, hence the THUMB codes in place of the line and page codes that keys give.
  ui.select(vertical, 40);
  EXPECT_EQ(SendMessageA(vertical, TBM_GETPOS, 0, 0), 40);
  const std::vector<std::pair<UINT, WORD>> dragged = {{WM_VSCROLL, TB_THUMBTRACK}, {WM_VSCROLL, TB_THUMBPOSITION},
                                                      {WM_VSCROLL, TB_ENDTRACK}};
  EXPECT_EQ(scrolls(), dragged);
}

TEST_F(CommonControlsTest, TheWheelMovesATrackbarALineANotchAndTellsTheEnd) {
  HWND slider = nullptr;
  make([&] { slider = control(TRACKBAR_CLASSA, 1, WS_TABSTOP, 0, 0, 200, 30); });
  SendMessageA(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  SendMessageA(slider, TBM_SETPOS, TRUE, 5);
  // A line of 2 makes the arithmetic visible: 5 - 2 is 3 after one notch up, 3 + 2 * 2 is 7 after
  // two down, and five more would reach 17 and stop at 10.
  SendMessageA(slider, TBM_SETLINESIZE, 0, 2);
  ui.focusOn(slider);
  clear();
  ASSERT_TRUE(ui.wheel(slider, POINT{100, 15}, 1));  // away from the user: up
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 3);
  ASSERT_TRUE(ui.wheel(slider, POINT{100, 15}, -2));
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 7);
  ASSERT_TRUE(ui.wheel(slider, POINT{100, 15}, -5));
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 10);  // clamped
  // One pair for each turn of the wheel, however many notches it had: the turn of two notches and
  // that of five both give a single TB_LINEDOWN and a single TB_ENDTRACK.
  const std::vector<std::pair<UINT, WORD>> expected = {{WM_HSCROLL, TB_LINEUP},   {WM_HSCROLL, TB_ENDTRACK},
                                                       {WM_HSCROLL, TB_LINEDOWN}, {WM_HSCROLL, TB_ENDTRACK},
                                                       {WM_HSCROLL, TB_LINEDOWN}, {WM_HSCROLL, TB_ENDTRACK}};
  EXPECT_EQ(scrolls(), expected);
}

TEST_F(CommonControlsTest, AnExtendedComboBoxStaysAsHighAsTheFieldInsideWhenGivenAFont) {
  HWND box = nullptr;
  make([&] { box = control(WC_COMBOBOXEXA, 8, CBS_DROPDOWNLIST, 10, 10, 200, 150); });
  HWND inner = reinterpret_cast<HWND>(SendMessageA(box, CBEM_GETCOMBOCONTROL, 0, 0));
  ASSERT_NE(inner, nullptr);
  // The larger font comes first and the smaller after it, so the box has to follow its inner field
  // both in growing and in shrinking.
  for (int points : {20, 9}) {
    SCOPED_TRACE(points);
    LOGFONTA description{};
    // Points to pixels at 96 to the inch, negative because a negative height means the height of
    // the characters without the leading. 20 points give -26 and 9 give -12, the fractions being
    // dropped.
    description.lfHeight = -points * 96 / 72;
    HFONT font = CreateFontIndirectA(&description);
    SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    const RECT outer = ui.screenRect(box), field = ui.screenRect(inner);
    EXPECT_EQ(outer.bottom - outer.top, field.bottom - field.top);
    EXPECT_EQ(outer.bottom, field.bottom);
    // The box goes back to its default font before this one is deleted; otherwise it would be left
    // holding the handle of a font that no longer exists.
    SendMessageA(box, WM_SETFONT, 0, FALSE);
    DeleteObject(font);
  }
}

TEST_F(CommonControlsTest, ADroppedListAsksItsColoursNamingItselfAndStaysWhereItsParentMovesIt) {
  // Both the plain and the extended box are held to the same behaviour, each with a window thread
  // of its own.
  for (const char* className : {"ComboBox", WC_COMBOBOXEXA}) {
    SCOPED_TRACE(className);
    HWND box = nullptr;
    make([&] { box = control(className, 3, CBS_DROPDOWNLIST | WS_VSCROLL, 100, 10, 150, 120); });
    for (const char* text : {"one", "two", "three"}) SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    {
      std::lock_guard guard(heard.mutex);
      // Set after make(), whose clear() would put it back to 0, and before the list drops, because
      // the parent moves the list when it is first asked for colours.
      heard.moveListBy = 40;
    }
    // Measured before dropping, as the place the list would normally take: its left edge at the
    // field's left, its top at the field's bottom. The parent then shifts the left edge alone.
    const RECT field = ui.screenRect(box);
    SendMessageA(box, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(ui.waitUntil([&] { return !listColourAsks().empty(); }));
    HWND list = listColourAsks().front();
    EXPECT_EQ(ui.className(list), "ComboLBox");
    const RECT moved = ui.screenRect(list);
    EXPECT_EQ(moved.left, field.left - 40);
    EXPECT_EQ(moved.top, field.bottom);
    // Painted again where it is, the list asks again and stays there.
    repaint(list);
    // Exactly two asks, both naming the same window. The second did not move the list, because
    // parentProc had used up moveListBy with the first.
    EXPECT_EQ(listColourAsks(), (std::vector<HWND>{list, list}));
    EXPECT_EQ(ui.screenRect(list).left, field.left - 40);
    EXPECT_TRUE(SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0));
    SendMessageA(box, CB_SHOWDROPDOWN, FALSE, 0);
    // The window is ended here so the next class starts with a new parent; resetting the pointer
    // then keeps TearDown from ending the same thread twice.
    PostMessageA(parent, WM_CLOSE, 0, 0);
    thread->stop();
    thread.reset();
  }
}

TEST_F(CommonControlsTest, UpDownControlsStepTheirBuddyAndLetTheParentRefuse) {
  HWND edit = nullptr;
  HWND spin = nullptr;
  make([&] {
    // The edit has to be made directly before the up-down control: UDS_AUTOBUDDY takes the window
    // that precedes it as its buddy.
    edit = control("Edit", 10, WS_BORDER, 10, 10, 80, 20, "0");
    spin = control(UPDOWN_CLASSA, 11, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 16, 20);
  });
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)), edit);
  RECT editRect{};
  RECT spinRect{};
  GetWindowRect(edit, &editRect);
  GetWindowRect(spin, &spinRect);
  EXPECT_LE(spinRect.left, editRect.right);  // it sits on the buddy's right edge
  // The low limit goes in wParam and the high one in lParam. With the high limit the greater, the
  // upper arrow counts up.
  SendMessageA(spin, UDM_SETRANGE32, 0, 1500);
  SendMessageA(spin, UDM_SETPOS32, 0, 999);
  EXPECT_EQ(ui.text(edit), "999");
  clear();
  ui.clickAt(spin, POINT{5, 2});  // the upper arrow
  // 999 + 1. The separator is there because the control was made without UDS_NOTHOUSANDS, and
  // UDS_SETBUDDYINT wrote the number into the edit.
  EXPECT_EQ(ui.text(edit), "1,000");
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 1000);
  // One question before the step and then two scroll messages after it: the parent can refuse
  // through the first, while the others report what has happened.
  EXPECT_EQ(notifications(), std::vector<UINT>{UDN_DELTAPOS});
  EXPECT_EQ(scrolls(), (std::vector<std::pair<UINT, WORD>>{{WM_VSCROLL, SB_THUMBPOSITION}, {WM_VSCROLL, SB_ENDSCROLL}}));
  // The arrow keys in the buddy step it too.
  ui.focusOn(edit);
  ui.pressKey(edit, VK_DOWN);
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 999);
  // The parent may refuse a step.
  {
    std::lock_guard guard(heard.mutex);
    heard.refuseCode = UDN_DELTAPOS;
    heard.refuse = TRUE;
  }
  // The same click that stepped from 999 to 1,000 before. The TRUE given to UDN_DELTAPOS now keeps
  // the position at 999.
  ui.clickAt(spin, POINT{5, 2});
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 999);
  // A text that is no number is reported by UDM_GETPOS.
  SetWindowTextA(edit, "many");
  // The low word holds the position and the high word an error mark, which is not zero when the
  // buddy's text cannot be read as a number.
  EXPECT_NE(HIWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)), 0);
}

// With no range set the lower limit is 100 and the upper limit 0, so the upper arrow moves towards
// 0 and takes 50 to 49.
TEST_F(CommonControlsTest, TheDefaultUpDownRangeRunsDownwards) {
  HWND spin = nullptr;
  make([&] { spin = control(UPDOWN_CLASSA, 11, 0, 0, 0, 16, 30); });
  SendMessageA(spin, UDM_SETPOS32, 0, 50);
  ui.clickAt(spin, POINT{5, 2});
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 49);
  // The answer has the upper limit in the low word and the lower one in the high word, so
  // MAKELONG(0, 100) means upper 0 and lower 100.
  EXPECT_EQ(SendMessageA(spin, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
}

TEST_F(CommonControlsTest, TabsAskBeforeAndTellAfterTheUsersChoice) {
  HWND tabs = nullptr;
  make([&] { tabs = control(WC_TABCONTROLA, 1, 0, 0, 0, 300, 200); });
  for (const char* title : {"General", "Advanced", "About"}) {
    // pszText is not const, so the title is copied into a string of its own, which lives until the
    // message has been answered.
    std::string text = title;
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    // The present count is used as the index, which puts each tab after the last one.
    SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0)), reinterpret_cast<LPARAM>(&item));
  }
  EXPECT_EQ(ui.items(tabs), (std::vector<std::string>{"General", "Advanced", "About"}));
  // Answers the tab chosen before, which is the first one although nobody chose it. A choice made
  // by the program tells the parent nothing, as the next check shows.
  EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 2, 0), 0);
  EXPECT_TRUE(notifications().empty());
  ui.select(tabs, 1);
  EXPECT_EQ(ui.selection(tabs), 1);
  EXPECT_EQ(notifications(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
  {
    std::lock_guard guard(heard.mutex);
    // From here on the parent answers TRUE before the change, and the click on the first tab must
    // leave the second one chosen.
    heard.refuseCode = TCN_SELCHANGING;
    heard.refuse = TRUE;
  }
  RECT rect{};
  SendMessageA(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
  ui.clickAt(tabs, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
  EXPECT_EQ(ui.selection(tabs), 1);
  RECT display{0, 0, 300, 200};
  // FALSE turns the control's own rectangle into the area left for the pages. That area has to
  // begin at or below the bottom edge of the tabs.
  SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  EXPECT_GT(display.top, rect.bottom - 1);
}

TEST_F(CommonControlsTest, ToolTipsShowOverTheirToolAfterTheDelayAndHideWhenLeft) {
  HWND button = nullptr;
  HWND tip = nullptr;
  make([&] {
    button = control("Button", 5, BS_PUSHBUTTON, 10, 10, 80, 25, "Scan");
    // TTS_ALWAYSTIP lets the tip show even when its owner is not the active window, so the test
    // does not depend on which window is active.
    tip = CreateWindowExA(0, TOOLTIPS_CLASSA, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND makes uId the handle of a window, whose whole area is the tool. TTF_SUBCLASS
    // lets the tip watch that window's mouse messages itself; the second tool has no such flag and
    // is reached through TTM_RELAYEVENT.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = const_cast<LPSTR>("Starts a scan");
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    TOOLINFOA rect{};
    rect.cbSize = sizeof rect;
    rect.hwnd = parent;
    rect.uId = 77;
    rect.rect = RECT{200, 200, 300, 250};
    // No text is stored for this tool. The tip asks with TTN_GETDISPINFOA each time it needs one,
    // and parentProc answers with callbackText.
    rect.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&rect));
    // The wait before the first showing is cut to 20 milliseconds, so that the test does not sit
    // through the usual delay.
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 20);
  });
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  POINT screen{20, 20};
  ClientToScreen(button, &screen);
  platform::user::postInputMessage(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10), screen);
  ASSERT_TRUE(ui.waitUntil([&] { return IsWindowVisible(tip) != FALSE; }));
  EXPECT_EQ(ui.text(tip), "Starts a scan");
  EXPECT_EQ(notifications(), std::vector<UINT>{TTN_SHOW});
  // Leaving the tool for the parent hides the tip.
  MSG away{parent, WM_MOUSEMOVE, 0, MAKELPARAM(150, 150), 0, {}};
  // The point (150, 150) lies in neither tool: the button ends at (90, 35) and the rectangle
  // begins at (200, 200). The message is sent, so the tip is already hidden when the call returns.
  SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&away));
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_EQ(notifications(), (std::vector<UINT>{TTN_SHOW, TTN_POP}));
  // A tool without its own text asks the parent for it.
  MSG over{parent, WM_MOUSEMOVE, 0, MAKELPARAM(250, 220), 0, {}};
  // (250, 220) lies in the rectangle from (200, 200) to (300, 250), the tool whose text is asked
  // for.
  SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&over));
  ASSERT_TRUE(ui.waitUntil([&] { return IsWindowVisible(tip) != FALSE; }));
  EXPECT_EQ(ui.text(tip), "from the callback");
  SendMessageA(tip, TTM_ACTIVATE, FALSE, 0);
  EXPECT_FALSE(IsWindowVisible(tip));
}

// Picks the changes with one code and reduces them to the item and its new selection and focus.
// Masking the other state bits keeps the check box state, which travels in the same field, out of
// the comparison.
std::vector<std::pair<int, UINT>> changesOf(const std::vector<NMLISTVIEW>& changes, UINT code) {
  std::vector<std::pair<int, UINT>> found;
  for (const auto& each : changes)
    if (each.hdr.code == code) found.emplace_back(each.iItem, each.uNewState & (LVIS_SELECTED | LVIS_FOCUSED));
  return found;
}

TEST_F(CommonControlsTest, ListViewsInReportViewTellSelectionChangesAndChecks) {
  HWND list = nullptr;
  make([&] { list = control(WC_LISTVIEWA, 1, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, 400, 200); });
  // A mask of 0 in wParam means that all extended styles are replaced by the ones given.
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
  const char* columns[] = {"Name", "Model"};
  for (int i = 0; i < 2; ++i) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<LPSTR>(columns[i]);
    // Two columns of 150 put the border between them at x = 150. The hit test, the header
    // rectangles and the title click further down rely on it.
    column.cx = 150;
    EXPECT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column)), i);
  }
  const char* names[] = {"Office", "Studio", "Lab"};
  for (int i = 0; i < 3; ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = i;
    item.pszText = const_cast<LPSTR>(names[i]);
    // The data 100, 101 and 102 are used later to find an item and to sort the rows, independent
    // of their text.
    item.lParam = 100 + i;
    ASSERT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), i);
    LVITEMA sub{};
    sub.iSubItem = 1;
    std::string model = "Model " + std::to_string(i);
    sub.pszText = model.data();
    SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sub));
  }
  char text[32] = {};
  LVITEMA get{};
  get.iSubItem = 1;
  get.pszText = text;
  get.cchTextMax = sizeof text;
  // Answers the number of characters copied without the end mark, 7 for this text.
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMTEXTA, 2, reinterpret_cast<LPARAM>(&get)), 7);
  EXPECT_STREQ(text, "Model 2");

  clear();
  ui.select(list, 1);
  ui.select(list, 2);
  {
    std::lock_guard guard(heard.mutex);
    // Studio gets selection and focus; then Lab takes both from it.
    EXPECT_EQ(changesOf(heard.listChanges, LVN_ITEMCHANGED),
              (std::vector<std::pair<int, UINT>>{{1, LVIS_SELECTED | LVIS_FOCUSED}, {1, LVIS_FOCUSED}, {1, 0},
                                                 {2, LVIS_SELECTED | LVIS_FOCUSED}}));
  }
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
  EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);

  // The parent may refuse a change.
  {
    std::lock_guard guard(heard.mutex);
    heard.refuseCode = LVN_ITEMCHANGING;
    heard.refuse = TRUE;
  }
  // The list asks with LVN_ITEMCHANGING before it changes anything, and the parent's TRUE keeps
  // the selection on item 2.
  ui.select(list, 0);
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
  {
    std::lock_guard guard(heard.mutex);
    heard.refuseCode = 0;
  }
  // A click on the check box checks the item.
  RECT row{};
  SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  // Six pixels in from the row's left edge lands on the check box, and half the height on the
  // middle of the row.
  ui.clickAt(list, POINT{row.left + 6, (row.top + row.bottom) / 2});
  // The number of the state image sits from bit 12 up: 1 is an empty box and 2 a checked one,
  // hence the shift.
  EXPECT_EQ((SendMessageA(list, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK) >> 12), 2);

  LVFINDINFOA find{};
  find.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
  find.psz = "stu";
  // The search begins after the start item, so from 1 it looks at item 2, wraps round to 0 and
  // comes back to 1. Upper and lower case do not matter, so "stu" finds "Studio".
  EXPECT_EQ(SendMessageA(list, LVM_FINDITEMA, 1, reinterpret_cast<LPARAM>(&find)), 1);
  find.flags = LVFI_PARAM;
  find.lParam = 102;
  EXPECT_EQ(SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 2);
  LVHITTESTINFO hit{};
  SendMessageA(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  // x = 200 lies in the second column, from 150 to 300. The message answers the item and puts the
  // column into iSubItem.
  hit.pt = POINT{200, (row.top + row.bottom) / 2};
  EXPECT_EQ(SendMessageA(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
  EXPECT_EQ(hit.iSubItem, 1);

  // Sorting by the items' data, descending.
  static auto compare = [](LPARAM a, LPARAM b, LPARAM) -> int { return static_cast<int>(b - a); };
  // The plus sign turns the lambda, which captures nothing, into a plain function pointer. The
  // sort hands it the items' lParam values, so 102, 101, 100 gives Lab, Studio, Office.
  SendMessageA(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(+compare));
  EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Lab", "Studio", "Office"}));
  // The column titles are the list's header control; a click on one is
  // told by the header and then by the list.
  auto header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(ui.className(header), "SysHeader32");
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2);
  RECT title{};
  ASSERT_TRUE(SendMessageA(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&title)));
  EXPECT_EQ(title.left, 150);
  EXPECT_EQ(title.right, 300);
  // The two titles have the indexes 0 and 1; an index past them is refused.
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&title)), FALSE);
  clear();
  // The point is given in the list's coordinates, but the header covers the list's top there, so
  // the click reaches the second title.
  ui.clickAt(list, POINT{200, 5});
  EXPECT_EQ(notifications(), (std::vector<UINT>{HDN_ITEMCLICKA, LVN_COLUMNCLICK}));
  // A press dragged off the title before its release is no click.
  clear();
  // The press begins on the first title and the release comes far below it. Neither the header nor
  // the list may tell the parent anything.
  ui.drag(list, POINT{60, 5}, POINT{60, 150});
  EXPECT_EQ(notifications(), std::vector<UINT>{});
  // A width set on the list shows in the header.
  SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(120, 0));
  ASSERT_TRUE(SendMessageA(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&title)));
  EXPECT_EQ(title.left, 120);
  // Three items have the indexes 0 to 2, so 5 is refused; with nothing deleted by it, the next
  // message clears the whole list.
  EXPECT_EQ(SendMessageA(list, LVM_DELETEITEM, 5, 0), FALSE);
  EXPECT_EQ(SendMessageA(list, LVM_DELETEALLITEMS, 0, 0), TRUE);
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(CommonControlsTest, ListViewLabelsAreEditedWithF2AndKeptWithEnterOrDroppedWithEscape) {
  HWND list = nullptr;
  make([&] {
    list = control(WC_LISTVIEWA, 1, LVS_REPORT | LVS_EDITLABELS, 0, 0, 300, 150);
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 200;
    column.pszText = const_cast<LPSTR>("Name");
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<LPSTR>("Printer");
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  });
  {
    std::lock_guard guard(heard.mutex);
    // For the end of a label edit TRUE means consent: the list keeps the new text. It is set after
    // make(), which clears the answers.
    heard.refuseCode = LVN_ENDLABELEDITA;
    heard.refuse = TRUE;  // the parent takes the new text
  }
  ASSERT_TRUE(ui.select(list, 0));
  ASSERT_TRUE(ui.focusOn(list));
  ASSERT_TRUE(ui.pressKey(list, VK_F2));
  HWND edit = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(ui.text(edit), "Printer");
  ASSERT_TRUE(ui.type(edit, "Copier"));
  ASSERT_TRUE(ui.pressKey(edit, VK_RETURN));
  // The edit window goes away when the edit is over. Waiting for that makes sure the text has been
  // settled before the items are read.
  EXPECT_TRUE(ui.waitUntilGone(edit));
  EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Copier"}));
  // Dropped with Escape: the text stays.
  ASSERT_TRUE(ui.pressKey(list, VK_F2));
  // Asked for again, since every edit gets a new window and the former handle is dead by now.
  edit = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(ui.type(edit, "Scanner"));
  ASSERT_TRUE(ui.pressKey(edit, VK_ESCAPE));
  EXPECT_TRUE(ui.waitUntilGone(edit));
  EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Copier"}));
  std::lock_guard guard(heard.mutex);
  // Both edits were begun and both were ended: Escape also sends LVN_ENDLABELEDITA. The parent
  // answers TRUE that time as well, yet the old text stays.
  EXPECT_EQ(std::count(heard.notifications.begin(), heard.notifications.end(), LVN_BEGINLABELEDITA), 2);
  EXPECT_EQ(std::count(heard.notifications.begin(), heard.notifications.end(), LVN_ENDLABELEDITA), 2);
}

TEST_F(CommonControlsTest, IconViewsScrollTheirRowsWithTheWheelAndTheScrollBar) {
  HWND list = nullptr;
  make([&] {
    list = control(WC_LISTVIEWA, 1, LVS_ICON, 0, 0, 300, 200);
    // Cells of 100 by 100 in a view of 300 by 200 give the three columns and two visible rows the
    // rest of the test counts with.
    SendMessageA(list, LVM_SETICONSPACING, 0, MAKELPARAM(100, 100));
    for (int i = 0; i < 30; ++i) {
      const std::string text = "Item " + std::to_string(i);
      LVITEMA item{};
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.pszText = const_cast<LPSTR>(text.c_str());
      SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
  });
  // Three items a row, two rows shown of ten.
  const auto itemAtTop = [&] {
    LVHITTESTINFO hit{};
    hit.pt = POINT{10, 10};
    // The point lies in the upper left cell of what is shown, so the answer is the first item of
    // whichever row is scrolled to the top.
    return static_cast<int>(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  };
  EXPECT_EQ(itemAtTop(), 0);
  ASSERT_TRUE(ui.click(list));
  ASSERT_TRUE(ui.wheel(list, POINT{150, 100}, -2));
  // Two notches down move the view by two rows of three, so row 2 with items 6 to 8 is at the top.
  EXPECT_EQ(itemAtTop(), 6);
  POINT position{};
  SendMessageA(list, LVM_GETITEMPOSITION, 6, reinterpret_cast<LPARAM>(&position));
  EXPECT_EQ(position.y, 200);  // where it lies in the view, not on the screen
  SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  // Ten rows with two showing leave row 8 as the last that can be on top, and its first item is 8
  // * 3 = 24. One line up from there is row 7, which begins with 21.
  EXPECT_EQ(itemAtTop(), 24);
  SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);  // no further than the last row
  EXPECT_EQ(itemAtTop(), 24);
  SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
  EXPECT_EQ(itemAtTop(), 21);
  // FALSE asks for the whole item to be seen. The view has to scroll up as far as row 0 for that.
  SendMessageA(list, LVM_ENSUREVISIBLE, 0, FALSE);
  EXPECT_EQ(itemAtTop(), 0);
}

TEST_F(CommonControlsTest, ListViewsFindNoNextItemFromAStartOutsideTheirItems) {
  HWND list = nullptr;
  make([&] { list = control(WC_LISTVIEWA, 1, LVS_REPORT, 0, 0, 300, 150); });
  for (int i = 0; i < 2; ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<LPSTR>("Printer");
    ASSERT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), i);
  }
  // One question to the list: the item to start from, the direction, and the index expected, with
  // -1 for none.
  struct Case {
    int start;
    UINT flags;
    LRESULT expected;
  };
  // A start of -1 means before the first item and is good for a plain search. Other starts must
  // name one of the two items: 2, 5 and -3 find nothing in either direction, although item 1 does
  // lie above 2 by number.
  const Case cases[] = {
      {-1, LVNI_ALL, 0}, {0, LVNI_ALL, 1},    {1, LVNI_ALL, -1},   {1, LVNI_ABOVE, 0},
      {5, LVNI_ABOVE, -1}, {2, LVNI_ABOVE, -1}, {-3, LVNI_ALL, -1}, {5, LVNI_ALL, -1},
  };
  for (const Case& each : cases)
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(static_cast<INT_PTR>(each.start)), each.flags),
              each.expected)
        << "from " << each.start << " flags " << each.flags;
}

TEST_F(CommonControlsTest, ListViewsOfSmallIconsLayTheirItemsInRowsAndAreHitWhereTheyShow) {
  HWND list = nullptr;
  HIMAGELIST icons = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  make([&] { list = control(WC_LISTVIEWA, 1, LVS_SMALLICON | LVS_SINGLESEL, 0, 0, 400, 200); });
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons));
  for (int i = 0; i < 12; ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = i;
    std::string name = "Size " + std::to_string(i);
    item.pszText = name.data();
    item.iImage = 0;
    ASSERT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), i);
  }
  auto bounds = [&](int index, int part) {
    RECT rect{};
    // LVM_GETITEMRECT reads from the left field which part of the item is wanted, and then
    // overwrites the whole rectangle with the result. It has to be set anew for every call.
    rect.left = part;
    SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
  };
  const RECT first = bounds(0, LVIR_BOUNDS);
  const RECT second = bounds(1, LVIR_BOUNDS);
  // Side by side in a row, not one under the other as in a list.
  EXPECT_EQ(second.top, first.top);
  EXPECT_EQ(second.left, first.right);
  int rows = 1;
  // A row begins wherever an item lies lower than the one before it. More than one row but fewer
  // than twelve proves that several items share a row and that the rows wrap.
  for (int i = 1; i < 12; ++i)
    if (bounds(i, LVIR_BOUNDS).top > bounds(i - 1, LVIR_BOUNDS).top) ++rows;
  EXPECT_GT(rows, 1);
  EXPECT_LT(rows, 12);
  // The icon, then the label beside it.
  const RECT icon = bounds(5, LVIR_ICON);
  const RECT label = bounds(5, LVIR_LABEL);
  EXPECT_EQ(icon.right, label.left);
  EXPECT_GE(icon.right - icon.left, 16);

  const RECT target = bounds(7, LVIR_BOUNDS);
  LVHITTESTINFO hit{};
  hit.pt = POINT{(target.left + target.right) / 2, (target.top + target.bottom) / 2};
  EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 7);
  EXPECT_NE(hit.flags & LVHT_ONITEM, 0u);
  // The last pixel of the 400 by 200 view, which the twelve items do not reach. A miss gives -1
  // and sets the flags to LVHT_NOWHERE.
  hit.pt = POINT{399, 199};
  EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
  EXPECT_EQ(hit.flags, LVHT_NOWHERE);
  ASSERT_TRUE(ui.clickAt(list, POINT{(target.left + target.right) / 2, (target.top + target.bottom) / 2}));
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 7);
  // The list owns its image list (no LVS_SHAREIMAGELISTS): it goes with the list.
}

// A bitmap of one colour, as a thumbnail maker hands one over.
HBITMAP filledBitmap(int width, int height, COLORREF colour) {
  HDC screen = GetDC(nullptr);
  // The bitmap is made compatible with the screen and not with this context, because a new memory
  // context holds a monochrome bitmap and would give a monochrome one.
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  HBRUSH brush = CreateSolidBrush(colour);
  const RECT all{0, 0, width, height};
  FillRect(memory, &all, brush);
  DeleteObject(brush);
  // The bitmap is taken out of the context before it is handed over: one that is still selected
  // cannot be selected elsewhere. From then on the caller owns it and must delete it.
  SelectObject(memory, previous);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// The colour a control paints at a point of its client area.
COLORREF paintedAt(HWND control, POINT at) {
  RECT client{};
  GetClientRect(control, &client);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  // WM_PRINTCLIENT makes the control draw into the memory bitmap in place of the screen, so what
  // covers the window does not matter. The message is sent, so the drawing is complete when the
  // pixel is read.
  SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  const COLORREF colour = GetPixel(memory, at.x, at.y);
  // The old bitmap goes back in first, because a bitmap that is still selected into a context
  // cannot be deleted.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return colour;
}

POINT middleOf(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// A folder of thumbnails: 114-pixel pictures in a 24-bit list, the icons
// spaced as the file list spaces them, a placeholder replaced by the
// picture once it is made.
TEST_F(CommonControlsTest, IconViewsOfThumbnailsKeepTheirSpacingAndShowAReplacedPicture) {
  HWND list = nullptr;
  make([&] { list = control(WC_LISTVIEWA, 1, LVS_ICON | LVS_SINGLESEL, 0, 0, 480, 360); });
  HIMAGELIST thumbnails = ImageList_Create(114, 114, ILC_COLOR24, 4, 4);
  ImageList_SetBkColor(thumbnails, RGB(255, 255, 255));
  HBITMAP placeholder = filledBitmap(114, 114, RGB(200, 200, 200));
  ASSERT_EQ(ImageList_Add(thumbnails, placeholder, nullptr), 0);
  // The image list has copied the pixels into itself, so the bitmap is no longer needed.
  DeleteObject(placeholder);
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(thumbnails));
  // The default room is wide enough for the picture.
  const LRESULT fitting = SendMessageA(list, LVM_GETITEMSPACING, FALSE, 0);
  EXPECT_GE(LOWORD(fitting), 114);
  EXPECT_GT(HIWORD(fitting), 114);
  for (int i = 0; i < 7; ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = i;
    std::string name = "photo" + std::to_string(i) + ".jpg";
    item.pszText = name.data();
    item.iImage = 0;
    ASSERT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), i);
  }
  // Answers the spacing that held before, width in the low word and height in the high word. The
  // new cells are 114 + 32 = 146 wide and 114 + 25 = 139 high.
  EXPECT_EQ(SendMessageA(list, LVM_SETICONSPACING, 0, MAKELONG(114 + 32, 114 + 25)), fitting);
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMSPACING, FALSE, 0), MAKELONG(146, 139));
  auto position = [&](int index) {
    POINT at{-1, -1};
    SendMessageA(list, LVM_GETITEMPOSITION, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&at));
    return std::pair<LONG, LONG>{at.x, at.y};
  };
  // Three to a row of 480 pixels.
  const std::vector<std::pair<LONG, LONG>> expected{{0, 0}, {146, 0}, {292, 0}, {0, 139}, {146, 139}};
  // Three cells need 438 of the 480 pixels and a fourth would need 584, so item 3 starts the
  // second row and item 4 stands at (146, 139).
  for (int i = 0; i < 5; ++i) EXPECT_EQ(position(i), expected[static_cast<std::size_t>(i)]) << "item " << i;

  // The picture is centred at the top of its cell, the label under it.
  RECT picture{};
  picture.left = LVIR_ICON;
  SendMessageA(list, LVM_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&picture));
  EXPECT_EQ(picture.right - picture.left, 114);
  // Item 4 is in the second column, which begins at 146. The 32 pixels left over are halved, so
  // the picture begins at 162.
  EXPECT_EQ(picture.left, 146 + (146 - 114) / 2);
  LVHITTESTINFO hit{};
  hit.pt = middleOf(picture);
  EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 4);
  EXPECT_EQ(hit.flags, LVHT_ONITEMICON);
  // Six pixels under the picture's lower edge is already the label, and the hit test has to name
  // the other part of the same item.
  hit.pt = POINT{middleOf(picture).x, picture.bottom + 6};
  EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 4);
  EXPECT_EQ(hit.flags, LVHT_ONITEMLABEL);
  ASSERT_TRUE(ui.clickAt(list, middleOf(picture)));
  EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 4);

  // Until its thumbnail is made an item shows the placeholder; then its
  // slot is replaced, colour for colour.
  EXPECT_EQ(paintedAt(list, middleOf(picture)), RGB(200, 200, 200));
  // (The list changes on the thread that paints it.)
  platform::user::runOnWindowThread(
      list,
      [&] {
        HBITMAP photo = filledBitmap(114, 114, RGB(201, 103, 57));
        // The placeholder holds slot 0, so the new picture gets 1. Replacing changes that slot in
        // place; a slot that does not exist or a missing bitmap is refused and leaves the count at
        // 2.
        EXPECT_EQ(ImageList_Add(thumbnails, photo, nullptr), 1);
        HBITMAP edited = filledBitmap(114, 114, RGB(13, 171, 94));
        EXPECT_TRUE(ImageList_Replace(thumbnails, 1, edited, nullptr));
        EXPECT_FALSE(ImageList_Replace(thumbnails, 2, edited, nullptr));
        EXPECT_FALSE(ImageList_Replace(thumbnails, 1, nullptr, nullptr));
        DeleteObject(photo);
        DeleteObject(edited);  // the list keeps its own copy
      },
      10000);
  EXPECT_EQ(ImageList_GetImageCount(thumbnails), 2);
  LVITEMA item{};
  item.mask = LVIF_IMAGE;
  item.iItem = 4;
  item.iImage = 1;
  // The mask names only the image, so item 4 keeps its text and now shows slot 1.
  SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(paintedAt(list, middleOf(picture)), RGB(13, 171, 94));
  // One cell width further left is item 3, which still points to slot 0: the change of one item
  // must not touch its neighbour.
  EXPECT_EQ(paintedAt(list, POINT{middleOf(picture).x - 146, middleOf(picture).y}), RGB(200, 200, 200));

  // -1 gives back the default spacing.
  EXPECT_EQ(SendMessageA(list, LVM_SETICONSPACING, 0, -1), MAKELONG(146, 139));
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMSPACING, FALSE, 0), fitting);
}

// How many pixels of a control's client area show a colour.
int paintedCount(HWND control, COLORREF colour) {
  // Draws the control into memory as paintedAt does, but counts over the whole client area. Only
  // exact matches count, so a pixel that was blended or scaled to another shade is left out.
  RECT client{};
  GetClientRect(control, &client);
  int found = 0;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x)
      if (GetPixel(memory, x, y) == colour) ++found;
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return found;
}

// An application list: entries with icons and their records as data,
// a text-only entry without a picture, the user's choice told to the
// parent as the extended box's own.
TEST_F(CommonControlsTest, ExtendedComboBoxesShowTheChosenItemsPictureAndTellTheChoice) {
  constexpr COLORREF kRed = RGB(230, 20, 20);
  constexpr COLORREF kBlue = RGB(20, 20, 230);
  HWND box = nullptr;
  make([&] { box = control(WC_COMBOBOXEXA, 7, CBS_DROPDOWNLIST, 10, 10, 220, 160); });
  ASSERT_NE(box, nullptr);
  HIMAGELIST icons = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
  for (COLORREF colour : {kRed, kBlue}) {
    HBITMAP icon = filledBitmap(16, 16, colour);
    ImageList_Add(icons, icon, nullptr);
    DeleteObject(icon);
  }
  // Answers the list set before, of which there was none.
  EXPECT_EQ(SendMessageA(box, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(icons)), 0);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(box, CBEM_GETIMAGELIST, 0, 0)), icons);
  struct Entry {
    const char* text;
    UINT mask;
    int image;
    int indent;
    LPARAM data;
  };
  // The mask says which fields count. The first entry leaves the image bits out, so its -1 for the
  // image is not read and the entry has text alone.
  const Entry entries[] = {{"Text only", CBEIF_TEXT | CBEIF_INDENT | CBEIF_LPARAM, -1, -2, 0x100},
                           {"Paint", CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM, 0, 0, 0x200},
                           {"Mail", CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM, 1, 0, 0x300}};
  for (const Entry& entry : entries) {
    COMBOBOXEXITEMA item{};
    item.mask = entry.mask;
    // An index of -1 appends, so the answers are 0, 1, 2, which is what the pointer difference
    // below gives for each entry.
    item.iItem = -1;
    item.pszText = const_cast<LPSTR>(entry.text);
    item.iImage = item.iSelectedImage = entry.image;
    item.iIndent = entry.indent;
    item.lParam = entry.data;
    EXPECT_EQ(SendMessageA(box, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), &entry - entries);
  }
  EXPECT_EQ(notifications(), (std::vector<UINT>{CBEN_INSERTITEM, CBEN_INSERTITEM, CBEN_INSERTITEM}));
  EXPECT_EQ(ui.items(box), (std::vector<std::string>{"Text only", "Paint", "Mail"}));

  // The box inside is what a person uses; a drop-down list has no edit field.
  HWND inner = reinterpret_cast<HWND>(SendMessageA(box, CBEM_GETCOMBOCONTROL, 0, 0));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(GetParent(inner), box);
  EXPECT_EQ(SendMessageA(box, CBEM_GETEDITCONTROL, 0, 0), 0);
  clear();
  ASSERT_TRUE(ui.select(inner, 1));
  EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), 1);
  bool told = false;
  // The choice was made in the inner box, but the command has to carry the outer box's id 7 and
  // its window, since the program knows nothing of the one inside.
  for (const auto& [id, code, from] : commands()) told = told || (id == 7 && code == CBN_SELCHANGE && from == box);
  EXPECT_TRUE(told) << commands().size() << " commands";
  char text[32] = {};
  COMBOBOXEXITEMA chosen{};
  chosen.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_LPARAM;
  // When reading, -1 stands for the item now shown in the field, here "Paint".
  chosen.iItem = -1;
  chosen.pszText = text;
  // The room of 4 includes the end mark, so three characters of the text are left.
  chosen.cchTextMax = 4;  // cut to fit
  ASSERT_TRUE(SendMessageA(box, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&chosen)));
  EXPECT_STREQ(text, "Pai");
  EXPECT_EQ(chosen.iImage, 0);
  EXPECT_EQ(chosen.lParam, 0x200);
  EXPECT_EQ(SendMessageA(box, CB_GETITEMDATA, 2, 0), 0x300);
  // The field shows the chosen item's picture.
  EXPECT_GT(paintedCount(inner, kRed), 100);
  EXPECT_EQ(paintedCount(inner, kBlue), 0);
  ASSERT_TRUE(ui.select(box, 2));
  // The whole picture of 256 pixels has to be there, neither scaled nor cut, and nothing of the
  // one shown before.
  EXPECT_EQ(paintedCount(inner, kBlue), 16 * 16);
  EXPECT_EQ(paintedCount(inner, kRed), 0);
  ASSERT_TRUE(ui.select(box, 0));
  EXPECT_EQ(paintedCount(inner, kRed) + paintedCount(inner, kBlue), 0);
  EXPECT_EQ(galleryPicture(parent, "commctrl-comboboxex"), std::vector<std::string>{});

  // Changed and deleted items; the parent hears of each deletion.
  COMBOBOXEXITEMA renamed{};
  renamed.mask = CBEIF_TEXT;
  renamed.iItem = 2;
  renamed.pszText = const_cast<LPSTR>("Mail (Inbox)");
  EXPECT_TRUE(SendMessageA(box, CBEM_SETITEMA, 0, reinterpret_cast<LPARAM>(&renamed)));
  // The change named only the text in its mask, so the item's data must still be there.
  EXPECT_EQ(SendMessageA(box, CB_GETITEMDATA, 2, 0), 0x300);
  // Answers how many items are left. The one after it moves up, which is why 0x300 is found at
  // index 1 afterwards.
  EXPECT_EQ(SendMessageA(box, CBEM_DELETEITEM, 1, 0), 2);
  EXPECT_EQ(SendMessageA(box, CBEM_DELETEITEM, 5, 0), CB_ERR);
  EXPECT_EQ(ui.items(box), (std::vector<std::string>{"Text only", "Mail (Inbox)"}));
  EXPECT_EQ(SendMessageA(box, CB_GETITEMDATA, 1, 0), 0x300);
  SendMessageA(box, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(box, CB_GETCOUNT, 0, 0), 0);
  std::lock_guard guard(heard.mutex);
  // First the single deletion of "Paint", then the reset, which removes the rest from the end
  // towards the beginning: 0x300 and then 0x100.
  EXPECT_EQ(heard.deletedItems, (std::vector<LPARAM>{0x200, 0x300, 0x100}));
  // A box does not own its image list.
  SendMessageA(box, CBEM_SETIMAGELIST, 0, 0);
  ImageList_Destroy(icons);
}

// A format bar: a font box laid over a wide separator, check buttons for
// bold and italic, a colour button; pictures from an image list; tips
// asked of the parent by command id.
TEST_F(CommonControlsTest, ToolBarsTurnCheckButtonsTellClicksAndAskForTheirTips) {
  constexpr COLORREF kBold = RGB(200, 30, 30);
  constexpr COLORREF kItalic = RGB(30, 200, 30);
  constexpr COLORREF kColour = RGB(30, 30, 200);
  HWND bar = nullptr;
  HWND fonts = nullptr;
  HIMAGELIST pictures = ImageList_Create(16, 16, ILC_COLOR24, 3, 1);
  for (COLORREF colour : {kBold, kItalic, kColour}) {
    HBITMAP picture = filledBitmap(16, 16, colour);
    ImageList_Add(pictures, picture, nullptr);
    DeleteObject(picture);
  }
  make([&] {
    bar = control(TOOLBARCLASSNAMEA, 0xE800, TBSTYLE_TOOLTIPS | TBSTYLE_FLAT, 0, 0, 400, 30);
    // Tells the bar which form of TBBUTTON the program was built with. It has to come before any
    // buttons are added.
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pictures));
    SendMessageA(bar, TB_SETBUTTONSIZE, 0, MAKELONG(23, 22));
    // For a separator the first number is its width in pixels and not a picture, so the first one
    // keeps 120 pixels free; a width of 0 leaves it to the bar.
    const TBBUTTON buttons[] = {
        {120, 0, 0, static_cast<BYTE>(TBSTYLE_SEP), {}, 0, 0},  // room for the font box
        {0, 0, 0, static_cast<BYTE>(TBSTYLE_SEP), {}, 0, 0},
        {0, 101, TBSTATE_ENABLED, static_cast<BYTE>(TBSTYLE_CHECK), {}, 0, 0},
        {1, 102, TBSTATE_ENABLED, static_cast<BYTE>(TBSTYLE_CHECK), {}, 0, 0},
        {0, 0, 0, static_cast<BYTE>(TBSTYLE_SEP), {}, 0, 0},
        {2, 103, TBSTATE_ENABLED, static_cast<BYTE>(TBSTYLE_BUTTON), {}, 0, 0},
    };
    SendMessageA(bar, TB_ADDBUTTONSA, 6, reinterpret_cast<LPARAM>(buttons));
    RECT room{};
    // Asked for after the buttons are in, since the place of the first separator is what gives the
    // font box its position and width. The height of 200 given to the box takes in its dropped
    // list.
    SendMessageA(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&room));
    fonts = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, room.left,
                            room.top, room.right - room.left, 200, bar, reinterpret_cast<HMENU>(139), nullptr, nullptr);
  });
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0), 6);
  EXPECT_EQ(SendMessageA(bar, TB_COMMANDTOINDEX, 103, 0), 5);
  auto rectOf = [&](int index) {
    RECT rect{};
    SendMessageA(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
  };
  // The font box fills its separator; the buttons come after it.
  RECT box{};
  GetWindowRect(fonts, &box);
  // The rectangle is passed as two points, its corners, and is carried from the screen into the
  // bar's coordinates so that it can be compared with the bar's own rectangles.
  MapWindowPoints(nullptr, bar, reinterpret_cast<POINT*>(&box), 2);
  EXPECT_EQ(box.left, rectOf(0).left);
  EXPECT_EQ(box.right, rectOf(0).right);
  EXPECT_EQ(rectOf(0).right - rectOf(0).left, 120);
  EXPECT_GE(rectOf(2).left, 120);
  EXPECT_EQ(rectOf(2).right - rectOf(2).left, 23);
  EXPECT_EQ(paintedCount(bar, kBold), 16 * 16);
  EXPECT_EQ(paintedCount(bar, kColour), 16 * 16);

  // A click turns a check button over and tells the parent.
  clear();
  ASSERT_TRUE(ui.clickAt(bar, middleOf(rectOf(2))));
  // The check button keeps its state until the second click, while the plain button 103 stays
  // unchecked after being clicked. All three clicks give the parent a command naming the bar.
  EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONCHECKED, 101, 0));
  ASSERT_TRUE(ui.clickAt(bar, middleOf(rectOf(5))));
  EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONCHECKED, 103, 0));
  ASSERT_TRUE(ui.clickAt(bar, middleOf(rectOf(2))));
  EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONCHECKED, 101, 0));
  EXPECT_EQ(commands(), (std::vector<std::tuple<int, int, HWND>>{
                            {101, BN_CLICKED, bar}, {103, BN_CLICKED, bar}, {101, BN_CLICKED, bar}}));
  // Set by the program; a disabled button takes no click; a hidden one no room.
  EXPECT_TRUE(SendMessageA(bar, TB_CHECKBUTTON, 102, TRUE));
  EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONCHECKED, 102, 0));
  // No button has the command 999, and the bar says so instead of setting anything.
  EXPECT_FALSE(SendMessageA(bar, TB_CHECKBUTTON, 999, TRUE));
  EXPECT_TRUE(SendMessageA(bar, TB_ENABLEBUTTON, 103, FALSE));
  EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONENABLED, 103, 0));
  clear();
  ASSERT_TRUE(ui.clickAt(bar, middleOf(rectOf(5))));
  EXPECT_TRUE(commands().empty());
  SendMessageA(bar, TB_ENABLEBUTTON, 103, TRUE);
  const LONG colourAt = rectOf(5).left;
  SendMessageA(bar, TB_HIDEBUTTON, 102, TRUE);
  // The hidden button gives up its 23 pixels and the ones after it move left. Its picture is gone
  // from the bar too.
  EXPECT_EQ(rectOf(5).left, colourAt - 23);
  EXPECT_EQ(paintedCount(bar, kItalic), 0);
  SendMessageA(bar, TB_HIDEBUTTON, 102, FALSE);

  // The tip over a button shows what the parent gives for its command id.
  HWND tip = reinterpret_cast<HWND>(SendMessageA(bar, TB_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tip, nullptr);
  SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 20);
  {
    std::lock_guard guard(heard.mutex);
    // May be set before clear(), which leaves this text alone.
    heard.callbackText = "Text colour";
  }
  clear();
  const POINT over = middleOf(rectOf(5));
  POINT screen = over;
  ClientToScreen(bar, &screen);
  platform::user::postInputMessage(bar, WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y), screen);
  ASSERT_TRUE(ui.waitUntil([&] { return IsWindowVisible(tip) != FALSE; }));
  EXPECT_EQ(ui.text(tip), "Text colour");
  {
    std::lock_guard guard(heard.mutex);
    EXPECT_NE(std::find(heard.notifications.begin(), heard.notifications.end(), TTN_GETDISPINFOA),
              heard.notifications.end());
    // The tip asked exactly once, and by the button's command id instead of its index 5.
    EXPECT_EQ(heard.tipIds, std::vector<UINT_PTR>{103});
    heard.callbackText = "from the callback";
  }
  EXPECT_EQ(galleryPicture(parent, "commctrl-toolbar"), std::vector<std::string>{});
  // The bar is made to let go of the pictures first, because it is still on the screen and would
  // paint from a list that has been destroyed.
  SendMessageA(bar, TB_SETIMAGELIST, 0, 0);
  ImageList_Destroy(pictures);  // the caller's list
}

TEST_F(CommonControlsTest, ListViewsAndTrackbarsAskTheirParentToDrawWhatItWants) {
  HWND list = nullptr;
  HWND slider = nullptr;
  make([&] {
    list = control(WC_LISTVIEWA, 1, LVS_REPORT, 0, 0, 300, 150);
    slider = control(TRACKBAR_CLASSA, 2, TBS_AUTOTICKS, 0, 200, 200, 40);
  });
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = const_cast<LPSTR>("Name");
  column.cx = 200;
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  for (int i = 0; i < 3; ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<LPSTR>("item");
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  // Without asking for items the parent hears only the whole paint. (What
  // was due to paint is painted first, the slider's too: its first paint
  // would otherwise come on the window thread while the stages are read.)
  repaint(list);
  repaint(slider);
  clear();
  repaint(list);
  // With no answer laid down the parent returns CDRF_DODEFAULT, so the list does not go on to ask
  // about its items.
  EXPECT_EQ(drawStages(list), (std::vector<std::pair<DWORD, DWORD_PTR>>{{CDDS_PREPAINT, 0}}));

  clear();
  {
    std::lock_guard guard(heard.mutex);
    // The first flag makes the list ask about each item, the second makes it report again when the
    // whole paint is over.
    heard.drawAnswers[CDDS_PREPAINT] = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    // The answers for single items differ on purpose: item 0 asks to be told when it is drawn,
    // item 1 has no entry and only gets a colour, and item 2 is to be left out by the list. That
    // is why CDDS_ITEMPOSTPAINT is expected for item 0 alone.
    heard.itemAnswers[0] = CDRF_NOTIFYPOSTPAINT;
    heard.itemAnswers[2] = CDRF_SKIPDEFAULT;
    heard.itemTextColour = RGB(255, 0, 0);
  }
  repaint(list);
  EXPECT_EQ(drawStages(list), (std::vector<std::pair<DWORD, DWORD_PTR>>{{CDDS_PREPAINT, 0},
                                                                    {CDDS_ITEMPREPAINT, 0},
                                                                    {CDDS_ITEMPOSTPAINT, 0},
                                                                    {CDDS_ITEMPREPAINT, 1},
                                                                    {CDDS_ITEMPREPAINT, 2},
                                                                    {CDDS_POSTPAINT, 0}}));

  // A trackbar's items are its parts: tics, channel, thumb.
  clear();
  {
    std::lock_guard guard(heard.mutex);
    // Without CDRF_NOTIFYPOSTPAINT this time, so the stages end with the thumb and no
    // CDDS_POSTPAINT follows.
    heard.drawAnswers[CDDS_PREPAINT] = CDRF_NOTIFYITEMDRAW;
  }
  repaint(slider);
  EXPECT_EQ(drawStages(slider), (std::vector<std::pair<DWORD, DWORD_PTR>>{{CDDS_PREPAINT, 0},
                                                                    {CDDS_ITEMPREPAINT, TBCD_TICS},
                                                                    {CDDS_ITEMPREPAINT, TBCD_CHANNEL},
                                                                    {CDDS_ITEMPREPAINT, TBCD_THUMB}}));
}

TEST_F(CommonControlsTest, ATrackbarPaintsOffScreenSoItsParentStillShowsWhatLayUnderItMeanwhile) {
  HWND slider = nullptr;
  make([&] { slider = control(TRACKBAR_CLASSA, 2, 0, 20, 20, 200, 40); });
  repaint(slider);
  clear();
  {
    std::lock_guard guard(heard.mutex);
    // The slider begins at (20, 20), so this point is 5 pixels inside it in both directions.
    heard.sampleAt = POINT{25, 25};  // the slider's corner, in the parent
  }
  // On the window thread at once, so that no paint comes between.
  constexpr COLORREF kUnder = RGB(200, 30, 60);
  platform::user::runOnWindowThread(
      parent,
      [&] {
        // The parent was made without WS_CLIPCHILDREN, so filling through its own context also
        // covers the slider. The slider is then painted at once; at CDDS_PREPAINT parentProc must
        // still find this colour, which it would not if the slider had erased its ground directly
        // on the screen.
        HDC own = GetDC(parent);
        HBRUSH brush = CreateSolidBrush(kUnder);
        RECT all{0, 0, 300, 100};
        FillRect(own, &all, brush);
        DeleteObject(brush);
        ReleaseDC(parent, own);
        InvalidateRect(slider, nullptr, TRUE);
        UpdateWindow(slider);
      },
      10000);
  // Taken only after the paint is over, because parentProc needs the same lock while it answers
  // the slider.
  std::lock_guard guard(heard.mutex);
  EXPECT_EQ(heard.sampled, kUnder);
}

// Inserts a child with text alone and returns its handle. By default it goes after its siblings;
// TVI_SORT puts it in by its name instead.
HTREEITEM insertTreeItem(HWND tree, HTREEITEM parent, const char* text, HTREEITEM after = TVI_LAST) {
  TVINSERTSTRUCTA insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<LPSTR>(text);
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

TEST_F(CommonControlsTest, TreeViewsExpandSelectAndDeleteWithTheirNotifications) {
  HWND tree = nullptr;
  make([&] { tree = control(WC_TREEVIEWA, 1, TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0, 0, 300, 300); });
  HTREEITEM pictures = insertTreeItem(tree, TVI_ROOT, "Pictures");
  HTREEITEM documents = insertTreeItem(tree, TVI_ROOT, "Documents", TVI_SORT);
  HTREEITEM scans = insertTreeItem(tree, pictures, "Scans");
  insertTreeItem(tree, pictures, "Albums", TVI_SORT);
  // ui.items lists the rows that can be seen, so the two children of the closed item are missing,
  // while TVM_GETCOUNT counts all four.
  EXPECT_EQ(ui.items(tree), (std::vector<std::string>{"Documents", "Pictures"}));
  EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(scans))), pictures);

  clear();
  EXPECT_TRUE(SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(pictures)));
  EXPECT_EQ(ui.items(tree), (std::vector<std::string>{"Documents", "Pictures", "Albums", "Scans"}));
  ui.focusOn(tree);
  // Row 3 of the open tree is Scans: Documents 0, Pictures 1, Albums 2, Scans 3. The row is chosen
  // with the mouse, which is why TVC_BYMOUSE is expected as the action below.
  ui.select(tree, 3);
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), scans);
  {
    std::lock_guard guard(heard.mutex);
    std::vector<std::pair<UINT, UINT>> seen;
    for (const auto& each : heard.treeChanges) seen.emplace_back(each.hdr.code, each.action);
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, UINT>>{{TVN_ITEMEXPANDINGA, TVE_EXPAND},
                                                        {TVN_SELCHANGINGA, TVC_BYMOUSE},
                                                        {TVN_SELCHANGEDA, TVC_BYMOUSE}}));
  }
  // Keys: up to the sibling, left to the parent, left again collapses it.
  ui.pressKey(tree, VK_UP);
  // Row 2 is Albums, the sibling sorted in before Scans.
  EXPECT_EQ(ui.selection(tree), 2);
  ui.pressKey(tree, VK_LEFT);
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), pictures);
  ui.pressKey(tree, VK_LEFT);
  EXPECT_EQ(ui.items(tree).size(), 2u);
  // Refused selection.
  {
    std::lock_guard guard(heard.mutex);
    heard.refuseCode = TVN_SELCHANGINGA;
    heard.refuse = TRUE;
  }
  // The refusal reaches the caller too: a choice made by the program answers FALSE when the parent
  // does not allow it.
  EXPECT_FALSE(SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(documents)));
  {
    std::lock_guard guard(heard.mutex);
    heard.refuseCode = 0;
  }
  // Collapsing hides the caret's item: the caret moves to the collapsed one.
  SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(scans));
  // The caret was set on Scans just before, and the item that holds it is now closed. A caret on a
  // row that cannot be seen would be lost to the user.
  SendMessageA(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(pictures));
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), pictures);
  // Deleting a parent tells its children first.
  clear();
  SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(pictures));
  {
    std::lock_guard guard(heard.mutex);
    std::vector<HTREEITEM> deleted;
    // For a deletion the item is described in itemOld. Albums and Scans come first, and Pictures
    // itself is last of the three.
    for (const auto& each : heard.treeChanges)
      if (each.hdr.code == TVN_DELETEITEMA) deleted.push_back(each.itemOld.hItem);
    ASSERT_EQ(deleted.size(), 3u);
    EXPECT_EQ(deleted.back(), pictures);
  }
  EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 1);
  TVITEMA stale{};
  stale.mask = TVIF_TEXT;
  stale.hItem = scans;
  // The handle belonged to an item deleted along with its parent. The tree must notice that and
  // answer FALSE.
  EXPECT_FALSE(SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&stale)));
}

// Clips by resource, for the controls' ACM_OPENA.
std::map<std::string, std::vector<BYTE>>& clipResources() {
  // Kept in a function because the lookup is a plain function pointer without data of its own. The
  // fixture fills the table and the lookup reads it.
  static std::map<std::string, std::vector<BYTE>> resources;
  return resources;
}
// A resource may be named by a number packed into the pointer. That is tested first, as such a
// value must not be read as text: 151 becomes "#151", while "SPIN" stays as it is.
std::string resourceKey(LPCSTR name) {
  return IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : std::string(name);
}
// Answers the controls' requests for resource data. The type is read as text, so this serves types
// given by name; false stands for a type other than AVI or a name not in the table, and bytes is
// left alone then.
bool clipLookup(HINSTANCE, LPCSTR name, LPCSTR type, std::vector<BYTE>& bytes) {
  auto found = clipResources().find(resourceKey(name));
  if (std::string(type) != "AVI" || found == clipResources().end()) return false;
  bytes = found->second;
  return true;
}

// Four frames of 6 x 4: frame n is colour n, but for a red corner (the
// first stored pixel, bottom left) on every frame.
std::vector<BYTE> testClip(int frames = 4) {
  // The colours are stored blue, green, red, so the four are red, green, blue and white.
  platform::gdi::testing::AviShape shape;
  shape.width = 6;
  shape.height = 4;
  shape.frames = frames;
  // Slow enough that a test sees every frame.
  shape.microseconds = 100000;
  shape.colors = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};
  // y counts from the top, so y = 3 is the lowest of the four rows. All other pixels take colour 1
  // + frame % 3: frame 0 is green, 1 blue, 2 white, and frame 3 green again.
  shape.pixel = [](int frame, int x, int y) { return static_cast<BYTE>(x == 0 && y == 3 ? 0 : 1 + frame % 3); };
  return platform::gdi::testing::aviFile(shape);
}

// Adds clips to the fixture for the controls. The tests read what a control is doing from its
// record and what it told its parent from the WM_COMMAND codes, since an animation control reports
// by command and not by WM_NOTIFY.
class AnimationControlTest : public CommonControlsTest {
 protected:
  void SetUp() override {
    CommonControlsTest::SetUp();
    // The table is replaced as a whole, so a clip that one test adds is not there for the next.
    // "#152" has the first four letters of a clip file and nothing after them.
    clipResources() = {{"#151", testClip()}, {"SPIN", testClip(2)}, {"#152", {'R', 'I', 'F', 'F'}}};
    platform::user::setResourceDataLookup(clipLookup);
  }
  void TearDown() override {
    // The windows are ended first, so no control is left that could ask for a clip when the lookup
    // is taken away.
    CommonControlsTest::TearDown();
    platform::user::setResourceDataLookup(nullptr);
  }
  static platform::user::AnimationRecord recordOf(HWND animation) {
    platform::user::AnimationRecord record;
    EXPECT_TRUE(platform::user::animationOf(animation, record));
    return record;
  }
  // The ACN_ codes the parent heard from the control.
  static std::vector<int> animationNotices(HWND animation) {
    std::vector<int> codes;
    for (const auto& [id, code, from] : commands())
      if (from == animation) codes.push_back(code);
    return codes;
  }
  // Polls the record until the frame comes up. A frame that passes between two looks would be
  // missed, which is why the clips change their frames slowly.
  bool waitForFrame(HWND animation, int frame) const {
    return ui.waitUntil([&] { return recordOf(animation).frame == frame; });
  }
};

TEST_F(AnimationControlTest, ClipsOpenFromResourcesByNumberOrNameAndFromFilesAndNothingElse) {
  std::string host;
  ASSERT_EQ(platform::toHostPath("C:\\clip.avi", host), ERROR_SUCCESS);
  const auto file = testClip(3);
  // The stream has no name and is destroyed at the end of the statement, which writes out and
  // closes the file before a control opens it.
  std::ofstream(host, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  ASSERT_EQ(platform::toHostPath("C:\\cut.avi", host), ERROR_SUCCESS);
  // Only the first 100 bytes, so the file begins like a clip and breaks off.
  std::ofstream(host, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), 100);
  const struct {
    LPCSTR name;
    BOOL opened;
    const char* clip;
    int frames;
  } cases[] = {
      {MAKEINTRESOURCEA(151), TRUE, "#151", 4},
      {"SPIN", TRUE, "SPIN", 2},
      {"C:\\clip.avi", TRUE, "C:\\clip.avi", 3},
      {MAKEINTRESOURCEA(153), FALSE, "", 0},  // no such resource
      {MAKEINTRESOURCEA(152), FALSE, "", 0},  // not a clip
      {"C:\\missing.avi", FALSE, "", 0},
      {"C:\\cut.avi", FALSE, "", 0},
      {nullptr, FALSE, "", 0},  // closes
  };
  HWND animation = nullptr;
  make([&] { animation = control(ANIMATE_CLASSA, 1, ACS_CENTER, 0, 0, 100, 100); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    // Each open closes what was open before.
    ASSERT_TRUE(SendMessageA(animation, ACM_OPENA, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(151))));
    EXPECT_EQ(SendMessageA(animation, ACM_OPENA, 0, reinterpret_cast<LPARAM>(c.name)), c.opened);
    const auto record = recordOf(animation);
    EXPECT_EQ(record.clip, c.clip);
    EXPECT_EQ(record.frames, c.frames);
    // An open clip stands on its first frame without playing; -1 is what the record gives when
    // there is none.
    EXPECT_EQ(record.frame, c.opened ? 0 : -1);
    EXPECT_FALSE(record.playing);
    // Nothing shows without a clip: the control is all background.
    if (!c.opened) {
      // The middle, where a centred frame would be, must look like the corner, which no frame of 6
      // by 4 in a control of 100 by 100 reaches.
      EXPECT_EQ(paintedAt(animation, POINT{50, 50}), paintedAt(animation, POINT{1, 1}));
    }
    // 0xFFFF as the end means the last frame, whatever the clip's length. With no clip open there
    // is nothing to play and the answer is FALSE.
    EXPECT_EQ(SendMessageA(animation, ACM_PLAY, 1, MAKELPARAM(0, 0xFFFF)), c.opened);
  }
}

TEST_F(AnimationControlTest, PlayingStepsTheFramesOnItsTimerAndTellsTheParentWhenItStartsAndStops) {
  HWND animation = nullptr;
  make([&] { animation = control(ANIMATE_CLASSA, 7, ACS_CENTER, 0, 0, 100, 100); });
  ASSERT_TRUE(SendMessageA(animation, ACM_OPENA, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(151))));
  // Bad ranges and counts are refused and start nothing.
  EXPECT_FALSE(SendMessageA(animation, ACM_PLAY, 1, MAKELPARAM(3, 1)));
  // The clip has the frames 0 to 3, so 4 is one too many.
  EXPECT_FALSE(SendMessageA(animation, ACM_PLAY, 1, MAKELPARAM(0, 4)));
  EXPECT_FALSE(SendMessageA(animation, ACM_PLAY, 0, MAKELPARAM(0, 3)));
  // From == to only shows that frame, whatever the count.
  EXPECT_TRUE(SendMessageA(animation, ACM_PLAY, 0, MAKELPARAM(1, 1)));
  EXPECT_EQ(recordOf(animation).frame, 1);
  EXPECT_TRUE(SendMessageA(animation, ACM_PLAY, 1, MAKELPARAM(2, 2)));
  EXPECT_EQ(recordOf(animation).frame, 2);
  EXPECT_FALSE(SendMessageA(animation, ACM_ISPLAYING, 0, 0));
  EXPECT_EQ(animationNotices(animation), std::vector<int>{});
  // Twice from 1 to 3: frames 1 2 3 1 2 3, then it stops on 3.
  EXPECT_TRUE(SendMessageA(animation, ACM_PLAY, 2, MAKELPARAM(1, 3)));
  EXPECT_TRUE(SendMessageA(animation, ACM_ISPLAYING, 0, 0));
  std::vector<int> seen;
  // Each look notes the frame if it differs from the last one noted. A frame lasts 100
  // milliseconds, long enough for none to be passed over, and the last look sees the control
  // stopped on frame 3.
  ASSERT_TRUE(ui.waitUntil([&] {
    const auto record = recordOf(animation);
    if (seen.empty() || seen.back() != record.frame) seen.push_back(record.frame);
    return !record.playing;
  }));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(animationNotices(animation), (std::vector<int>{ACN_START, ACN_STOP}));
  EXPECT_FALSE(SendMessageA(animation, ACM_ISPLAYING, 0, 0));
  // For ever: it comes round to the first frame again until stopped.
  clear();
  EXPECT_TRUE(SendMessageA(animation, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF)));
  // Waiting for 3, then 0, then 1 proves that the clip went past its end and began again; it is
  // stopped early in the second round, which the 2 in plays confirms.
  ASSERT_TRUE(waitForFrame(animation, 3));
  ASSERT_TRUE(waitForFrame(animation, 0));
  ASSERT_TRUE(waitForFrame(animation, 1));
  SendMessageA(animation, ACM_STOP, 0, 0);
  const auto stopped = recordOf(animation);
  EXPECT_FALSE(stopped.playing);
  EXPECT_EQ(stopped.plays, 2);
  EXPECT_EQ(animationNotices(animation), (std::vector<int>{ACN_START, ACN_STOP}));
  // Stopped, the frame stays; a second stop says nothing.
  SendMessageA(animation, ACM_STOP, 0, 0);
  EXPECT_EQ(recordOf(animation).frame, stopped.frame);
  // Still the two codes from before: a stop when nothing plays gives no further ACN_STOP.
  EXPECT_EQ(animationNotices(animation).size(), 2u);
}

TEST_F(AnimationControlTest, TheClipsFrameTimeSetsThePace) {
  // Four frames of a tenth of a second, two of a quarter: played once each
  // takes at least its frames' time between the first and the last.
  platform::gdi::testing::AviShape slow;
  slow.width = 6;
  slow.height = 4;
  slow.frames = 2;
  slow.microseconds = 250000;
  slow.colors = {{0, 0, 255, 0}, {0, 255, 0, 0}};
  slow.pixel = [](int frame, int, int) { return static_cast<BYTE>(frame % 2); };
  clipResources()["#160"] = platform::gdi::testing::aviFile(slow);
  const struct {
    WORD clip;
    // The last frame shows after one step less than there are frames: three steps of 100
    // milliseconds for the first clip, one of 250 for the second.
    DWORD atLeast;  // milliseconds from the start to the last frame
  } cases[] = {{151, 300}, {160, 250}};
  HWND animation = nullptr;
  make([&] { animation = control(ANIMATE_CLASSA, 5, ACS_CENTER, 0, 0, 100, 100); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    ASSERT_TRUE(SendMessageA(animation, ACM_OPENA, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(c.clip))));
    // Taken before the order to play, so the measured time can only come out longer than the real
    // one. There is no upper limit, because a busy machine may be late.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(SendMessageA(animation, ACM_PLAY, 1, MAKELPARAM(0, 0xFFFF)));
    ASSERT_TRUE(waitForFrame(animation, recordOf(animation).frames - 1));
    const auto spent = std::chrono::steady_clock::now() - started;
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count(), c.atLeast);
    // The last frame is still being shown when the wait above ends. The next clip is opened only
    // after playing has stopped.
    ASSERT_TRUE(ui.waitUntil([&] { return !recordOf(animation).playing; }));
  }
}

TEST_F(AnimationControlTest, TheMousePassesThroughTheControlToTheWindowBeneath) {
  HWND animation = nullptr;
  make([&] { animation = control(ANIMATE_CLASSA, 6, ACS_CENTER, 20, 20, 100, 100); });
  ASSERT_TRUE(SendMessageA(animation, ACM_OPENA, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(151))));
  // HTTRANSPARENT sends the mouse on to the window beneath on the same thread, which is the parent
  // here; that is why the click counts as a press of the parent.
  EXPECT_EQ(SendMessageA(animation, WM_NCHITTEST, 0, MAKELPARAM(70, 70)), HTTRANSPARENT);
  ASSERT_TRUE(ui.click(animation));
  std::lock_guard guard(heard.mutex);
  EXPECT_EQ(heard.presses, 1);
}

TEST_F(AnimationControlTest, AutoplayPlaysTheClipOnceOpenedForEver) {
  HWND animation = nullptr;
  make([&] { animation = control(ANIMATE_CLASSA, 3, ACS_AUTOPLAY, 0, 0, 100, 100); });
  ASSERT_TRUE(SendMessageA(animation, ACM_OPENA, 0, reinterpret_cast<LPARAM>("SPIN")));
  EXPECT_TRUE(recordOf(animation).playing);
  ASSERT_TRUE(waitForFrame(animation, 1));
  // Frame 0 after frame 1 of a clip with two frames means it has gone round, and no order to play
  // was ever given.
  ASSERT_TRUE(waitForFrame(animation, 0));
  EXPECT_TRUE(recordOf(animation).playing);
  EXPECT_EQ(animationNotices(animation), std::vector<int>{ACN_START});
  // A clip that cannot be opened stops the one that played.
  EXPECT_FALSE(SendMessageA(animation, ACM_OPENA, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(152))));
  // Opening closes the former clip before the new one is found to be unusable, so the control ends
  // up with none and the parent hears the stop.
  EXPECT_FALSE(recordOf(animation).playing);
  EXPECT_EQ(animationNotices(animation), (std::vector<int>{ACN_START, ACN_STOP}));
}

// Without ACS_CENTER the control shrinks to the frame's 6 by 4. With it the control keeps 40 by 30
// and the frame begins at (17, 13), half of the space left over, so its lowest row is 16.
TEST_F(AnimationControlTest, TheFrameTakesTheControlsSizeOrIsCentredAndItsFirstPixelsColourIsSeeThrough) {
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0);
  const struct {
    DWORD style;
    SIZE size;       // the control's client size once opened
    POINT corner;    // where the frame's bottom-left pixel lands
    COLORREF shown;  // what shows there
  } cases[] = {
      {0, {6, 4}, {0, 3}, red},
      {ACS_CENTER, {40, 30}, {17, 16}, red},
      {ACS_CENTER | ACS_TRANSPARENT, {40, 30}, {17, 16}, CLR_INVALID},  // the background
      {ACS_TRANSPARENT, {6, 4}, {0, 3}, CLR_INVALID},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    HWND animation = nullptr;
    make([&] { animation = control(ANIMATE_CLASSA, 4, c.style, 10, 10, 40, 30); });
    clipResources()["#151"] = testClip();
    ASSERT_TRUE(SendMessageA(animation, ACM_OPENA, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(151))));
    RECT client{};
    GetClientRect(animation, &client);
    EXPECT_EQ(client.right, c.size.cx);
    EXPECT_EQ(client.bottom, c.size.cy);
    // Two to the right of the corner and one up is inside the frame but off the single red pixel,
    // so it shows the colour of the frame.
    const POINT inside{c.corner.x + 2, c.corner.y - 1};
    EXPECT_EQ(paintedAt(animation, inside), green);  // frame 0: colour 1
    const COLORREF corner = paintedAt(animation, c.corner);
    if (c.shown != CLR_INVALID) {
      EXPECT_EQ(corner, c.shown);
    } else {
      EXPECT_NE(corner, red);
      // A centred frame leaves (1, 1) uncovered, so the background can be compared there. Where
      // the frame fills the control there is no such point, and it is enough that the corner is
      // not red.
      if (c.style & ACS_CENTER) {
        EXPECT_EQ(corner, paintedAt(animation, POINT{1, 1}));
      }
    }
    // Frame 1 is colour 2, blue.
    EXPECT_TRUE(SendMessageA(animation, ACM_PLAY, 1, MAKELPARAM(1, 1)));
    EXPECT_EQ(paintedAt(animation, inside), RGB(0, 0, 255));
    PostMessageA(parent, WM_CLOSE, 0, 0);
    thread->stop();
    thread.reset();
  }
}

// ---------------------------------------------------------------- sheets

struct PageLog {
  // The pages run on the thread that called PropertySheetA, while the script sets answers and
  // reads from the driver thread.
  std::mutex mutex;
  std::vector<std::pair<int, UINT>> events;  // page, code
  // Keyed by page and notification. A pair with no entry is answered with 0, which lets things
  // take their course.
  std::map<std::pair<int, UINT>, LRESULT> answers;
  std::vector<int> created;
};
// Global for the same reason as the parent's record: a dialog procedure is a plain function and
// knows nothing of the test.
PageLog pageLog;

// One procedure serves all pages. It learns its number when the page is made, keeps it in the
// window, and uses it to record each notification and to find the answer.
INT_PTR CALLBACK pageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // A page gets its PROPSHEETPAGEA here, and pages() has put the number 1 to 3 into its lParam.
    // Later messages do not bring that record, so the number is stored in DWLP_USER.
    const auto* record = reinterpret_cast<const PROPSHEETPAGEA*>(lParam);
    SetWindowLongPtrA(page, DWLP_USER, record->lParam);
    std::lock_guard guard(pageLog.mutex);
    pageLog.created.push_back(static_cast<int>(record->lParam));
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    const int id = static_cast<int>(GetWindowLongPtrA(page, DWLP_USER));
    LRESULT result = 0;
    {
      // Held for the record and the lookup alone and released before the sheet is spoken to.
      std::lock_guard guard(pageLog.mutex);
      pageLog.events.emplace_back(id, header->code);
      auto found = pageLog.answers.find({id, header->code});
      if (found != pageLog.answers.end()) result = found->second;
    }
    // A wizard's page sets the buttons it wants when it becomes active.
    HWND sheet = GetParent(page);
    // The Next button is what marks the sheet as a wizard. The buttons are asked for by a posted
    // message, since the sheet is still in the middle of turning to the page; a test has to wait
    // until they have changed.
    if (header->code == PSN_SETACTIVE && GetDlgItem(sheet, ID_WIZNEXT))
      PostMessageA(sheet, PSM_SETWIZBUTTONS, 0, id == 3 ? PSWIZB_BACK | PSWIZB_FINISH : PSWIZB_BACK | PSWIZB_NEXT);
    // What a dialog procedure returns only says whether it handled the message. The real answer
    // goes into DWLP_MSGRESULT, and TRUE tells the sheet to look there.
    SetWindowLongPtrA(page, DWLP_MSGRESULT, result);
    return TRUE;
  }
  return FALSE;
}

// Builds a page with a single edit field. The field's id differs from page to page, so a test can
// tell by it which page has the focus.
std::vector<BYTE> pageTemplate(const char* title, int editId) {
  DialogTemplate page;
  page.style = WS_CHILD | DS_SETFONT | DS_CONTROL;
  page.cx = 180;
  page.cy = 90;
  page.title = title;
  DialogItem edit;
  edit.className = "Edit";
  edit.id = static_cast<DWORD>(editId);
  edit.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
  edit.x = 10;
  edit.y = 10;
  edit.cx = 100;
  edit.cy = 12;
  page.items.push_back(edit);
  return platform::user::encodeDialogTemplate(page);
}

// The fixture for sheets. PropertySheetA does not return while its sheet is open, so run() calls
// it on the test's thread and plays the user's part on a second one, with pageLog between them.
class PropertySheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::lock_guard guard(pageLog.mutex);
    pageLog.events.clear();
    pageLog.answers.clear();
    pageLog.created.clear();
    // The encoded templates are kept in the fixture because the page records only point to them;
    // they must last as long as a sheet is in use.
    for (int i = 0; i < 3; ++i) templates.push_back(pageTemplate(titles[i], 200 + i));
  }
  std::vector<PROPSHEETPAGEA> pages(DWORD extraFlags = 0) {
    std::vector<PROPSHEETPAGEA> records(3);
    for (int i = 0; i < 3; ++i) {
      PROPSHEETPAGEA& page = records[static_cast<std::size_t>(i)];
      page = PROPSHEETPAGEA{};
      page.dwSize = sizeof page;
      // The extra flags go to the third page alone. PSP_DLGINDIRECT says that pResource is a
      // template in memory and not the name of a resource.
      page.dwFlags = PSP_DLGINDIRECT | (i == 2 ? extraFlags : 0);
      page.pResource = reinterpret_cast<LPCDLGTEMPLATEA>(templates[static_cast<std::size_t>(i)].data());
      page.pfnDlgProc = pageProc;
      // The pages are numbered from 1 in the log, while the sheet's own messages count from 0:
      // page 2 in an event is index 1 for PSM_SETCURSEL.
      page.lParam = i + 1;
    }
    return records;
  }
  // May be called while the sheet is open; the newest answer replaces the one before, which is how
  // a test refuses once and then gives way.
  static void answer(int page, UINT code, LRESULT result) {
    std::lock_guard guard(pageLog.mutex);
    pageLog.answers[{page, code}] = result;
  }
  static std::vector<std::pair<int, UINT>> events() {
    std::lock_guard guard(pageLog.mutex);
    return pageLog.events;
  }
  // The script has to end by closing the sheet, or PropertySheetA never returns. The driver is
  // joined before the result is handed back, since its function refers to the header and the
  // script by reference.
  INT_PTR run(PROPSHEETHEADERA& header, const std::function<void(UiDriver&, HWND)>& script) {
    std::thread driver([&] {
      UiDriver ui;
      // With PSH_PROPTITLE the sheet adds "Properties" to the caption, so the window is looked for
      // under the longer title.
      HWND sheet = ui.waitFor(Query::ofText(header.dwFlags & PSH_PROPTITLE ? "Device Properties" : "Device"));
      ASSERT_NE(sheet, nullptr);
      script(ui, sheet);
    });
    const INT_PTR result = PropertySheetA(&header);
    driver.join();
    return result;
  }

  const char* titles[3] = {"General", "Ports", "Sharing"};
  std::vector<std::vector<BYTE>> templates;
};

// PSH_PROPSHEETPAGE means that ppsp points to page records and not to handles. The header only
// borrows the records, so the vector must neither change nor go away while the header is used.
PROPSHEETHEADERA sheetHeader(const std::vector<PROPSHEETPAGEA>& records, DWORD flags) {
  PROPSHEETHEADERA header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | flags;
  header.pszCaption = "Device";
  header.nPages = static_cast<UINT>(records.size());
  header.ppsp = records.data();
  return header;
}

TEST_F(PropertySheetTest, PagesAreMadeWhenShownAndAppliedWhenOkIsClicked) {
  auto records = pages(PSP_PREMATURE);
  auto header = sheetHeader(records, PSH_PROPTITLE);
  const INT_PTR result = run(header, [&](UiDriver& ui, HWND sheet) {
    HWND tab = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    EXPECT_EQ(ui.items(tab), (std::vector<std::string>{"General", "Ports", "Sharing"}));
    {
      std::lock_guard guard(pageLog.mutex);
      // A page is made when it is first shown, but PSP_PREMATURE has the third made with the
      // sheet, ahead of the start page.
      EXPECT_EQ(pageLog.created, (std::vector<int>{3, 1}));  // the premature page, then the first shown
    }
    // Page 1 refuses to go once.
    answer(1, PSN_KILLACTIVE, TRUE);
    ui.select(tab, 1);
    // The tab control must not be left showing a tab whose page was never turned to: after the
    // refusal it is back on the first.
    EXPECT_EQ(ui.selection(tab), 0);
    answer(1, PSN_KILLACTIVE, FALSE);
    ui.select(tab, 1);
    EXPECT_EQ(SendMessageA(sheet, PSM_INDEXTOHWND, 1, 0), SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    // Tab moves from the page's edit to the sheet's buttons and back.
    HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    EXPECT_EQ(ui.focus(sheet), GetDlgItem(page, 201));
    ui.pressKey(sheet, VK_TAB);
    // The page has one field, so a single Tab leaves it and goes on to the first button of the
    // sheet.
    EXPECT_EQ(GetDlgCtrlID(ui.focus(sheet)), IDOK);
    // A page reports a change with its own window; until then there is nothing for Apply to do.
    SendMessageA(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)));
    ui.click(GetDlgItem(sheet, IDOK));
  });
  EXPECT_EQ(result, 1);
  const auto seen = events();
  // The first page is shown, refuses to be left, then lets go; the second is shown and is asked in
  // its turn when OK is clicked, since the sheet makes sure of the current page before applying.
  const std::vector<std::pair<int, UINT>> expected = {
      {1, PSN_SETACTIVE}, {1, PSN_KILLACTIVE}, {1, PSN_KILLACTIVE}, {2, PSN_SETACTIVE}, {2, PSN_KILLACTIVE}};
  // Apply goes to every made page, in the sheet's order.
  std::vector<std::pair<int, UINT>> applies;
  // The third page was never shown, but it had been made, so it is to apply its settings as well.
  for (const auto& each : seen)
    if (each.second == PSN_APPLY) applies.push_back(each);
  EXPECT_EQ(applies, (std::vector<std::pair<int, UINT>>{{1, PSN_APPLY}, {2, PSN_APPLY}, {3, PSN_APPLY}}));
  // Stops here if there are too few events, because the next line reads five of them.
  ASSERT_GE(seen.size(), 5u);
  const std::vector<std::pair<int, UINT>> first(seen.begin(), seen.begin() + 5);
  EXPECT_EQ(first, expected);
}

TEST_F(PropertySheetTest, CancelAsksThePageAndResetsEveryMadePage) {
  auto records = pages();
  auto header = sheetHeader(records, PSH_NOAPPLYNOW);
  const INT_PTR result = run(header, [&](UiDriver& ui, HWND sheet) {
    EXPECT_EQ(GetDlgItem(sheet, ID_APPLY_NOW), nullptr);
    // TRUE forbids closing. Escape counts as Cancel, so the sheet has to ask and then stay.
    answer(1, PSN_QUERYCANCEL, TRUE);
    ui.pressKey(sheet, VK_ESCAPE);
    EXPECT_TRUE(IsWindowVisible(sheet));
    answer(1, PSN_QUERYCANCEL, FALSE);
    ui.click(GetDlgItem(sheet, IDCANCEL));
  });
  EXPECT_EQ(result, 0);
  const auto seen = events();
  // Only the first page was ever made, so it alone is reset, and that is the last thing it hears.
  EXPECT_EQ(seen.back(), (std::pair<int, UINT>{1, PSN_RESET}));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), std::pair<int, UINT>{1, PSN_QUERYCANCEL}), 2);
}

TEST_F(PropertySheetTest, WizardsGoBackAndNextSkipRefusingPagesAndFinish) {
  auto records = pages();
  auto header = sheetHeader(records, PSH_WIZARD);
  // Given before the sheet is opened. When the second page is about to be shown it answers -1, and
  // the sheet goes on to the next one in the direction of travel.
  answer(2, PSN_SETACTIVE, -1);  // the second page is skipped going forward
  const INT_PTR result = run(header, [&](UiDriver& ui, HWND sheet) {
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, ID_WIZFINISH)));
    ui.click(GetDlgItem(sheet, ID_WIZNEXT));
    // One click on Next went from index 0 to index 2.
    EXPECT_EQ(SendMessageA(sheet, PSM_INDEXTOHWND, 2, 0), SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    // The last page asked for Finish (posted): wait for it.
    ASSERT_TRUE(ui.waitUntil([&] {
      HWND finish = GetDlgItem(sheet, ID_WIZFINISH);
      return IsWindowVisible(finish) && IsWindowEnabled(finish);
    }));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, ID_WIZNEXT)));
    // Any answer but 0 keeps the wizard open, here so that Finish can be tried a second time with
    // the key.
    answer(3, PSN_WIZFINISH, TRUE);  // refused once
    ui.click(GetDlgItem(sheet, ID_WIZFINISH));
    EXPECT_TRUE(IsWindowVisible(sheet));
    answer(3, PSN_WIZFINISH, FALSE);
    ui.pressKey(sheet, VK_RETURN);  // Enter takes the Finish button
  });
  EXPECT_EQ(result, 1);
  const auto seen = events();
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair<int, UINT>{1, PSN_WIZNEXT}), seen.end());
  // The skipped page did get the question; it was passed over because of its answer and not left
  // out.
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair<int, UINT>{2, PSN_SETACTIVE}), seen.end());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), std::pair<int, UINT>{3, PSN_WIZFINISH}), 2);
}

TEST_F(PropertySheetTest, PagesAreAddedAndRemovedAndASheetWithoutPagesIsRefused) {
  PROPSHEETHEADERA empty{};
  empty.dwSize = sizeof empty;
  empty.dwFlags = PSH_PROPSHEETPAGE;
  // Called directly and without a driver, since a sheet with no pages is refused at once and never
  // opens.
  EXPECT_EQ(PropertySheetA(&empty), -1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  auto records = pages();
  auto header = sheetHeader(records, 0);
  // The sheet starts with the first record alone; the second is used below to make the page that
  // is added.
  header.nPages = 1;
  const INT_PTR result = run(header, [&](UiDriver& ui, HWND sheet) {
    // The handle goes to the sheet with PSM_ADDPAGE, which then takes care of destroying it.
    HPROPSHEETPAGE added = CreatePropertySheetPageA(&records[1]);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(SendMessageA(sheet, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(added)));
    HWND tab = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    EXPECT_EQ(ui.items(tab).size(), 2u);
    EXPECT_EQ(SendMessageA(sheet, PSM_INDEXTOHWND, 1, 0), 0);  // not made until shown
    EXPECT_TRUE(SendMessageA(sheet, PSM_SETCURSEL, 1, 0));
    EXPECT_NE(SendMessageA(sheet, PSM_INDEXTOHWND, 1, 0), 0);
    // Removes the page at index 0 while the other is shown, so "Ports" moves up to be the only
    // tab.
    SendMessageA(sheet, PSM_REMOVEPAGE, 0, 0);
    EXPECT_EQ(ui.items(tab), std::vector<std::string>{"Ports"});
    ui.click(GetDlgItem(sheet, IDOK));
  });
  EXPECT_EQ(result, 1);
}

TEST_F(PropertySheetTest, CtrlTabAndCtrlPageKeysTurnThePagesRoundEvenWithTheTabRowAndButtonsHidden) {
  auto records = pages();
  auto header = sheetHeader(records, 0);
  const INT_PTR result = run(header, [&](UiDriver& ui, HWND sheet) {
    // The index is found by comparing windows. A page not made yet gives 0, which cannot be taken
    // for the page being shown.
    auto current = [&] {
      const auto page = SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
      for (int i = 0; i < 3; ++i)
        if (SendMessageA(sheet, PSM_INDEXTOHWND, static_cast<WPARAM>(i), 0) == page) return i;
      return -1;
    };
    struct Step {
      UINT key;
      std::vector<UINT> modifiers;
      int page;
    };
    // Starting from page 0 the steps lead to 1, 2, round to 0, back round to 2, then 1, and the
    // last one stays there.
    const Step steps[] = {{VK_TAB, {VK_CONTROL}, 1},
                          {VK_NEXT, {VK_CONTROL}, 2},
                          {VK_NEXT, {VK_CONTROL}, 0},  // round to the first
                          {VK_TAB, {VK_CONTROL, VK_SHIFT}, 2},
                          {VK_PRIOR, {VK_CONTROL}, 1},
                          {VK_NEXT, {}, 1}};  // without Ctrl: no page change
    for (const Step& step : steps) {
      ASSERT_TRUE(ui.pressKey(sheet, step.key, step.modifiers));
      EXPECT_EQ(current(), step.page) << step.key;
    }

    // The tab row and the OK button hidden, as pages that show no tabs do:
    // clicks where they were change nothing; the keys still turn the pages.
    HWND tab = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    // Read while the tab row can still be seen, so that the click below goes to where the first
    // tab used to be.
    RECT first{};
    SendMessageA(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    ASSERT_TRUE(platform::user::runOnWindowThread(
        sheet,
        [&] {
          ShowWindow(tab, SW_HIDE);
          ShowWindow(GetDlgItem(sheet, IDOK), SW_HIDE);
        },
        10000));
    ASSERT_TRUE(ui.clickAt(tab, POINT{(first.left + first.right) / 2, (first.top + first.bottom) / 2}));
    // The current page is 1, so a click that still reached the first tab would show as 0.
    EXPECT_EQ(current(), 1);
    ASSERT_TRUE(ui.click(GetDlgItem(sheet, IDOK)));
    // A click that still reached OK would have closed the sheet.
    EXPECT_TRUE(IsWindowVisible(sheet));
    ASSERT_TRUE(ui.pressKey(sheet, VK_TAB, {VK_CONTROL}));
    EXPECT_EQ(current(), 2);
    ui.click(GetDlgItem(sheet, IDCANCEL));
  });
  EXPECT_EQ(result, 0);
}

TEST_F(PropertySheetTest, ClicksOnThePagesControlsReachThemThroughTheTabControlsDisplayArea) {
  auto records = pages();
  auto header = sheetHeader(records, 0);
  const INT_PTR result = run(header, [&](UiDriver& ui, HWND sheet) {
    HWND tab = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    // Asked anew each time, since the page changes in the middle of the test.
    auto page = [&] { return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); };
    // The focus is put on OK first, so that finding it in the page's field afterwards can only
    // come from the click.
    ASSERT_TRUE(ui.focusOn(GetDlgItem(sheet, IDOK)));
    // The page lies within the tab control's rectangle, behind it.
    ASSERT_TRUE(ui.click(GetDlgItem(page(), 200)));
    EXPECT_EQ(ui.focus(sheet), GetDlgItem(page(), 200));
    // The tabs themselves still take the click.
    RECT second{};
    SendMessageA(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    ASSERT_TRUE(ui.clickAt(tab, POINT{(second.left + second.right) / 2, (second.top + second.bottom) / 2}));
    EXPECT_EQ(ui.selection(tab), 1);
    ASSERT_TRUE(ui.focusOn(GetDlgItem(sheet, IDOK)));
    ASSERT_TRUE(ui.click(GetDlgItem(page(), 201)));
    EXPECT_EQ(ui.focus(sheet), GetDlgItem(page(), 201));
    ui.click(GetDlgItem(sheet, IDCANCEL));
  });
  EXPECT_EQ(result, 0);
}

// A sheet that lays out its own tab row when it is made: the pages go to
// the moved tab control's display area and keep their size.
int moveTabRowToTheTop(HWND sheet, UINT message, LPARAM) {
  // PSCB_INITIALIZED comes when the sheet and its tab control exist but the sheet is not shown
  // yet. The tab control goes to the upper left corner with its width kept and its height cut to
  // 32.
  if (message == PSCB_INITIALIZED) {
    HWND tab = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    RECT rect{};
    GetWindowRect(tab, &rect);
    MoveWindow(tab, 0, 0, rect.right - rect.left, 32, TRUE);
  }
  return 0;
}

// The same, and the start page shown from the callback (a sheet that turns
// to its page as it initialises): made before the sheet went on, the page
// still moves to the moved tab row's display area.
int moveTabRowAndTurnToTheSecondPage(HWND sheet, UINT message, LPARAM parameter) {
  moveTabRowToTheTop(sheet, message, parameter);
  // The row is moved first and the page turned after it, so this page is made by the callback's
  // message and not by the sheet's own start.
  if (message == PSCB_INITIALIZED) SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
  return 0;
}

TEST_F(PropertySheetTest, PagesGoWhereTheCallbackMovedTheTabRowAndKeepTheirSize) {
  auto records = pages();
  auto plainHeader = sheetHeader(records, 0);
  // Measured on an ordinary sheet first, as the size the pages must still have once the tab row
  // has been moved.
  SIZE plainSize{};
  run(plainHeader, [&](UiDriver& ui, HWND sheet) {
    const RECT page = ui.screenRect(reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)));
    plainSize = SIZE{page.right - page.left, page.bottom - page.top};
    ui.click(GetDlgItem(sheet, IDCANCEL));
  });
  auto header = sheetHeader(records, PSH_USECALLBACK);
  header.pfnCallback = &moveTabRowToTheTop;
  run(header, [&](UiDriver& ui, HWND sheet) {
    HWND tab = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    RECT display = ui.screenRect(tab);
    const RECT client = ui.clientScreenRect(sheet);
    EXPECT_EQ(display.top, client.top);
    // TCM_ADJUSTRECT works in the tab control's own coordinates, so the rectangle goes from the
    // screen to the control, is cut down to the display area, and goes back to be compared with
    // the page on the screen.
    MapWindowPoints(nullptr, tab, reinterpret_cast<LPPOINT>(&display), 2);
    SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    MapWindowPoints(tab, nullptr, reinterpret_cast<LPPOINT>(&display), 2);
    // The first round checks the start page. At its end the second tab is chosen, so the second
    // round checks a page made long after the callback ran.
    for (int i = 0; i < 2; ++i) {
      const RECT page = ui.screenRect(reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)));
      EXPECT_EQ(page.left, display.left);
      EXPECT_EQ(page.top, display.top);
      EXPECT_EQ(page.right - page.left, plainSize.cx);
      EXPECT_EQ(page.bottom - page.top, plainSize.cy);
      ui.select(tab, 1);  // a page made later goes there too
    }
    ui.click(GetDlgItem(sheet, IDCANCEL));
  });
  header.pfnCallback = &moveTabRowAndTurnToTheSecondPage;
  // The same index the callback turns to, so the sheet comes to its start page and finds it
  // already made.
  header.nStartPage = 1;
  run(header, [&](UiDriver& ui, HWND sheet) {
    HWND tab = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    RECT display = ui.screenRect(tab);
    MapWindowPoints(nullptr, tab, reinterpret_cast<LPPOINT>(&display), 2);
    SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    MapWindowPoints(tab, nullptr, reinterpret_cast<LPPOINT>(&display), 2);
    EXPECT_EQ(ui.selection(tab), 1);
    const RECT page = ui.screenRect(reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)));
    EXPECT_EQ(page.left, display.left);
    EXPECT_EQ(page.top, display.top);
    EXPECT_EQ(page.right - page.left, plainSize.cx);
    EXPECT_EQ(page.bottom - page.top, plainSize.cy);
    ui.click(GetDlgItem(sheet, IDCANCEL));
  });
}

// The page the callback turns to stays whatever the start page.
int turnToTheSecondPageFromTheStart(HWND sheet, UINT message, LPARAM) {
  if (message == PSCB_INITIALIZED) SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
  return 0;
}

TEST_F(PropertySheetTest, ThePageTheCallbackTurnsToStaysOverTheStartPage) {
  auto records = pages();
  // A start page before the callback's choice and one after it: neither may replace index 1.
  for (const UINT start : {0u, 2u}) {
    SCOPED_TRACE(start);
    auto header = sheetHeader(records, PSH_USECALLBACK);
    header.pfnCallback = &turnToTheSecondPageFromTheStart;
    header.nStartPage = start;
    run(header, [&](UiDriver& ui, HWND sheet) {
      HWND tab = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
      EXPECT_EQ(ui.selection(tab), 1);
      ui.click(GetDlgItem(sheet, IDCANCEL));
    });
  }
}

TEST_F(PropertySheetTest, AModelessSheetAnswersThroughPsmIsDialogMessage) {
  auto records = pages();
  auto header = sheetHeader(records, PSH_MODELESS);
  // A modeless sheet returns its window at once and lives on this thread, so the test pumps the
  // messages itself and needs no driver.
  HWND sheet = reinterpret_cast<HWND>(PropertySheetA(&header));
  ASSERT_TRUE(IsWindow(sheet));
  EXPECT_TRUE(IsWindowVisible(sheet));
  platform::user::postInputMessage(sheet, WM_KEYDOWN, VK_ESCAPE, 1, POINT{});
  MSG message{};
  // Each message is offered to the sheet first, which handles its keys, such as Escape here. What
  // it does not take is dispatched in the usual way.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
    if (!SendMessageA(sheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&message))) DispatchMessageA(&message);
  // A Cancel posted by the close path may still wait.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
    if (!SendMessageA(sheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&message))) DispatchMessageA(&message);
  // A modeless sheet does not destroy itself. That it has no current page any more is the sign
  // that the user closed it, and its owner must then destroy the window, as the last line does.
  EXPECT_EQ(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0), 0);
  // 0 means cancelled. It has to be read while the window still exists.
  EXPECT_EQ(SendMessageA(sheet, PSM_GETRESULT, 0, 0), 0);
  DestroyWindow(sheet);
}

}  // namespace
