/*
 * Checks the colour popup and its picker button with real windows, judging them by what their
 * owner hears. A Listener window owns the popup or holds the picker and records notifications with
 * their colours, in order. Plain key and geometry cases act on the popup from the test thread; the
 * others hand steps to drive, which runs them on a second thread while the test thread pumps
 * messages. The popup deletes itself with its window, so cell rectangles are read before a drive
 * that ends it.
 */
#include "ui/util/CColourPicker.h"

#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/util/CColourPopup.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

using Heard = std::pair<UINT, COLORREF>;

// A window that keeps what the popup or the picker tells it, in order.
class Listener : public CWnd {
 public:
  // Returns a copy made under the lock, because the driver thread polls this while WindowProc
  // appends on the test thread.
  std::vector<Heard> heard() const {
    std::lock_guard lock(mutex_);
    return heard_;
  }
  std::vector<COLORREF> changes() const {
    std::vector<COLORREF> colours;
    for (const auto& [message, colour] : heard())
      if (message == CPN_SELCHANGE) colours.push_back(colour);
    return colours;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The range test relies on the CPN codes lying in one run. The end message is registered at
    // run time, so it is compared separately.
    if ((message >= CPN_SELCHANGE && message <= CPN_SELENDCANCEL) || message == ColourSelectedMessage()) {
      std::lock_guard lock(mutex_);
      heard_.emplace_back(message, static_cast<COLORREF>(wParam));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Heard> heard_;
};

class ColourPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, "Colours", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 340, 240), nullptr, 0));
  }
  void TearDown() override { owner.DestroyWindow(); }

  // The popup's window; the object deletes itself when it goes.
  HWND open(COLORREF colour, const char* defaultText, const char* customText, CPoint at = CPoint(60, 80)) {
    // The popup has to come from new, since it deletes itself with its window. From then on the
    // pointer dangles until the next open.
    popup = new CColourPopup(at, colour, &owner, defaultText, customText);
    return popup->m_hWnd;
  }
  static POINT middle(const CRect& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

  // Runs this thread's messages while `drive` acts from a thread of its own.
  static void drive(const std::function<void(UiDriver&)>& steps) {
    // Taken out here because inside the lambda it would name the driver thread, and the quit
    // message must reach the pumping thread.
    const DWORD thread = GetCurrentThreadId();
    std::thread driver([&] {
      UiDriver ui;
      steps(ui);
      // Posted even when an ASSERT in the steps fails, because that returns only from the steps'
      // own lambda. Without it the loop below would not end.
      PostThreadMessageA(thread, WM_QUIT, 0, 0);
    });
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    // The lambda holds locals by reference, so it must be finished before they go; a thread
    // destroyed while joinable ends the program.
    driver.join();
  }

  Listener owner;
  CColourPopup* popup = nullptr;
};

// Pins a few entries of the table, and the answer for an index outside 0 to 39: CLR_DEFAULT and an
// empty name, not a null pointer.
TEST_F(ColourPopupTest, TheTableHoldsFortyNamedColoursInGridOrder) {
  EXPECT_EQ(CColourPopup::GetColour(0), RGB(0, 0, 0));
  EXPECT_STREQ(CColourPopup::GetColourName(0), "Black");
  EXPECT_EQ(CColourPopup::GetColour(9), RGB(255, 104, 32));
  EXPECT_STREQ(CColourPopup::GetColourName(35), "Pale green ");
  EXPECT_EQ(CColourPopup::GetColour(39), RGB(255, 255, 255));
  EXPECT_STREQ(CColourPopup::GetColourName(39), "White");
  for (int outside : {-3, -1, 40, 1000}) {
    EXPECT_EQ(CColourPopup::GetColour(outside), CLR_DEFAULT) << outside;
    EXPECT_STREQ(CColourPopup::GetColourName(outside), "") << outside;
  }
}

