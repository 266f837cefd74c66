// The standard controls: what a user's actions make them tell their
// parent, and their messages' answers at the edges.
#include "platform/user/user.h"

#include "platform/gdi/gdi.h"
#include "platform/user/MouseInput.h"
#include "platform/user/testing/MessageLog.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using platform::user::testing::LoggingClass;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;

namespace {

// The notifications (id, code) the host window got, in order.
std::vector<std::pair<int, int>> commandsOf(const LoggingClass& host) {
  std::vector<std::pair<int, int>> commands;
  // WM_COMMAND carries the control's id in the low word of wParam and the notification code in the
  // high word. Other messages in the log are passed over, so a test can compare the result with an
  // exact list.
  for (const auto& each : host.log.all())
    if (each.message == WM_COMMAND) commands.emplace_back(LOWORD(each.wParam), HIWORD(each.wParam));
  return commands;
}

// Members are destroyed in reverse order, so the thread goes before the driver and the host's log.
// Tests that need other windows than make gives them bring their own thread or create windows on
// the test's thread, and clean up themselves.
class ControlsTest : public ::testing::Test {
 protected:
  LoggingClass host{"Host"};
  UiDriver ui;
  // Written inside make's callable on the window thread and read from the test's thread
  // afterwards; control also uses it as the parent of what it creates.
  HWND parent = nullptr;
  std::unique_ptr<WindowThread> thread;

  // Makes the host window and its controls on a thread with a loop.
  void make(const std::function<void(HWND)>& controls) {
    // The callable holds references to make's parameter and to the fixture, so it has to have run
    // by the time make returns. A window belongs to the thread that creates it, so the controls
    // are created here too, next to the loop that serves them.
    thread = std::make_unique<WindowThread>([&] {
      parent = CreateWindowExA(0, "Host", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                               nullptr, nullptr);
      controls(parent);
    });
    // Creating the windows logs messages of its own. Dropping them lets a test expect an exact
    // list of notifications counted from here.
    host.log.clear();
  }
  // Has to be called after parent is set. For a child window the menu argument is the control's
  // id, which GetDlgItem looks up and which comes back in each WM_COMMAND.
  HWND control(const char* className, const char* text, int id, DWORD style, int x, int y, int cx, int cy,
               DWORD exStyle = 0) {
    return CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  // The thread is null in tests that never call make, and then there is nothing to close. The
  // close is posted before the stop, so that it is in the queue while the loop still runs.
  void TearDown() override {
    if (thread) {
      PostMessageA(parent, WM_CLOSE, 0, 0);
      thread->stop();
    }
  }
};

TEST_F(ControlsTest, ButtonsTellTheirClicksAndAutomaticOnesChangeTheirCheck) {
  make([&](HWND) {
    control("Button", "Push", 1, BS_PUSHBUTTON, 0, 0, 60, 20);
    control("Button", "Auto", 2, BS_AUTOCHECKBOX, 0, 30, 60, 20);
    control("Button", "Manual", 3, BS_CHECKBOX, 0, 60, 60, 20);
    control("Button", "Three", 4, BS_AUTO3STATE, 0, 90, 60, 20);
    control("Button", "A", 5, BS_AUTORADIOBUTTON | WS_GROUP, 100, 0, 60, 20);
    control("Button", "B", 6, BS_AUTORADIOBUTTON, 100, 30, 60, 20);
    control("Button", "C", 7, BS_AUTORADIOBUTTON, 100, 60, 60, 20);
    control("Button", "Other group", 8, BS_AUTORADIOBUTTON | WS_GROUP, 100, 90, 60, 20);
  });
  struct Case {
    int id;
    int clicks;
    UINT check;
  };
  // The rows run in order and the checks carry over. Button 2 goes on with its first click and off
  // with its second. Button 4 goes through checked to indeterminate in two clicks, and the third
  // brings it back to unchecked. Button 3 is not automatic, so two clicks leave it unchecked
  // though both are told.
  const Case cases[] = {{1, 1, BST_UNCHECKED}, {2, 1, BST_CHECKED},       {2, 1, BST_UNCHECKED},
                        {3, 2, BST_UNCHECKED}, {4, 2, BST_INDETERMINATE}, {4, 1, BST_UNCHECKED}};
  for (const auto& each : cases) {
    host.log.clear();
    for (int i = 0; i < each.clicks; ++i) ASSERT_TRUE(ui.click(GetDlgItem(parent, each.id)));
    EXPECT_EQ(ui.checkState(GetDlgItem(parent, each.id)), each.check) << each.id;
    // The parentheses pick the constructor taking a count and a value: {4, 2, ...} expects two
    // copies of {4, BN_CLICKED}. The comparison is exact, so any further notification fails it as
    // well.
    const std::vector<std::pair<int, int>> expected(static_cast<std::size_t>(each.clicks), {each.id, BN_CLICKED});
    EXPECT_EQ(commandsOf(host), expected) << each.id;
  }
  // WS_GROUP on 5 starts a group that runs to 7, and on 8 starts the next. Button 8 is checked
  // first so that the clicks on 5 and 6 have a chance to clear it wrongly.
  ui.click(GetDlgItem(parent, 8));
  ui.click(GetDlgItem(parent, 5));
  ui.click(GetDlgItem(parent, 6));
  EXPECT_EQ(ui.checkState(GetDlgItem(parent, 5)), BST_UNCHECKED);
  EXPECT_EQ(ui.checkState(GetDlgItem(parent, 6)), BST_CHECKED);
  EXPECT_EQ(ui.checkState(GetDlgItem(parent, 8)), BST_CHECKED);  // another group

  // A disabled button takes no click; Space clicks the focused one.
  EnableWindow(GetDlgItem(parent, 1), FALSE);
  // Three attempts follow and one notification is expected: the click and BM_CLICK find the button
  // disabled, and only Space comes after it is enabled. Enabling has to come before the focus,
  // since a disabled window cannot take keys.
  host.log.clear();
  ui.click(GetDlgItem(parent, 1));
  SendMessageA(GetDlgItem(parent, 1), BM_CLICK, 0, 0);
  EnableWindow(GetDlgItem(parent, 1), TRUE);
  ui.focusOn(GetDlgItem(parent, 1));
  ui.pressKey(parent, VK_SPACE);
  EXPECT_EQ(commandsOf(host), (std::vector<std::pair<int, int>>{{1, BN_CLICKED}}));
}

// Owner-drawn buttons: the parent paints them from the state it is given,
// and is told what changed (focus, pushed state) apart from a whole paint.
struct DrawCall {
  UINT action;
  UINT state;
  // Lets whole vectors of calls be compared with EXPECT_EQ, order and length included.
  bool operator==(const DrawCall&) const = default;
};
// The window procedure appends to this on the window's thread, while the test clears and reads it
// from its own. There is no lock, so the test does so only after the call that causes the drawing
// has returned.
std::vector<DrawCall> drawCalls;
LRESULT CALLBACK drawingHost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    // lParam points to the DRAWITEMSTRUCT only for the length of the message, so the parts to be
    // compared are copied out. The state is masked to the pushed and focus bits; other bits a
    // button may carry would otherwise upset the comparison.
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item->CtlType == ODT_BUTTON)
      drawCalls.push_back({item->itemAction, item->itemState & (ODS_SELECTED | ODS_FOCUS)});
    FillRect(item->hDC, &item->rcItem, GetSysColorBrush((item->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_3DFACE));
    return TRUE;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Runs each change by itself and compares the drawing actions with the state given at each, first
// through direct calls and then through a click.
TEST_F(ControlsTest, AnOwnerDrawnButtonIsToldWhetherItsFocusItsPushedStateOrAllOfItChanged) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = drawingHost;
  windowClass.lpszClassName = "DrawingHost";
  RegisterClassA(&windowClass);
  HWND button = nullptr;
  HWND other = nullptr;
  HWND owner = nullptr;
  // This thread is a local and not the fixture's, so TearDown does not know of it. The test posts
  // the close and stops it at the end.
  WindowThread drawing([&] {
    owner = CreateWindowExA(0, "DrawingHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    button = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 50, 20, owner, nullptr,
                             nullptr, nullptr);
    other = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 40, 50, 20, owner, nullptr,
                            nullptr, nullptr);
    // Paints at once what is waiting to be painted, so that the first whole drawing is not left
    // for the loop to do after the record is cleared.
    UpdateWindow(owner);
  });
  drawCalls.clear();
  // SetFocus works on windows of the calling thread, so the steps run on the button's own. Being
  // one callable, they follow each other without the loop handling other messages in between.
  ASSERT_TRUE(platform::user::runOnWindowThread(button, [&] {
    SetFocus(button);
    SendMessageA(button, BM_SETSTATE, TRUE, 0);
    SendMessageA(button, BM_SETSTATE, FALSE, 0);
    SetFocus(other);
    InvalidateRect(button, nullptr, TRUE);
    UpdateWindow(button);
  }, 10000));
  // One entry for each step above. The push comes while the button has the focus, so its state
  // holds both bits, and the release leaves only the focus. Once the focus has gone to the other
  // button the state is 0, and the invalidated button is drawn whole with that state.
  EXPECT_EQ(drawCalls, (std::vector<DrawCall>{{ODA_FOCUS, ODS_FOCUS},
                                              {ODA_SELECT, ODS_SELECTED | ODS_FOCUS},
                                              {ODA_SELECT, ODS_FOCUS},
                                              {ODA_FOCUS, 0},
                                              {ODA_DRAWENTIRE, 0}}));