// Recomputes the layout from system metrics. With an edge of 2, a cell is max(18, 11) = 18 pixels,
// so the plain popup measures 8 * 18 + 4 = 148 by 5 * 18 + 4 = 94.
TEST_F(ColourPopupTest, APopupWithoutTextsIsTheGridAndItsMarginsAndTheBoxesAddAboveAndBelow) {
  const int margin = GetSystemMetrics(SM_CXEDGE);
  const int box = std::max(18, 2 * margin + 7);
  HWND plain = open(RGB(255, 0, 0), nullptr, nullptr);
  CRect client;
  ::GetClientRect(plain, &client);
  EXPECT_EQ(client.Width(), 8 * box + 2 * margin);
  EXPECT_EQ(client.Height(), 5 * box + 2 * margin);
  EXPECT_EQ(popup->GetCellRect(0), CRect(margin, margin, margin + box, margin + box));
  EXPECT_EQ(popup->GetCellRect(39).BottomRight(), CPoint(margin + 8 * box, margin + 5 * box));
  EXPECT_EQ(::GetCapture(), plain);
  ::DestroyWindow(plain);

  HWND boxed = open(RGB(255, 0, 0), "Automatic", "More Colours...");
  const CRect top = popup->GetDefaultBoxRect();
  const CRect bottom = popup->GetCustomBoxRect();
  EXPECT_EQ(top.TopLeft(), CPoint(margin, margin));
  EXPECT_EQ(popup->GetCellRect(0).top, margin + top.Height() + margin);
  EXPECT_GE(bottom.top, popup->GetCellRect(39).bottom);
  ::GetClientRect(boxed, &client);
  // Each box adds its own height plus two margins: with an edge of 2 and boxes 25 pixels tall, 94
  // + 29 + 29 = 152.
  EXPECT_EQ(client.Height(), 5 * box + 2 * margin + 2 * (2 * margin) + top.Height() + bottom.Height());
  EXPECT_EQ(galleryPicture(boxed, "util-colour-popup"), std::vector<std::string>{});
  ::DestroyWindow(boxed);
}

TEST_F(ColourPopupTest, TheChosenBoxFollowsTheInitialColourAndTheBoxesThatExist) {
  // CLR_DEFAULT marks the default box only when that box exists. An unlisted colour marks the
  // custom box if there is one, otherwise nothing. RGB(0, 147, 0) is entry 11, row 1, column 3.
  const struct {
    COLORREF colour;
    const char* defaultText;
    const char* customText;
    int chosen;
  } cases[] = {
      {RGB(0, 147, 0), "Automatic", "More", 11},
      {RGB(255, 255, 255), nullptr, nullptr, 39},
      {CLR_DEFAULT, "Automatic", nullptr, CColourPopup::kDefaultBox},
      {CLR_DEFAULT, nullptr, nullptr, CColourPopup::kNone},
      {RGB(1, 2, 3), nullptr, "More", CColourPopup::kCustomBox},
      {RGB(1, 2, 3), "Automatic", nullptr, CColourPopup::kNone},
  };
  for (const auto& each : cases) {
    HWND window = open(each.colour, each.defaultText, each.customText);
    EXPECT_EQ(popup->GetChosen(), each.chosen) << each.colour;
    // The box marked for the opening colour and the box under mouse or keyboard are separate
    // states; opening sets only the first.
    EXPECT_EQ(popup->GetSelection(), CColourPopup::kNone);
    ::DestroyWindow(window);
  }
}