  // A click as a person makes it: focus, pressed, released.
  drawCalls.clear();
  // The focus was left on the other button, which is why the click begins with a focus drawing.
  // Were it here already, the first entry would be missing.
  ASSERT_TRUE(ui.click(button));
  EXPECT_EQ(drawCalls, (std::vector<DrawCall>{
                           {ODA_FOCUS, ODS_FOCUS}, {ODA_SELECT, ODS_SELECTED | ODS_FOCUS}, {ODA_SELECT, ODS_FOCUS}}));
  PostMessageA(owner, WM_CLOSE, 0, 0);
  drawing.stop();
}

TEST_F(ControlsTest, EditsFilterWhatIsTypedAndTellEveryChange) {
  make([&](HWND) {
    control("Edit", "", 1, ES_AUTOHSCROLL, 0, 0, 200, 20, WS_EX_CLIENTEDGE);
    control("Edit", "", 2, ES_NUMBER, 0, 30, 200, 20);
    control("Edit", "", 3, ES_PASSWORD, 0, 60, 200, 20);
    control("Edit", "fixed", 4, ES_READONLY, 0, 90, 200, 20);
    control("Edit", "", 5, ES_UPPERCASE, 0, 120, 200, 20);
  });
  HWND plain = GetDlgItem(parent, 1);
  ASSERT_TRUE(ui.type(plain, "abc"));
  EXPECT_EQ(ui.text(plain), "abc");
  // Each character is told as EN_UPDATE and then EN_CHANGE, so three characters make six
  // notifications after the one for the focus, seven in all.
  EXPECT_EQ(commandsOf(host), (std::vector<std::pair<int, int>>{{1, EN_SETFOCUS}, {1, EN_UPDATE}, {1, EN_CHANGE},
                                                                {1, EN_UPDATE}, {1, EN_CHANGE}, {1, EN_UPDATE},
                                                                {1, EN_CHANGE}}));
  // The caret stands after "abc". Left puts it between b and c, and Backspace takes the b before
  // it.
  ui.pressKey(plain, VK_LEFT);
  ui.pressKey(plain, VK_BACK);
  EXPECT_EQ(ui.text(plain), "ac");
  ui.pressKey(plain, VK_HOME);
  ui.pressKey(plain, VK_END, {VK_SHIFT});
  ui.type(plain, "x");
  EXPECT_EQ(ui.text(plain), "x");  // the focus selected nothing; HOME + Shift+END did

  struct Case {
    int id;
    const char* typed;
    const char* result;
  };
  // Each row tries one style: the number edit drops the "a" and keeps the digits around it, the
  // password edit gives back its real text, the read-only one ignores typing, and the last turns
  // letters into capitals.
  const Case cases[] = {{2, "12a3", "123"}, {3, "secret", "secret"}, {4, "more", "fixed"}, {5, "MiXed", "MIXED"}};
  for (const auto& each : cases) {
    ui.type(GetDlgItem(parent, each.id), each.typed);
    EXPECT_EQ(ui.text(GetDlgItem(parent, each.id)), each.result) << each.id;
  }
  EXPECT_EQ(SendMessageA(GetDlgItem(parent, 3), EM_GETPASSWORDCHAR, 0, 0), '*');

  // The limit cuts what is typed and says so.
  SendMessageA(plain, EM_LIMITTEXT, 3, 0);
  // Emptying the edit can itself send change notifications, so the log is cleared after it and
  // before the typing.
  SetWindowTextA(plain, "");
  host.log.clear();
  ui.type(plain, "abcdef");
  EXPECT_EQ(ui.text(plain), "abc");
  const auto commands = commandsOf(host);
  // With a limit of 3, "abc" goes in, and d, e and f are each refused with a notification of their
  // own.
  EXPECT_EQ(std::count(commands.begin(), commands.end(), std::pair<int, int>{1, EN_MAXTEXT}), 3);
  EXPECT_EQ(SendMessageA(plain, EM_GETLIMITTEXT, 0, 0), 3);
}