TEST_F(ColourPopupTest, ArrowKeysWalkTheGridAndStepOntoTheBoxesAtItsEnds) {
  constexpr int D = CColourPopup::kDefaultBox;
  constexpr int C = CColourPopup::kCustomBox;
  // Each path lists the selection after every key, starting from none. In the third case Down
  // enters at cell 0, and Up leaves the top row and, with no boxes, wraps to cell 39.
  const struct {
    const char* defaultText;
    const char* customText;
    std::vector<UINT> keys;
    std::vector<int> path;
  } cases[] = {
      // From nothing, Down and Right fall to the custom box, then the default box, then cell 0.
      {"Auto", "More", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, {C, D, 0, 8}},
      {"Auto", nullptr, {VK_RIGHT, VK_RIGHT, VK_RIGHT}, {D, 0, 1}},
      {nullptr, nullptr, {VK_DOWN, VK_UP, VK_LEFT, VK_LEFT}, {0, 39, 38, 37}},
      {"Auto", "More", {VK_UP, VK_UP, VK_UP}, {D, C, 39}},
      {nullptr, "More", {VK_UP, VK_UP, VK_LEFT}, {C, 39, 38}},
      {nullptr, nullptr, {VK_DOWN, VK_LEFT}, {0, 39}},
      {"Auto", nullptr, {VK_DOWN, VK_LEFT, VK_LEFT}, {D, 39, 38}},
  };
  for (const auto& each : cases) {
    HWND window = open(RGB(1, 2, 3), each.defaultText, each.customText);
    std::vector<int> path;
    for (UINT key : each.keys) {
      ::SendMessageA(window, WM_KEYDOWN, key, 0);
      path.push_back(popup->GetSelection());
    }
    EXPECT_EQ(path, each.path) << (each.defaultText ? "default " : "") << (each.customText ? "custom" : "");
    ::DestroyWindow(window);
  }
  // Along the grid: the end of a row goes on at the next row, the last cell below falls out.
  HWND window = open(RGB(0, 0, 0), nullptr, nullptr);
  for (UINT key : {VK_DOWN, VK_LEFT, VK_RIGHT}) ::SendMessageA(window, WM_KEYDOWN, key, 0);
  EXPECT_EQ(popup->GetSelection(), 0);
  for (int i = 0; i < 8; ++i) ::SendMessageA(window, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(popup->GetSelection(), 8);
  // From 8 the steps are 16, 24, 32 and then out of the grid.
  for (int i = 0; i < 4; ++i) ::SendMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(popup->GetSelection(), 0);  // below row 4 with no boxes: cell 0
  ::DestroyWindow(window);
}

// Hovering previews each colour to the owner, but Escape reports the opening colour. The custom
// box has no colour of its own, so its preview is the opening colour too.
TEST_F(ColourPopupTest, EscapeAfterMovingOverCellsReportsEachAndEndsWithTheInitialColour) {
  const COLORREF initial = RGB(1, 2, 3);
  HWND window = open(initial, "Automatic", "More Colours...");
  const POINT red = middle(popup->GetCellRect(16)), gold = middle(popup->GetCellRect(25));
  const POINT automatic = middle(popup->GetDefaultBoxRect()), more = middle(popup->GetCustomBoxRect());
  drive([&](UiDriver& ui) {
    for (POINT point : {red, gold, automatic, more}) ASSERT_TRUE(ui.moveTo(window, point));
    ASSERT_TRUE(ui.waitUntil([&] { return owner.changes().size() == 4; }));
    ASSERT_TRUE(ui.focusOn(window));
    ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE));
    EXPECT_TRUE(ui.waitUntilGone(window));
  });
  EXPECT_EQ(owner.changes(), (std::vector<COLORREF>{RGB(255, 0, 0), RGB(255, 215, 0), CLR_DEFAULT, initial}));
  EXPECT_EQ(owner.heard().back(), Heard(ColourSelectedMessage(), initial));
}

// The popup changes its selection on mouse moves and keys, not on button messages. The press
// therefore has to bring the cursor to teal before the release can take cell 12.
TEST_F(ColourPopupTest, AReleaseInsideTakesTheColourUnderTheCursorAndAClickOutsideCancels) {
  HWND window = open(RGB(0, 0, 0), nullptr, nullptr);
  const POINT teal = middle(popup->GetCellRect(12));
  drive([&](UiDriver& ui) {
    ASSERT_TRUE(ui.press(window, teal));
    ASSERT_TRUE(ui.release(window, teal));
    EXPECT_TRUE(ui.waitUntilGone(window));
  });
  EXPECT_EQ(owner.heard().back(), Heard(ColourSelectedMessage(), RGB(56, 142, 142)));

  window = open(RGB(0, 0, 0), nullptr, nullptr);
  const POINT lime = middle(popup->GetCellRect(18));
  drive([&](UiDriver& ui) {
    ASSERT_TRUE(ui.moveTo(window, lime));
    // The point lies outside the client area, yet the popup gets the click because it holds the
    // mouse capture. Lime was previewed, but the cancel reports the opening black.
    ASSERT_TRUE(ui.clickAt(window, POINT{-20, -20}));
    EXPECT_TRUE(ui.waitUntilGone(window));
  });
  EXPECT_EQ(owner.changes().back(), RGB(50, 205, 50));
  EXPECT_EQ(owner.heard().back(), Heard(ColourSelectedMessage(), RGB(0, 0, 0)));
}