TEST_F(ControlsTest, EditSelectionAndLinesAnswerAsTheSystems) {
  HWND edit = nullptr;
  HWND lines = nullptr;
  make([&](HWND) {
    edit = control("Edit", "Hello world", 1, ES_AUTOHSCROLL, 0, 0, 200, 20);
    lines = control("Edit", "first\r\nsecond\r\n\r\nfourth", 2, ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 0, 30, 200, 100);
  });
  struct Case {
    int start;
    int end;
    DWORD selStart;
    DWORD selEnd;
  };
  // The text has 11 characters. An end of -1 means the text's end, so 0 to -1 selects it all; 8 to
  // 2 comes back in order as 2 to 8; 500 is cut to 11. A start of -1 drops the selection and
  // leaves the caret at its end. The last row therefore depends on the row before, which selected
  // 5 to 11.
  const Case cases[] = {{0, -1, 0, 11}, {6, 11, 6, 11}, {8, 2, 2, 8}, {5, 500, 5, 11}, {-1, 0, 11, 11}};
  for (const auto& each : cases) {
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(each.start), each.end);
    DWORD start = 0;
    DWORD end = 0;
    const auto answer = static_cast<DWORD>(SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)));
    EXPECT_EQ(start, each.selStart) << each.start << "," << each.end;
    EXPECT_EQ(end, each.selEnd) << each.start << "," << each.end;
    // EM_GETSEL answers twice: in full through the two pointers, and packed as start and end words
    // in its return value. Both have to agree.
    EXPECT_EQ(answer, MAKELONG(static_cast<WORD>(each.selStart), static_cast<WORD>(each.selEnd)));
  }
  // Characters 6 to 11 are "world". TRUE in EM_REPLACESEL makes the replacement one that can be
  // undone, which the EM_CANUNDO and EM_UNDO checks below rely on.
  SendMessageA(edit, EM_SETSEL, 6, 11);
  SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("there"));
  EXPECT_EQ(ui.text(edit), "Hello there");
  EXPECT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0));
  EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
  SendMessageA(edit, EM_UNDO, 0, 0);
  EXPECT_EQ(ui.text(edit), "Hello world");

  EXPECT_EQ(SendMessageA(lines, EM_GETLINECOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessageA(lines, EM_LINEINDEX, 1, 0), 7);
  EXPECT_EQ(SendMessageA(lines, EM_LINEINDEX, 3, 0), 17);
  EXPECT_EQ(SendMessageA(lines, EM_LINEINDEX, 4, 0), -1);
  // EM_LINELENGTH takes a character index, not a line number: character 8 lies in "second", which
  // is 6 long.
  EXPECT_EQ(SendMessageA(lines, EM_LINELENGTH, 8, 0), 6);
  EXPECT_EQ(SendMessageA(lines, EM_LINEFROMCHAR, 17, 0), 3);
  // EM_GETLINE reads the buffer's capacity from its first word, so this has to be written before
  // the call, and the text then overwrites it. The control adds no terminator, so the string below
  // is built from the 6 characters counted.
  char buffer[16] = {};
  *reinterpret_cast<WORD*>(buffer) = sizeof buffer;
  EXPECT_EQ(SendMessageA(lines, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buffer)), 6);
  EXPECT_EQ(std::string(buffer, 6), "second");
  // A multi-line edit keeps Enter; its text set from outside is not reported.
  host.log.clear();
  SetWindowTextA(lines, "new");
  EXPECT_TRUE(commandsOf(host).empty());
  ui.type(lines, "\n");
  EXPECT_EQ(SendMessageA(lines, EM_GETLINECOUNT, 0, 0), 2);
}

// Where a wrapping edit 'width' wide starts its lines, by the plain rule
// that measures every stretch it tries: the longest stretch from a line's
// start that fits (at least one character), cut after its last space when
// it has one.
std::vector<std::size_t> plainLineStarts(const std::string& text, int width) {
  // The expected starts can match the edit's only if both measure with the same font. A control
  // here is given no font, so the default GUI font stands for the edit's; giving the edit another
  // would mean selecting it here too.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  // Measures the characters from 'from' up to but not including 'to', each time afresh from the
  // text. That is slow but easy to check, which is what the edit's quicker way is compared with.
  auto widthOf = [&](std::size_t from, std::size_t to) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str() + from, static_cast<int>(to - from), &size);
    return size.cx;
  };
  std::vector<std::size_t> starts{0};
  // Stops as soon as the rest fits on one line, so an empty or short text gives the single start
  // 0.
  for (std::size_t start = 0; start < text.size() && widthOf(start, text.size()) > width;) {
    // Starting at one character makes every round move forward, even when the width is less than a
    // single letter. Otherwise the loop would not end.
    std::size_t fit = start + 1;
    while (fit < text.size() && widthOf(start, fit + 1) <= width) ++fit;
    std::size_t cut = fit;
    // Looks back from the end of the fitting stretch for a space. If four characters of "ab cd"
    // fit, fit is 4, the space is found at index 2 and the cut is 3, so the next line starts with
    // "cd". With no space the cut stays at 4, in the middle of the word.
    for (std::size_t i = fit; i > start; --i)
      if (text[i - 1] == ' ') {
        cut = i;
        break;
      }
    starts.push_back(cut);
    start = cut;
  }
  // The font has to be out of the device context before that is deleted. It is a stock object and
  // is not deleted itself.
  SelectObject(dc, previous);
  DeleteDC(dc);
  return starts;
}

std::string wordsOfLength(std::size_t length) {
  // Repeats a phrase until it is long enough and cuts it to the exact length, perhaps within a
  // word. The phrase holds a double space, so breaks beside two spaces in a row are tried too. A
  // length of 0 gives an empty text.
  std::string text;
  while (text.size() < length) text += "Quarterly figures of the  northern region with notes ";
  text.resize(length);
  return text;
}

// A long text costs an edit work along its length: its lines wrap with a few
// measurements of about a line each (not one of the text's rest for every
// line, and one a character), and a point finds its character with a few
// measurements (not one for each character before it). The edits live on
// the test's thread, so nothing paints meanwhile.
TEST_F(ControlsTest, AnEditWrapsAndPointsIntoALongTextWithWorkAlongItsLength) {
  // Created without WS_VISIBLE and without make, so the fixture's thread stays null and
  // SendMessage to these edits runs on this thread.
  parent = CreateWindowExA(0, "Host", "Host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  HWND single = control("Edit", "", 1, ES_AUTOHSCROLL, 0, 0, 200, 20);
  HWND wrapping = control("Edit", "", 2, ES_MULTILINE | ES_READONLY, 0, 30, 200, 100);
  RECT format{};
  SendMessageA(wrapping, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  // The lines wrap to the formatting rectangle, which can be narrower than the 200 of the window,
  // so the plain rule is given the width the edit reports.
  const int width = format.right - format.left;
  ASSERT_GT(width, 100);

  // The lines are the plain rule's.
  for (const std::string& text : {wordsOfLength(700), std::string(300, 'w'),
                                  std::string("https://example.com/") + std::string(200, 'i') + " a"}) {
    // The three texts try breaks at spaces, a run with no space that has to be cut at the width,
    // and a long run whose only space is near its end.
    SetWindowTextA(wrapping, text.c_str());
    std::vector<std::size_t> starts;
    const auto count = SendMessageA(wrapping, EM_GETLINECOUNT, 0, 0);
    for (LRESULT line = 0; line < count; ++line)
      starts.push_back(static_cast<std::size_t>(SendMessageA(wrapping, EM_LINEINDEX, static_cast<WPARAM>(line), 0)));
    EXPECT_EQ(starts, plainLineStarts(text, width)) << text;
  }

  auto bytesToWrap = [&](std::size_t length) {
    SetWindowTextA(wrapping, wordsOfLength(length).c_str());
    // The counter runs on for the whole process, so a difference is taken. It is read after the
    // text is set, so only the layout done while the line count is answered is counted.
    const std::uint64_t before = platform::textBytesLaidOut();
    // Makes sure there was real wrapping to measure: 2,000 characters have to give more than 20
    // lines, and 20,000 more than 200.
    EXPECT_GT(SendMessageA(wrapping, EM_GETLINECOUNT, 0, 0), static_cast<LRESULT>(length / 100));
    return platform::textBytesLaidOut() - before;
  };
  const std::uint64_t shortWrap = bytesToWrap(2000);
  const std::uint64_t longWrap = bytesToWrap(20000);
  // Ten times the text may cost up to twenty times the bytes, the factor of 2 being slack.
  // Measuring the whole rest of the text for every line would grow with the square of the length,
  // about a hundred times.
  EXPECT_LE(longWrap, 2 * 10 * shortWrap) << "2,000 characters: " << shortWrap << " bytes laid out";

  // A point in the middle of a single-line edit scrolled to the text's end
  // finds the character boundary nearest to it.
  auto layoutsToPoint = [&](std::size_t length) {
    SetWindowTextA(single, wordsOfLength(length).c_str());
    SendMessageA(single, EM_SETSEL, length, static_cast<LPARAM>(length));
    // Only the one EM_CHARFROMPOS lies between the two readings of the counter. The calls to x
    // below ask for positions and may lay out text themselves, so they have to stay after the
    // second reading.
    const std::uint64_t before = platform::textLayoutCount();
    const auto at = static_cast<std::size_t>(LOWORD(SendMessageA(single, EM_CHARFROMPOS, 0, MAKELPARAM(100, 10))));
    const std::uint64_t layouts = platform::textLayoutCount() - before;
    auto x = [&](std::size_t index) {
      // Both coordinates come packed in 16-bit words. Characters scrolled off to the left have
      // negative positions, so the word has to be read as signed, or -5 would come out as 65531.
      return static_cast<short>(LOWORD(SendMessageA(single, EM_POSFROMCHAR, index, 0)));
    };
    EXPECT_GT(at, 0u);
    EXPECT_LT(at, length);
    // The point is at x = 100. Nearest means that neither neighbouring boundary is closer; the two
    // checks above make sure that both neighbours exist.
    EXPECT_LE(std::abs(x(at) - 100), std::abs(x(at - 1) - 100)) << at;
    EXPECT_LE(std::abs(x(at) - 100), std::abs(x(at + 1) - 100)) << at;
    return layouts;
  };
  const std::uint64_t shortPoint = layoutsToPoint(200);
  const std::uint64_t longPoint = layoutsToPoint(20000);
  // The text is a hundred times longer but may take only three times the layouts. One layout for
  // each character before the point would go far past that.
  EXPECT_LE(longPoint, 3 * shortPoint) << "200 characters: " << shortPoint << " layouts";
  // A window can be destroyed only by the thread that created it, which here is the test's, so
  // this cannot be left to TearDown.
  DestroyWindow(parent);
  parent = nullptr;
}

TEST_F(ControlsTest, ListBoxesSortFindAndTellOnlyTheUsersSelections) {
  HWND list = nullptr;
  make([&](HWND) { list = control("ListBox", "", 1, LBS_NOTIFY | LBS_SORT | WS_VSCROLL, 0, 0, 100, 60); });
  for (const char* text : {"pear", "Apple", "banana", "apricot"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Apple", "apricot", "banana", "pear"}));
  // The search starts after the given index, and -1 starts at the top. It compares beginnings
  // without case: "AP" finds "Apple" at 0, and from 0 "ap" goes on to "apricot" at 1.
  EXPECT_EQ(SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("AP")), 0);
  EXPECT_EQ(SendMessageA(list, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>("ap")), 1);
  EXPECT_EQ(SendMessageA(list, LB_FINDSTRING, 1, reinterpret_cast<LPARAM>("ap")), 0);  // wraps
  EXPECT_EQ(SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BANANA")), 2);
  EXPECT_EQ(SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("kiwi")), LB_ERR);
  // Gives "banana" data of its own, which the check for WM_DELETEITEM at the end of the test
  // needs.
  EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 2, 0xB0), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 0xB0);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 9, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 9, 0), LB_ERR);

  host.log.clear();
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 3, 0), 3);
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 7, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);  // out of range clears it
  EXPECT_TRUE(commandsOf(host).empty());
  // Three changes by the user: the click selects 1, Down moves to 2, and "p" jumps to "pear" at 3.
  // Each sends one LBN_SELCHANGE, unlike the LB_SETCURSEL calls before, which send none.
  ui.select(list, 1);
  EXPECT_EQ(ui.selection(list), 1);
  ui.focusOn(list);
  ui.pressKey(list, VK_DOWN);
  ui.type(list, "p");
  EXPECT_EQ(ui.selection(list), 3);
  const auto commands = commandsOf(host);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), std::pair<int, int>{1, LBN_SELCHANGE}), 3);
  // The answer is the number of items left. Deleting "Apple" at 0 moves "pear" from 3 to 2, and
  // the selection with it.
  EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);  // the selection stays on its item
  // A deleted item with data is reported to the parent.
  host.log.clear();
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  EXPECT_TRUE(host.log.contains(parent, WM_DELETEITEM));
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ControlsTest, MultipleSelectionListsCountTheirSelectedItems) {
  HWND list = nullptr;
  make([&](HWND) { list = control("ListBox", "", 1, LBS_NOTIFY | LBS_MULTIPLESEL, 0, 0, 100, 100); });
  for (const char* text : {"a", "b", "c", "d"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  // LB_SETCURSEL is for lists with a single selection and fails here, selecting nothing, so the
  // counts below start from zero.
  EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), LB_ERR);
  ui.select(list, 1);
  ui.select(list, 3);
  EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 2);
  int selected[4] = {};
  // The 4 is the array's capacity; the answer is how many indices were written, in ascending
  // order.
  EXPECT_EQ(SendMessageA(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected)), 2);
  EXPECT_EQ(selected[0], 1);
  EXPECT_EQ(selected[1], 3);
  ui.select(list, 1);  // a second click takes it away again
  EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 1);
  // An index of -1 applies the change to every item.
  SendMessageA(list, LB_SETSEL, TRUE, -1);
  EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 4);
}