TEST_F(ColourPopupTest, EnterTakesTheKeyboardsCellAndTheCustomBoxAsksTheColourDialog) {
  HWND window = open(RGB(0, 0, 0), "Automatic", "More Colours...");
  drive([&](UiDriver& ui) {
    ASSERT_TRUE(ui.focusOn(window));
    ASSERT_TRUE(ui.pressKey(window, VK_UP));  // the default box
    ASSERT_TRUE(ui.pressKey(window, VK_RETURN));
    EXPECT_TRUE(ui.waitUntilGone(window));
  });
  EXPECT_EQ(owner.heard().back(), Heard(ColourSelectedMessage(), CLR_DEFAULT));

  // The colour dialog opens fully on the popup's first colour; OK there
  // takes its colour, Escape ends the popup as a cancel.
  struct Case {
    UINT key;
    COLORREF reported;
  };
  // Both runs open on RGB(200, 100, 0) and type 50 as blue: Enter gives RGB(200, 100, 50), Escape
  // drops the edit and gives the opening colour back.
  for (const Case& each : {Case{VK_RETURN, RGB(200, 100, 50)}, Case{VK_ESCAPE, RGB(200, 100, 0)}}) {
    window = open(RGB(200, 100, 0), "Automatic", "More Colours...");
    drive([&](UiDriver& ui) {
      ASSERT_TRUE(ui.focusOn(window));
      ASSERT_TRUE(ui.pressKey(window, VK_DOWN));  // the custom box
      ASSERT_TRUE(ui.pressKey(window, VK_SPACE));
      HWND dialog = ui.waitFor(Query::ofText("Color"));
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(::GetWindow(dialog, GW_OWNER), window);
      HWND blue = ui.child(dialog, COLOR_BLUE);
      ASSERT_TRUE(ui.isVisible(blue));
      EXPECT_EQ(ui.text(ui.child(dialog, COLOR_RED)), "200");
      ui.focusOn(blue);
      SendMessageA(blue, EM_SETSEL, 0, -1);
      ui.type(blue, "50");
      ASSERT_TRUE(ui.pressKey(blue, each.key));
      EXPECT_TRUE(ui.waitUntilGone(window));
    });
    EXPECT_EQ(owner.heard().back(), Heard(ColourSelectedMessage(), each.reported)) << each.key;
  }
}

// The popup starts 10 pixels above the screen's lower edge and 20 from the right one. It is pushed
// left until it fits, and its lower edge lands one owner height above the requested top: on a
// screen 1080 tall, 1070 - 200 = 870.
TEST_F(ColourPopupTest, APopupNearTheBottomOfTheScreenOpensAboveItsOwner) {
  CRect ownerRect;
  owner.GetWindowRect(&ownerRect);
  const int bottom = GetSystemMetrics(SM_CYSCREEN) - 10;
  HWND window = open(RGB(0, 0, 0), nullptr, nullptr, CPoint(GetSystemMetrics(SM_CXSCREEN) - 20, bottom));
  CRect rect;
  ::GetWindowRect(window, &rect);
  EXPECT_EQ(rect.bottom, bottom - ownerRect.Height());
  EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
  ::DestroyWindow(window);
}