// F1 on a combo box asks for help as on any other window; the request
// reaches the parent.
TEST_F(ControlsTest, F1OnAComboBoxAsksItsParentForHelp) {
  HWND list = nullptr;
  make([&](HWND) { list = control("ComboBox", "", 1, CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0, 120, 200); });
  ASSERT_TRUE(ui.focusOn(list));
  // Taking the focus logs messages too, so the log is cleared between the focus and the key.
  host.log.clear();
  ASSERT_TRUE(ui.pressKey(list, VK_F1));
  bool asked = false;
  for (const auto& each : host.log.all()) asked = asked || each.message == WM_HELP;
  EXPECT_TRUE(asked);
}

// A combo box asked for a scroll bar leaves it to its list: the closed box
// shows its field and arrow only, its client area as wide as the box.
TEST_F(ControlsTest, AComboBoxsScrollBarIsItsListsAndNotBesideItsArrow) {
  HWND combo = nullptr;
  make([&](HWND) { combo = control("ComboBox", "", 1, CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0, 120, 200); });
  ASSERT_NE(combo, nullptr);
  // The style was asked for at creation but has to be gone from the window's own. Left there, it
  // would have a bar set aside at the box's right edge, and the client area would be narrower than
  // the window.
  EXPECT_EQ(GetWindowLongA(combo, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
  RECT window{};
  RECT client{};
  GetWindowRect(combo, &window);
  GetClientRect(combo, &client);
  EXPECT_EQ(client.right - client.left, window.right - window.left);
}

// A dropped list of few items is as tall as they are, of many the dropped
// height, and scrolls.
TEST_F(ControlsTest, ADroppedListIsAsTallAsItsItemsWithinTheDroppedHeight) {
  HWND few = nullptr;
  HWND many = nullptr;
  make([&](HWND) {
    few = control("ComboBox", "", 1, CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0, 120, 200);
    many = control("ComboBox", "", 2, CBS_DROPDOWNLIST | WS_VSCROLL, 150, 0, 120, 200);
  });
  for (int i = 0; i < 3; ++i) SendMessageA(few, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
  for (int i = 0; i < 40; ++i) SendMessageA(many, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
  SendMessageA(few, CB_SETCURSEL, 2, 0);
  const LRESULT itemHeight = SendMessageA(few, CB_GETITEMHEIGHT, 0, 0);
  ASSERT_GT(itemHeight, 0);
  for (HWND combo : {few, many}) {
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // Dropped lists are windows of their own, not children of the host, and are found by class
    // alone. Only one may be open at a time, so each round closes its list before the next.
    HWND list = ui.waitFor(Query::ofClass("ComboLBox"));
    ASSERT_NE(list, nullptr);
    const RECT rect = ui.screenRect(list);
    RECT dropped{};
    // The rectangle is in screen coordinates and covers the field and the dropped list together,
    // so the list's greatest height is what lies below the field's bottom.
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    const RECT field = ui.screenRect(combo);
    if (combo == few) {
      EXPECT_EQ(rect.bottom - rect.top, 3 * itemHeight + 2);
      // All of them show, the last one chosen.
      EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
    } else {
      EXPECT_EQ(rect.bottom - rect.top, dropped.bottom - field.bottom);
    }
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
  }
}

// The release of the press that dropped a list, routed to the list while
// its thread was busy and taken after the list moved (as a parent moves it
// when it first asks its colours), is over the field and leaves it open.
TEST_F(ControlsTest, TheReleaseOfTheDroppingPressLeavesTheListOpenThoughTheListMovedMeanwhile) {
  HWND combo = nullptr;
  make([&](HWND) { combo = control("ComboBox", "", 1, CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0, 120, 200); });
  for (int i = 0; i < 3; ++i) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
  const RECT field = ui.screenRect(combo);
  const POINT middle{(field.left + field.right) / 2, (field.top + field.bottom) / 2};
  platform::user::routeMouseInput(middle, platform::user::MouseAction::LeftDown, 0);
  HWND list = ui.waitFor(Query::ofClass("ComboLBox"));
  ASSERT_NE(list, nullptr);
  // The release has to go to the list, which gets it through the capture. Finding the list's
  // window is not enough, since the capture may come a little later.
  ASSERT_TRUE(ui.waitUntil([&] { return platform::user::processCapture() == list; }));
  // Two flags put the steps in order: the window thread says it is busy and stops, the test routes
  // the release and says so, and only then does the window thread move the list and return to its
  // queue, where the release is waiting.
  std::atomic<bool> busy{false};
  std::atomic<bool> routed{false};
  std::thread page([&] {
    platform::user::runOnWindowThread(
        parent,
        [&] {
          busy = true;
          busy.notify_all();
          // Blocks while the value is still false and returns at once if it has already changed,
          // so it does not matter which side gets there first. The window thread handles no
          // messages meanwhile.
          routed.wait(false);
          RECT at{};
          GetWindowRect(list, &at);
          // Moves the list 200 to the right and leaves its size, place in the order and activation
          // alone; the zeros for the size are ignored because of SWP_NOSIZE. The release was
          // routed with the list in its old place and is taken with it in the new one.
          SetWindowPos(list, nullptr, at.left + 200, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        },
        10000);
  });
  busy.wait(false);
  platform::user::routeMouseInput(middle, platform::user::MouseAction::LeftUp, 0);
  routed = true;
  routed.notify_all();
  // The thread uses locals by reference, so it is joined before they can go, and the move is done
  // once it returns.
  page.join();
  // The release may still be in the queue. Asking for the dropped state before it is handled would
  // pass whatever the release does.
  ASSERT_TRUE(platform::user::waitForQueueToDrain(list, 10000));
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  EXPECT_TRUE(IsWindowVisible(list));
  SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

// A second press soon after the first, a double-click to the combo box,
// drops or closes its list as a press does.
TEST_F(ControlsTest, ADoubleClickOnADropDownListTogglesItsListAsAPressDoes) {
  HWND combo = nullptr;
  make([&](HWND) { combo = control("ComboBox", "", 1, CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0, 120, 200); });
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
  // Sent straight to the box with no press before it, so each double-click message has to toggle
  // the list by itself: the first opens it and the second closes it.
  SendMessageA(combo, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 5));
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  SendMessageA(combo, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 5));
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
}

TEST_F(ControlsTest, ComboBoxesSearchByPrefixWrappingAndTellTheUsersChoice) {
  HWND list = nullptr;
  HWND drop = nullptr;
  make([&](HWND) {
    list = control("ComboBox", "", 1, CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0, 120, 200);
    drop = control("ComboBox", "", 2, CBS_DROPDOWN | WS_VSCROLL, 150, 0, 120, 200);
  });
  for (HWND combo : {list, drop}) {
    // Neither box has CBS_SORT, so the items keep this order: Letter 0, Legal 1, A4 2, Lambda 3.
    // The searches below depend on it.
    for (const char* text : {"Letter", "Legal", "A4", "Lambda"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(combo, CB_SETITEMDATA, 2, 404);
  }
  RECT rect{};
  GetWindowRect(list, &rect);
  EXPECT_LT(rect.bottom - rect.top, 40);  // the field only; the list drops below
  EXPECT_EQ(SendMessageA(list, CB_GETITEMDATA, 2, 0), 404);
  host.log.clear();
  EXPECT_EQ(SendMessageA(list, CB_SETCURSEL, 1, 0), 1);
  EXPECT_TRUE(commandsOf(host).empty());
  EXPECT_EQ(ui.text(list), "Legal");
  // Typed letters find the next item starting with them, wrapping.
  ui.type(list, "l");
  EXPECT_EQ(ui.selection(list), 3);
  ui.type(list, "l");
  EXPECT_EQ(ui.selection(list), 0);
  ui.type(list, "a");
  EXPECT_EQ(ui.selection(list), 2);
  ui.type(list, "z");
  EXPECT_EQ(ui.selection(list), 2);
  auto commands = commandsOf(host);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), std::pair<int, int>{1, CBN_SELCHANGE}), 3);

  // Dropping the list down and choosing from it.
  host.log.clear();
  ui.click(list);
  EXPECT_TRUE(SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0));
  ui.select(list, 0);
  EXPECT_FALSE(SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0));
  commands = commandsOf(host);
  const std::vector<std::pair<int, int>> wanted = {{1, CBN_DROPDOWN}, {1, CBN_SELCHANGE}, {1, CBN_SELENDOK}, {1, CBN_CLOSEUP}};
  std::vector<std::pair<int, int>> got;
  // Focus notifications depend on where the focus was before the click, so they are left out and
  // the rest is compared in exact order.
  for (const auto& each : commands)
    if (each.second != CBN_SETFOCUS && each.second != CBN_KILLFOCUS) got.push_back(each);
  EXPECT_EQ(got, wanted);

  // The drop-down's edit takes typing and tells it as CBN_EDITCHANGE.
  host.log.clear();
  // The edit inside a drop-down combo box is its child with the id 1001. Typing has to go there,
  // not to the box itself.
  ui.type(GetDlgItem(drop, 1001), "A");
  EXPECT_EQ(ui.text(drop), "A");
  commands = commandsOf(host);
  // Typing brings other notifications as well, such as those for the focus, so this looks for the
  // one that matters and does not compare the whole list.
  EXPECT_NE(std::find(commands.begin(), commands.end(), std::pair<int, int>{2, CBN_EDITCHANGE}), commands.end());
  ui.select(drop, 2);
  EXPECT_EQ(ui.text(drop), "A4");
}

// Owner-drawn sorted combo boxes, as the font box of the text entry dialog
// is one: the parent measures their items and draws them and the field,
// sorts those without strings by WM_COMPAREITEM, and those with strings
// the box sorts itself by text, without case, asking nobody.
struct OwnerCall {
  UINT message;
  UINT ctlType;
  UINT ctlId;
  // Holds the item's index for measuring and drawing, but the second item's index for
  // WM_COMPAREITEM, where data is the first item's.
  UINT itemId;
  ULONG_PTR data;
  UINT state;
  RECT rect;
};
// Filled by the window procedure on the owner's thread. Once that thread runs, the test reads and
// clears it through onOwner on the same thread, so it needs no lock.
std::vector<OwnerCall> ownerCalls;
// The parent's answer to WM_MEASUREITEM. The test looks for it again in the item height, the
// dropped list's height, the items' rectangles and the rows of the pixels it reads.
constexpr UINT kOwnerItemHeight = 23;
// The items without strings: their data index these names.
const char* const kFaces[] = {"Verdana", "arial", "Tahoma", "Courier New"};
// Gives data 0 to 3 the red values 0, 40, 80 and 120, so a single pixel tells which item was
// drawn. Data five apart share a colour. The green of 200 keeps them all apart from the
// selection's colour, which has none.
COLORREF colourOf(ULONG_PTR data) { return RGB(40 * static_cast<int>(data % 5), 200, 90); }

LRESULT CALLBACK ownerHost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      ownerCalls.push_back({message, item->CtlType, item->CtlID, item->itemID, item->itemData, 0, {}});
      item->itemHeight = kOwnerItemHeight;
      return TRUE;
    }
    case WM_COMPAREITEM: {
      const auto* item = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
      ownerCalls.push_back({message, item->CtlType, item->CtlID, item->itemID2, item->itemData1, 0, {}});
      // The data are used as array indices, so values outside kFaces are answered as equal and
      // never read. They are unsigned, so one comparison is enough.
      if (item->itemData1 >= std::size(kFaces) || item->itemData2 >= std::size(kFaces)) return 0;
      std::string left = kFaces[item->itemData1];
      std::string right = kFaces[item->itemData2];
      // Without this, capitals would sort before small letters and "arial" would come last. The
      // cast to unsigned char is needed because std::tolower is undefined for negative values.
      for (std::string* name : {&left, &right})
        for (char& c : *name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return left < right ? -1 : left > right ? 1 : 0;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      ownerCalls.push_back(
          {message, item->CtlType, item->CtlID, item->itemID, item->itemData, item->itemState, item->rcItem});
      HBRUSH brush = CreateSolidBrush((item->itemState & ODS_SELECTED) ? RGB(0, 0, 160) : colourOf(item->itemData));
      FillRect(item->hDC, &item->rcItem, brush);
      DeleteObject(brush);
      return TRUE;
    }
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

TEST_F(ControlsTest, OwnerDrawnSortedComboBoxesAreSortedMeasuredAndDrawnByTheirParent) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = ownerHost;
  windowClass.lpszClassName = "OwnerHost";
  RegisterClassA(&windowClass);
  constexpr int kData = 7, kStrings = 8;
  HWND owner = nullptr;
  HWND byData = nullptr;
  HWND byText = nullptr;
  ownerCalls.clear();
  WindowThread drawing([&] {
    owner = CreateWindowExA(0, "OwnerHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    // Without CBS_HASSTRINGS, what CB_ADDSTRING is given is the item's data itself, so this box
    // has to ask its parent for the order. The one below keeps strings and can compare them.
    byData = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                             CBS_SORT, 10, 10, 150, 200, owner, reinterpret_cast<HMENU>(kData), nullptr, nullptr);
    byText = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_OWNERDRAWFIXED |
                             CBS_SORT | CBS_HASSTRINGS, 200, 10, 150, 200, owner, reinterpret_cast<HMENU>(kStrings),
                             nullptr, nullptr);
  });
  ASSERT_TRUE(byData && byText);
  // Waits until the work is done, so what the work fills through references can be used right
  // after. A failed assertion in here leaves only this lambda, not the test.
  auto onOwner = [&](const std::function<void()>& work) {
    ASSERT_TRUE(platform::user::runOnWindowThread(owner, work, 10000));
  };
  auto calls = [&](UINT message, int id) {
    std::vector<OwnerCall> seen;
    // Copies the matching calls out while on the owner's thread, so the caller can look at them
    // while more are recorded.
    onOwner([&] {
      for (const auto& call : ownerCalls)
        if (call.message == message && static_cast<int>(call.ctlId) == id) seen.push_back(call);
    });
    return seen;
  };

  // Measured by the parent at creation, its answer taken for every item.
  for (int id : {kData, kStrings}) {
    const std::vector<OwnerCall> measured = calls(WM_MEASUREITEM, id);
    ASSERT_FALSE(measured.empty()) << id;
    for (const auto& call : measured) EXPECT_EQ(call.ctlType, static_cast<UINT>(ODT_COMBOBOX)) << id;
    EXPECT_EQ(SendMessageA(GetDlgItem(owner, id), CB_GETITEMHEIGHT, 0, 0), static_cast<LRESULT>(kOwnerItemHeight)) << id;
  }

  // Sorted: by the parent's comparisons, or by text without case.
  onOwner([&] { ownerCalls.clear(); });
  for (ULONG_PTR face = 0; face < std::size(kFaces); ++face) {
    // The same faces go into both boxes, as an index into kFaces in one and as a string in the
    // other, so both should end in the same order by different ways.
    SendMessageA(byData, CB_ADDSTRING, 0, static_cast<LPARAM>(face));
    SendMessageA(byText, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kFaces[face]));
  }
  std::vector<LRESULT> dataOrder;
  for (int i = 0; i < 4; ++i) dataOrder.push_back(SendMessageA(byData, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
  EXPECT_EQ(dataOrder, (std::vector<LRESULT>{1, 3, 2, 0}));  // arial, Courier New, Tahoma, Verdana
  EXPECT_EQ(ui.items(byText), (std::vector<std::string>{"arial", "Courier New", "Tahoma", "Verdana"}));
  const std::vector<OwnerCall> compared = calls(WM_COMPAREITEM, kData);
  ASSERT_FALSE(compared.empty());
  for (const auto& call : compared) EXPECT_EQ(call.ctlType, static_cast<UINT>(ODT_COMBOBOX));
  EXPECT_TRUE(calls(WM_COMPAREITEM, kStrings).empty());

  // Dropped, each item is drawn by the parent in its place, the chosen one
  // selected, and shows what the parent drew.
  for (int id : {kData, kStrings}) {
    SCOPED_TRACE(id);
    HWND combo = GetDlgItem(owner, id);
    SendMessageA(combo, CB_SETCURSEL, 2, 0);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = ui.waitFor(Query::ofClass("ComboLBox"));
    ASSERT_NE(list, nullptr);
    RECT dropped = ui.screenRect(list);
    EXPECT_EQ(dropped.bottom - dropped.top, static_cast<LONG>(4 * kOwnerItemHeight + 2));
    std::vector<COLORREF> shown;
    // Done in one go on the owner's thread: the record is cleared, UpdateWindow makes the list ask
    // for its items at once, and the picture is taken before anything else can change the list.
    onOwner([&] {
      ownerCalls.clear();
      InvalidateRect(list, nullptr, TRUE);
      UpdateWindow(list);
      RECT client{};
      GetClientRect(list, &client);
      HDC screen = GetDC(nullptr);
      HDC memory = CreateCompatibleDC(screen);
      // The bitmap has to be made to match the screen. A new memory device context starts with a
      // monochrome bitmap, and one made to match it would lose the colours.
      HBITMAP shot = CreateCompatibleBitmap(screen, client.right, client.bottom);
      HGDIOBJ before = SelectObject(memory, shot);
      PrintWindow(list, memory, PW_CLIENTONLY);
      // Takes one pixel from about the middle of each item: with a height of 23 the rows are 11,
      // 34, 57 and 80.
      for (int i = 0; i < 4; ++i)
        shown.push_back(GetPixel(memory, client.right / 2, i * static_cast<int>(kOwnerItemHeight) + 11));
      SelectObject(memory, before);
      DeleteObject(shot);
      DeleteDC(memory);
      ReleaseDC(nullptr, screen);
    });
    std::vector<OwnerCall> drawn;
    // Printing the list can make it ask for its items a second time, so only calls with a rising
    // index are kept: 0 1 2 3 0 1 2 3 gives the first four. Drawings of the closed box's field
    // carry ODS_COMBOBOXEDIT and are left out.
    for (const auto& call : calls(WM_DRAWITEM, id))
      if (!(call.state & ODS_COMBOBOXEDIT) && (drawn.empty() || call.itemId > drawn.back().itemId)) drawn.push_back(call);
    ASSERT_EQ(drawn.size(), 4u);
    for (UINT i = 0; i < 4; ++i) {
      EXPECT_EQ(drawn[i].ctlType, static_cast<UINT>(ODT_COMBOBOX)) << i;
      EXPECT_EQ(drawn[i].itemId, i);
      EXPECT_EQ(drawn[i].rect.top, static_cast<LONG>(i * kOwnerItemHeight)) << i;
      EXPECT_EQ(drawn[i].rect.bottom - drawn[i].rect.top, static_cast<LONG>(kOwnerItemHeight)) << i;
      EXPECT_EQ((drawn[i].state & ODS_SELECTED) != 0, i == 2) << i;
      const ULONG_PTR data = static_cast<ULONG_PTR>(SendMessageA(combo, CB_GETITEMDATA, i, 0));
      if (id == kData) EXPECT_EQ(drawn[i].data, data) << i;
      EXPECT_EQ(shown[i], i == 2 ? RGB(0, 0, 160) : colourOf(drawn[i].data)) << i;
    }
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    // The next round finds its list by class alone, so this one has to be gone first.
    ASSERT_TRUE(ui.waitUntilGone(list, true));
  }

  // A person's choice: the drop-down list's field is the parent's to draw,
  // with the item chosen.
  onOwner([&] { ownerCalls.clear(); });
  ASSERT_TRUE(ui.select(byData, 0));
  EXPECT_EQ(SendMessageA(byData, CB_GETCURSEL, 0, 0), 0);
  // Makes the field paint now if a paint is still waiting, so that the last recorded drawing is
  // the one with the new choice.
  onOwner([&] { UpdateWindow(byData); });
  const std::vector<OwnerCall> field = calls(WM_DRAWITEM, kData);
  ASSERT_FALSE(field.empty());
  EXPECT_TRUE(field.back().state & ODS_COMBOBOXEDIT);
  EXPECT_EQ(field.back().itemId, 0u);
  EXPECT_EQ(field.back().data, 1u);  // arial
  PostMessageA(owner, WM_CLOSE, 0, 0);
  drawing.stop();
}

TEST_F(ControlsTest, ScrollBarsClampTheirPositionAndTellClicks) {
  HWND bar = nullptr;
  make([&](HWND) { bar = control("ScrollBar", "", 9, SBS_VERT, 300, 0, 16, 200); });
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 20, 95, 0};
  // With a range of 0 to 100 and a page of 20 the highest position is 100 - 20 + 1 = 81, so the 95
  // asked for is cut to that. SetScrollInfo answers with the position it settled on.
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, TRUE), 81);  // max - page + 1
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 81);
  // SetScrollPos answers with the position before the call, 81, while the -5 itself is cut to the
  // minimum, 0.
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, -5, TRUE), 81);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
  host.log.clear();
  ui.clickAt(bar, POINT{8, 195});  // the down arrow
  std::vector<WORD> codes;
  for (const auto& each : host.log.all())
    if (each.message == WM_VSCROLL) codes.push_back(LOWORD(each.wParam));
  // The press on the arrow sends the line step and the release sends SB_ENDSCROLL.
  EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));
  // A window's own bars.
  SetWindowLongA(parent, GWL_STYLE, GetWindowLongA(parent, GWL_STYLE) | WS_VSCROLL);
  // With a page of 0 the whole range can be reached, so the 4 stays as it is.
  SCROLLINFO own{sizeof own, SIF_ALL, 0, 10, 0, 4, 0};
  EXPECT_EQ(SetScrollInfo(parent, SB_VERT, &own, FALSE), 4);
  int minimum = -1;
  int maximum = -1;
  EXPECT_TRUE(GetScrollRange(parent, SB_VERT, &minimum, &maximum));
  EXPECT_EQ(maximum, 10);
  // The structure's size comes first and tells which form of it the caller has. At 28 - 20 = 8
  // bytes it fits none, so the call is refused with 0 and an error.
  SCROLLINFO bad{sizeof bad - 20, SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_EQ(SetScrollInfo(parent, SB_VERT, &bad, FALSE), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(ControlsTest, StaticsTellClicksOnlyWithNotify) {
  make([&](HWND) {
    control("Static", "quiet", 1, SS_LEFT, 0, 0, 100, 20);
    control("Static", "loud", 2, SS_LEFT | SS_NOTIFY, 0, 30, 100, 20);
  });
  ui.click(GetDlgItem(parent, 1));
  ui.click(GetDlgItem(parent, 2));
  // Both statics were clicked, so the exact list also shows that the first one sent nothing.
  EXPECT_EQ(commandsOf(host), (std::vector<std::pair<int, int>>{{2, STN_CLICKED}}));
  SetWindowTextA(GetDlgItem(parent, 1), "changed");
  EXPECT_EQ(ui.text(GetDlgItem(parent, 1)), "changed");
}

// A picture static without its picture paints nothing over what its
// parent drew beneath it, though it still asks the parent for its colours.
TEST_F(ControlsTest, APictureStaticWithoutItsPicturePaintsNothing) {
  HWND picture = nullptr;
  make([&](HWND) { picture = control("Static", "", 1, SS_BITMAP, 0, 0, 40, 40); });
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT all{0, 0, 40, 40};
  // The bitmap stands for what the parent drew. The control is then asked to paint over it, and a
  // pixel still red shows that it left it alone.
  FillRect(memory, &all, red);
  SendMessageA(picture, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  EXPECT_EQ(GetPixel(memory, 20, 20), RGB(255, 0, 0));
  bool asked = false;
  for (const auto& each : host.log.all()) asked = asked || each.message == WM_CTLCOLORSTATIC;
  EXPECT_TRUE(asked);
  // The bitmap has to be out of the device context before it is deleted, and the context made from
  // the screen goes before the screen's own is given back.
  SelectObject(memory, previous);
  DeleteObject(red);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

TEST_F(ControlsTest, F1OnAFocusedEditListListViewOrSliderAsksItsParentForHelp) {
  struct Case {
    const char* className;
    DWORD style;
  };
  const Case cases[] = {
      {"Edit", ES_AUTOHSCROLL}, {"ListBox", LBS_NOTIFY}, {WC_LISTVIEWA, LVS_SMALLICON}, {TRACKBAR_CLASSA, 0}};
  make([&](HWND) {
    // The ids run from 1 to 4 and the rows from 0, so control id belongs to cases[id - 1] here and
    // in the loop below.
    for (int id = 1; id <= 4; ++id)
      control(cases[id - 1].className, "", id, WS_TABSTOP | cases[id - 1].style, 0, 40 * id, 200, 30);
  });
  const auto helps = [&] { return host.log.of(parent, {WM_HELP}).size(); };
  for (int id = 1; id <= 4; ++id) {
    SCOPED_TRACE(cases[id - 1].className);
    HWND focused = GetDlgItem(parent, id);
    ASSERT_TRUE(ui.focusOn(focused));
    // The log is not cleared between controls, so each round counts from what the earlier ones
    // left.
    const std::size_t before = helps();
    // A key the control does not use for help stays with it; Shift+F1 is no help either.
    ASSERT_TRUE(ui.pressKey(focused, VK_HOME));
    ASSERT_TRUE(ui.pressKey(focused, VK_F1, {VK_SHIFT}));
    EXPECT_EQ(helps(), before);
    ASSERT_TRUE(ui.pressKey(focused, VK_F1));
    // The request can reach the parent after the key press has returned, so the test waits for the
    // count to rise by one.
    EXPECT_TRUE(ui.waitUntil([&] { return helps() == before + 1; }));
  }
}

}  // namespace