// Puts a picker button inside the Listener, which hears the CPN codes as its parent. The picker
// makes the popup, so the inherited popup pointer stays null.
class ColourPickerTest : public ColourPopupTest {
 protected:
  void SetUp() override {
    ColourPopupTest::SetUp();
    ASSERT_TRUE(picker.Create("Fill", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 20), &owner, 77));
    // BS_PUSHBUTTON is 0, so owner-draw bits found here were added by the picker itself.
    ASSERT_TRUE(picker.GetStyle() & BS_OWNERDRAW);
  }
  void TearDown() override {
    picker.DestroyWindow();
    ColourPopupTest::TearDown();
  }
  // The popup the picker opened: the newest top-level window it owns.
  static HWND popupOf(UiDriver& ui, HWND button) {
    HWND found = nullptr;
    // Polls, as the test thread may still be handling the click that opens the popup. Tool tip
    // windows can have the same owner and are passed over; if nothing turns up in time the result
    // is null.
    ui.waitUntil([&] {
      for (HWND window : ui.topLevelWindows())
        if (::GetWindow(window, GW_OWNER) == ::GetParent(button) && ui.className(window) != "tooltips_class32" &&
            window != ::GetParent(button))
          found = window;
      return found != nullptr;
    });
    return found;
  }
  std::vector<UINT> messages() const {
    std::vector<UINT> list;
    for (const auto& [message, colour] : owner.heard()) list.push_back(message);
    return list;
  }
  CColourPicker picker;
};

// The height follows from the system's scroll thumb and edge sizes, not from the 10 pixels asked
// for in SetUp.
TEST_F(ColourPickerTest, TheButtonIsSizedToItsArrowAndKeepsItsWidth) {
  const int arrow = std::max({GetSystemMetrics(SM_CXHTHUMB), 5 * GetSystemMetrics(SM_CXEDGE),
                              GetSystemMetrics(SM_CYVTHUMB), 5 * GetSystemMetrics(SM_CYEDGE)});
  CRect rect;
  picker.GetClientRect(&rect);
  EXPECT_EQ(rect.Width(), 100);
  EXPECT_EQ(rect.Height(), arrow + 2 * GetSystemMetrics(SM_CYEDGE));
  EXPECT_EQ(picker.GetColour(), GetSysColor(COLOR_BTNFACE));
  // In this mode SetColour changes the text colour and leaves the background at the button face.
  picker.SetSelectionMode(1);
  picker.SetColour(RGB(255, 0, 0));
  EXPECT_EQ(picker.GetTextColour(), RGB(255, 0, 0));
  EXPECT_EQ(picker.GetBkColour(), GetSysColor(COLOR_BTNFACE));
  picker.SetSelectionMode(2);
  picker.SetColour(RGB(255, 215, 0));
  EXPECT_EQ(galleryPicture(picker.m_hWnd, "util-colour-picker"), std::vector<std::string>{});
}

// Right walks from no selection over custom box, default box and cell 0 to cell 1, so the previews
// are the opening blue, CLR_DEFAULT, black and brown. After Enter the parent hears CPN_CLOSEUP
// before CPN_SELENDOK.
TEST_F(ColourPickerTest, AColourChosenInThePopupBecomesTheButtonsAndTheParentHearsEachStep) {
  picker.SetColour(RGB(0, 0, 255));
  picker.SetTrackSelection(TRUE);
  HWND button = picker.m_hWnd;
  drive([&](UiDriver& ui) {
    ASSERT_TRUE(ui.click(button));
    HWND popupWindow = popupOf(ui, button);
    ASSERT_NE(popupWindow, nullptr);
    RECT under = ui.screenRect(popupWindow);
    const RECT below = ui.screenRect(button);
    EXPECT_EQ(under.left, below.left);
    EXPECT_EQ(under.top, below.bottom);
    EXPECT_EQ(galleryPicture(popupWindow, "util-colour-picker-open"), std::vector<std::string>{});
    ASSERT_TRUE(ui.focusOn(popupWindow));
    // The custom box, the default box, cell 0, cell 1.
    for (int step = 0; step < 4; ++step) ASSERT_TRUE(ui.pressKey(popupWindow, VK_RIGHT));
    ASSERT_TRUE(ui.waitUntil([&] { return owner.changes().size() == 4; }));
    ASSERT_TRUE(ui.pressKey(popupWindow, VK_RETURN));
    EXPECT_TRUE(ui.waitUntilGone(popupWindow));
  });
  const COLORREF tracked = picker.GetColour();
  EXPECT_FALSE(picker.IsActive());
  EXPECT_EQ(tracked, RGB(165, 42, 0));
  EXPECT_EQ(owner.changes(), (std::vector<COLORREF>{RGB(0, 0, 255), CLR_DEFAULT, RGB(0, 0, 0), RGB(165, 42, 0)}));
  EXPECT_EQ(messages(), (std::vector<UINT>{CPN_DROPDOWN, CPN_SELCHANGE, CPN_SELCHANGE, CPN_SELCHANGE, CPN_SELCHANGE,
                                           CPN_CLOSEUP, CPN_SELENDOK}));
  EXPECT_EQ(owner.heard().back().second, RGB(165, 42, 0));
}

// Down lands on the custom box, which previews the opening blue. Escape must leave the button's
// colour alone and send that colour with CPN_SELENDCANCEL.
TEST_F(ColourPickerTest, EscapeInThePopupLeavesTheButtonsColourAndEndsWithCancel) {
  picker.SetColour(RGB(0, 0, 255));
  HWND button = picker.m_hWnd;
  drive([&](UiDriver& ui) {
    ASSERT_TRUE(ui.click(button));
    HWND popupWindow = popupOf(ui, button);
    ASSERT_NE(popupWindow, nullptr);
    ASSERT_TRUE(ui.focusOn(popupWindow));
    ASSERT_TRUE(ui.pressKey(popupWindow, VK_DOWN));
    ASSERT_TRUE(ui.pressKey(popupWindow, VK_ESCAPE));
    EXPECT_TRUE(ui.waitUntilGone(popupWindow));
  });
  EXPECT_EQ(picker.GetColour(), RGB(0, 0, 255));
  EXPECT_FALSE(picker.IsActive());
  EXPECT_EQ(messages().back(), CPN_SELENDCANCEL);
  EXPECT_EQ(owner.heard().back().second, RGB(0, 0, 255));
}

}  // namespace

TEST_F(ColourPickerTest, AColourOfTheColourDialogReachesTheButtonThroughTheCustomBox) {
  picker.SetColour(RGB(0, 0, 255));
  picker.SetCustomText("More Colours...");
  HWND button = picker.m_hWnd;
  drive([&](UiDriver& ui) {
    ASSERT_TRUE(ui.click(button));
    HWND popupWindow = popupOf(ui, button);
    ASSERT_NE(popupWindow, nullptr);
    // The custom box runs along the popup's bottom, inside its margin.
    RECT client{};
    ::GetClientRect(popupWindow, &client);
    // The popup object is out of reach here, so the box is found by measure. With an edge of 2 the
    // box ends 4 pixels above the client bottom and this point lies 5 above it, just inside.
    const POINT custom{client.right / 2, client.bottom - GetSystemMetrics(SM_CXEDGE) - 3};
    // The move selects the custom box; the release of the click then acts on that selection.
    ASSERT_TRUE(ui.moveTo(popupWindow, custom));
    ASSERT_TRUE(ui.clickAt(popupWindow, custom));
    HWND dialog = ui.waitFor(Query::ofText("Color"));
    ASSERT_NE(dialog, nullptr);
    for (const auto& [id, value] :
         {std::pair{COLOR_RED, "12"}, std::pair{COLOR_GREEN, "34"}, std::pair{COLOR_BLUE, "56"}}) {
      HWND box = ui.child(dialog, id);
      ui.focusOn(box);
      SendMessageA(box, EM_SETSEL, 0, -1);
      ui.type(box, value);
    }
    ui.click(ui.child(dialog, IDOK));
    EXPECT_TRUE(ui.waitUntilGone(popupWindow));
  });
  EXPECT_FALSE(picker.IsActive());
  EXPECT_EQ(picker.GetColour(), RGB(12, 34, 56));
  // The one preview is the opening blue, sent on entering the custom box. The dialog's colour
  // arrives with CPN_SELENDOK alone.
  EXPECT_EQ(owner.changes(), std::vector<COLORREF>{RGB(0, 0, 255)});
  EXPECT_EQ(messages(), (std::vector<UINT>{CPN_DROPDOWN, CPN_SELCHANGE, CPN_CLOSEUP, CPN_SELENDOK}));
  EXPECT_EQ(owner.heard().back(), Heard(CPN_SELENDOK, RGB(12, 34, 56)));
}
