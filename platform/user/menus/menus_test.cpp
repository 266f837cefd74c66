// Menus: the objects, popup menus and menu bars driven as a person would
// from another thread, the system menu, menus of modules and keyboard
// accelerators.
#include "platform/user/user.h"

#include "platform/user/testing/MessageLog.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using platform::user::MenuTemplate;
using platform::user::MenuTemplateItem;
using platform::user::testing::describe;
using platform::user::testing::LoggingClass;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;

namespace {

// The buffer starts zeroed, so an item for which nothing is written gives an empty string, just as
// a separator does. Text is cut to 127 characters and its terminator. The flags decide whether
// item is read as a command id or a position.
std::string menuString(HMENU menu, UINT item, UINT flags) {
  char text[128] = {};
  GetMenuStringA(menu, item, text, sizeof text, flags);
  return text;
}

// The album's context menu: commands, a grey one, a separator and a
// submenu whose ids do not fit in 16 bits.
struct ContextMenu {
  HMENU menu = CreatePopupMenu();
  // Created on its own but attached to menu in the constructor, and from then on destroyed along
  // with it. That is why the destructor names only menu.
  HMENU widths = CreatePopupMenu();
  ContextMenu() {
    AppendMenuA(menu, MF_STRING, 20001, "&Clear all");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 20002, "&Fit");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // 1000001 is 15 * 65536 + 16961, so a WM_COMMAND, which has 16 bits for the id, can carry only
    // 16961. The tests use this to tell a returned id from a posted one.
    AppendMenuA(widths, MF_STRING, 1000001, "&Thin");
    AppendMenuA(widths, MF_STRING | MF_CHECKED, 1000002, "&Medium");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(widths), "Border &width");
  }
  ~ContextMenu() { DestroyMenu(menu); }
};

class MenusTest : public ::testing::Test {
 protected:
  // Windows that makeOwner creates use this class, so what they receive can be read back from
  // logging.log.
  LoggingClass logging{"MenuOwner"};
  // The filter for comparing logs. The tests check the exact order of these messages, and other
  // traffic such as painting or measuring must not disturb the comparison.
  const std::vector<UINT> menuMessages = {WM_ENTERMENULOOP, WM_INITMENU,     WM_INITMENUPOPUP,
                                          WM_UNINITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND};

  // The window belongs to the calling thread, and so do the messages posted to it. A bar passed
  // here becomes the window's own and is destroyed with it.
  HWND makeOwner(HMENU bar = nullptr) {
    return CreateWindowExA(0, logging.name(), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                           bar, nullptr, nullptr);
  }
  // Shows the menu on this thread while `script` acts from another.
  BOOL track(HMENU menu, UINT flags, HWND owner, const std::function<void(UiDriver&, HWND)>& script) {
    // TrackPopupMenu runs its own message loop and does not return until the menu closes, so the
    // person's part has to come from a second thread. It starts first and waits for the menu to
    // appear.
    std::thread driver([&] {
      UiDriver ui;
      HWND shown = ui.waitForMenu();
      // A failed ASSERT returns only from this lambda: the script is skipped, but the test body
      // carries on after the join.
      ASSERT_NE(shown, nullptr);
      script(ui, shown);
    });
    // With TPM_RETURNCMD the result is the chosen id, or 0 when nothing was chosen. Without it the
    // result only tells success, and the choice arrives as a posted WM_COMMAND.
    const BOOL result = TrackPopupMenu(menu, flags, 150, 150, 0, owner, nullptr);
    // The lambda holds references to this call's arguments, so the thread must end before they go
    // out of scope.
    driver.join();
    return result;
  }
  // The WM_COMMAND posted to the window, or 0.
  static WPARAM postedCommand(HWND window) {
    // Looks only into the calling thread's queue and does not wait, so it must run on the thread
    // that made the window. The message is removed, which lets a later call show that nothing new
    // was posted.
    MSG message{};
    if (!PeekMessageA(&message, window, WM_COMMAND, WM_COMMAND, PM_REMOVE)) return 0;
    EXPECT_EQ(message.lParam, 0);
    return message.wParam;
  }
};

TEST_F(MenusTest, ItemsAreAddressedByCommandOrPositionAndReportTheirState) {
  ContextMenu context;
  HMENU menu = context.menu;
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_EQ(GetMenuItemID(menu, 0), 20001u);
  EXPECT_EQ(GetMenuItemID(menu, 2), 0u);                     // a separator
  EXPECT_EQ(GetMenuItemID(menu, 3), static_cast<UINT>(-1));  // a submenu
  EXPECT_EQ(GetMenuItemID(menu, 9), static_cast<UINT>(-1));
  EXPECT_EQ(GetSubMenu(menu, 3), context.widths);
  EXPECT_EQ(GetSubMenu(menu, 0), nullptr);
  EXPECT_EQ(menuString(menu, 20001, MF_BYCOMMAND), "&Clear all");
  EXPECT_EQ(menuString(menu, 3, MF_BYPOSITION), "Border &width");
  // Without a buffer the call returns the length of the text. The ampersand counts: "&Clear all"
  // has 10 characters.
  EXPECT_EQ(GetMenuStringA(menu, 20001, nullptr, 0, MF_BYCOMMAND), 10);
  // By command the submenus are searched too.
  EXPECT_EQ(menuString(menu, 1000002, MF_BYCOMMAND), "&Medium");
  EXPECT_EQ(GetMenuState(menu, 1000002, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_EQ(GetMenuState(menu, 20002, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION), MF_SEPARATOR);
  // For a submenu the high byte of the low word holds its item count. Two widths give 0x200, and
  // with MF_POPUP the state is 0x210.
  EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION), (2u << 8) | MF_POPUP);

  // CheckMenuItem and EnableMenuItem return the state from before the call, so each expectation
  // here names the opposite of what is being set.
  EXPECT_EQ(CheckMenuItem(menu, 1000001, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(menu, 1000002, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(EnableMenuItem(menu, 20002, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(menu, 0, MF_BYPOSITION | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
  EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), MF_GRAYED);
  // The two calls above left item 0 checked and item 1 clear. Choosing 1 within the range 0 to 1
  // has to swap both, so the next two checks cannot pass on old state.
  EXPECT_TRUE(CheckMenuRadioItem(context.widths, 0, 1, 1, MF_BYPOSITION));
  EXPECT_EQ(GetMenuState(context.widths, 0, MF_BYPOSITION) & MF_CHECKED, 0u);
  EXPECT_EQ(GetMenuState(context.widths, 1, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);

  // Items that are not there.
  EXPECT_EQ(CheckMenuItem(menu, 777, MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_EQ(EnableMenuItem(menu, 777, MF_GRAYED), -1);
  EXPECT_EQ(GetMenuState(menu, 777, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_FALSE(DeleteMenu(menu, 777, MF_BYCOMMAND));
  EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);

  // Insert before a command, change one, and the default item.
  EXPECT_TRUE(InsertMenuA(menu, 20002, MF_BYCOMMAND | MF_STRING, 20003, "&Rotate"));
  EXPECT_EQ(GetMenuItemID(menu, 1), 20003u);
  // Modifying replaces the id along with the text, so from here on the item answers to 20004 and
  // no longer to 20003.
  EXPECT_TRUE(ModifyMenuA(menu, 20003, MF_BYCOMMAND | MF_STRING, 20004, "Rotate &left"));
  EXPECT_EQ(GetMenuItemID(menu, 1), 20004u);
  EXPECT_EQ(menuString(menu, 1, MF_BYPOSITION), "Rotate &left");
  EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), static_cast<UINT>(-1));
  EXPECT_TRUE(SetMenuDefaultItem(menu, 20004, FALSE));
  EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), 20004u);
  // The second argument selects the form of the answer: position 1 here, id 20004 above.
  EXPECT_EQ(GetMenuDefaultItem(menu, TRUE, 0), 1u);

  // The item information.
  char text[32] = {};
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
  info.dwTypeData = text;
  // cch is the room in the buffer on the way in. It has to be set before each call that asks for
  // the text.
  info.cch = sizeof text;
  ASSERT_TRUE(GetMenuItemInfoA(menu, 4, TRUE, &info));
  EXPECT_EQ(info.hSubMenu, context.widths);
  EXPECT_STREQ(text, "Border &width");
  // With the mask narrowed to the data, the set call leaves the item's text, id and submenu alone,
  // although info still holds those of another item.
  info.fMask = MIIM_DATA;
  info.dwItemData = 42;
  EXPECT_TRUE(SetMenuItemInfoA(menu, 20001, FALSE, &info));
  // Cleared so that the 42 checked below can only have come from the menu.
  info.dwItemData = 0;
  EXPECT_TRUE(GetMenuItemInfoA(menu, 20001, FALSE, &info));
  EXPECT_EQ(info.dwItemData, 42u);

  // RemoveMenu keeps the submenu, DeleteMenu destroys it; DestroyMenu
  // takes the submenus with it.
  HMENU sizes = CreatePopupMenu();
  AppendMenuA(sizes, MF_STRING, 1, "Small");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sizes), "Sizes");
  EXPECT_TRUE(RemoveMenu(menu, GetMenuItemCount(menu) - 1, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(sizes));
  // The removed submenu is free again and can be attached a second time, now to be destroyed
  // through its parent.
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sizes), "Sizes");
  EXPECT_TRUE(DeleteMenu(menu, GetMenuItemCount(menu) - 1, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(sizes));
  HMENU other = CreatePopupMenu();
  HMENU inner = CreatePopupMenu();
  AppendMenuA(other, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "Inner");
  EXPECT_TRUE(DestroyMenu(other));
  EXPECT_FALSE(IsMenu(inner));
  // A destroyed handle is refused from here on: destroying, counting and appending each report
  // failure rather than touch another menu.
  EXPECT_FALSE(DestroyMenu(other));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  EXPECT_EQ(GetMenuItemCount(other), -1);
  EXPECT_FALSE(AppendMenuA(other, MF_STRING, 1, "x"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
}

TEST_F(MenusTest, APopupMenuIsChosenFromThroughItsSubmenuWithTheOwnerTold) {
  HWND owner = makeOwner();
  ContextMenu context;
  // Creating the window logs messages too. Clearing here leaves just those of the menu run.
  logging.log.clear();
  const BOOL result = track(context.menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, owner, [&](UiDriver& ui, HWND shown) {
    EXPECT_EQ(ui.menuItems(shown), (std::vector<std::string>{"&Clear all", "&Fit", "", "Border &width"}));
    EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageA(shown, MN_GETHMENU, 0, 0)), context.menu);
    EXPECT_EQ(GetWindow(shown, GW_OWNER), owner);
    // A grey command does nothing.
    RECT item{};
    RECT outer{};
    ASSERT_TRUE(GetMenuItemRect(owner, context.menu, 1, &item));
    GetWindowRect(shown, &outer);
    // The item's rectangle is in screen coordinates while the click is given relative to the menu
    // window, so the window's corner is subtracted. An item centred at x = 200 in a window
    // starting at 150 is clicked at 50.
    ui.clickAt(shown, POINT{(item.left + item.right) / 2 - outer.left, (item.top + item.bottom) / 2 - outer.top});
    EXPECT_TRUE(IsWindowVisible(shown));
    // The id belongs to the submenu, so choosing it opens that popup first. This is where the
    // second WM_INITMENUPOPUP below comes from.
    EXPECT_TRUE(ui.chooseMenuItem(shown, 1000001));
  });
  // The return value is wide enough for the whole id. The next test has the same item posted and
  // gets only its low word.
  EXPECT_EQ(result, 1000001);
  EXPECT_EQ(postedCommand(owner), 0u);  // returned, not posted
  // One loop and one WM_INITMENU cover the whole run, while each popup has its own pair of
  // messages. Both popups open before either one closes.
  EXPECT_EQ(logging.log.of(owner, menuMessages),
            (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP,
                               WM_UNINITMENUPOPUP, WM_EXITMENULOOP}))
      << describe(logging.log.of(owner, menuMessages));
  std::vector<std::pair<WPARAM, LPARAM>> popups;
  for (const auto& each : logging.log.all())
    if (each.message == WM_INITMENUPOPUP) popups.emplace_back(each.wParam, each.lParam);
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0].first, reinterpret_cast<WPARAM>(context.menu));
  EXPECT_EQ(popups[1].first, reinterpret_cast<WPARAM>(context.widths));
  // The low word is the submenu's position in its parent, 3, and the high word is 0 because it is
  // not the window's system menu.
  EXPECT_EQ(popups[1].second, MAKELPARAM(3, 0));
  for (const auto& each : logging.log.all())
    if (each.message == WM_EXITMENULOOP) {
      // TRUE marks a loop started by TrackPopupMenu. The menu bar test expects FALSE in the same
      // place.
      EXPECT_EQ(each.wParam, static_cast<WPARAM>(TRUE));
    }
  // "#32768" is the system's class name for popup menu windows, so finding none shows that both
  // popups are gone.
  EXPECT_EQ(FindWindowA("#32768", nullptr), nullptr);
  DestroyWindow(owner);
}

TEST_F(MenusTest, KeysMoveOpenAndChooseAndTheCommandIsPostedWithItsLowWord) {
  HWND owner = makeOwner();
  ContextMenu context;
  // Down to the submenu (the separator is skipped, the grey item is not),
  // Right opens it on its first item, Enter takes it.
  BOOL result = track(context.menu, TPM_RIGHTBUTTON, owner, [&](UiDriver& ui, HWND shown) {
    ui.pressKey(shown, VK_DOWN);
    EXPECT_EQ(ui.selection(shown), 0);
    // The second Down stops on the grey item at 1, and the third jumps over the separator at 2 to
    // reach 3.
    ui.pressKey(shown, VK_DOWN);
    ui.pressKey(shown, VK_DOWN);
    EXPECT_EQ(ui.selection(shown), 3);
    ui.pressKey(shown, VK_RIGHT);
    HWND sub = ui.waitForMenu();
    ASSERT_NE(sub, shown);
    EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageA(sub, MN_GETHMENU, 0, 0)), context.widths);
    ui.pressKey(sub, VK_RETURN);
    // Keeps the script running until the menu has closed, so that a menu left open shows up here.
    ui.waitUntilGone(shown);
  });
  EXPECT_TRUE(result);
  // 1000001 - 15 * 65536 = 16961. The high word stays 0, which marks a command from a menu.
  EXPECT_EQ(postedCommand(owner), MAKEWPARAM(1000001 & 0xFFFF, 0));
  EXPECT_EQ(LOWORD(MAKEWPARAM(1000001 & 0xFFFF, 0)), 16961);

  // A mnemonic takes its item at once.
  result = track(context.menu, TPM_RETURNCMD, owner, [&](UiDriver& ui, HWND shown) { ui.pressKey(shown, 'C'); });
  EXPECT_EQ(result, 20001);
  // Escape closes a submenu, then the menu: nothing is chosen.
  result = track(context.menu, TPM_RETURNCMD, owner, [&](UiDriver& ui, HWND shown) {
    ui.pressKey(shown, 'W');
    HWND sub = ui.waitForMenu();
    EXPECT_NE(sub, shown);
    EXPECT_TRUE(ui.closeMenus(sub));
  });
  EXPECT_EQ(result, 0);
  // A click outside ends it too.
  result = track(context.menu, TPM_RETURNCMD, owner, [&](UiDriver& ui, HWND) { ui.click(owner); });
  EXPECT_EQ(result, 0);
  // None of the three runs with TPM_RETURNCMD may leave a command behind. The one from the first
  // run was already removed by the earlier call.
  EXPECT_EQ(postedCommand(owner), 0u);

  // One menu per thread; the handles are checked.
  EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(0x1234), 0, 0, 0, 0, owner, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  EXPECT_FALSE(TrackPopupMenu(context.menu, 0, 0, 0, 0, reinterpret_cast<HWND>(0x7777), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  // No menu is being tracked on this thread now, so there is nothing to end.
  EXPECT_FALSE(EndMenu());
  DestroyWindow(owner);
}

TEST_F(MenusTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner) {
  HWND owner = makeOwner();
  HMENU menu = CreatePopupMenu();
  // For an owner-drawn item the last argument is a value for the owner, not a text. 0x55 is never
  // read as a pointer.
  AppendMenuA(menu, MF_OWNERDRAW, 7, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(0x55)));
  logging.log.clear();
  const BOOL result = track(menu, TPM_RETURNCMD, owner, [&](UiDriver& ui, HWND shown) {
    // The menu paints when its thread has no input waiting: keys pressed
    // at once could close it first.
    ASSERT_TRUE(ui.waitUntil([&] { return logging.log.contains(owner, WM_DRAWITEM); }));
    ui.pressKey(shown, VK_DOWN);
    ui.pressKey(shown, VK_ESCAPE);
  });
  EXPECT_EQ(result, 0);
  bool measured = false;
  bool drawn = false;
  for (const auto& each : logging.log.all()) {
    if (each.message == WM_MEASUREITEM) measured = true;
    if (each.message == WM_DRAWITEM) drawn = true;
  }
  EXPECT_TRUE(measured);
  EXPECT_TRUE(drawn);
  // This menu was only shown for the owner and never set as its bar, so destroying the window
  // would not take it along.
  DestroyMenu(menu);
  DestroyWindow(owner);
}

TEST_F(MenusTest, AMenuBarTakesItsRowAndItsCommandsComeAsWmCommand) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 57600, "&New\tCtrl+N");
  AppendMenuA(file, MF_STRING | MF_GRAYED, 57601, "&Open...");
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(file, MF_STRING, 57665, "E&xit");
  HMENU help = CreatePopupMenu();
  AppendMenuA(help, MF_STRING, 57664, "&About");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");

  HWND window = nullptr;
  HWND plain = nullptr;
  // The windows live on a thread with its own message loop, which leaves the test thread free to
  // act as the person. Both handles are read as soon as the constructor returns, so the setup has
  // to have run by then.
  WindowThread thread([&] {
    plain = makeOwner();
    window = makeOwner(bar);  // the active window, with the focus
  });
  RECT withBar{};
  RECT without{};
  GetClientRect(window, &withBar);
  GetClientRect(plain, &without);
  // Both windows have the same outer size and style, so the difference in client height is the
  // bar's single row.
  EXPECT_EQ(without.bottom - withBar.bottom, GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(GetMenu(window), bar);
  RECT item{};
  ASSERT_TRUE(GetMenuItemRect(window, bar, 1, &item));
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_GT(item.left, outer.left);
  EXPECT_EQ(item.bottom - item.top, GetSystemMetrics(SM_CYMENU));

  UiDriver ui;
  logging.log.clear();
  ASSERT_TRUE(ui.chooseMenuBarItem(window, 57664));
  // The command is posted and arrives only after the menu loop has ended. Reading the log without
  // waiting could miss it.
  ASSERT_TRUE(ui.waitUntil([&] { return logging.log.contains(window, WM_COMMAND); }));
  EXPECT_EQ(logging.log.of(window, menuMessages),
            (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP, WM_EXITMENULOOP,
                               WM_COMMAND}))
      << describe(logging.log.of(window, menuMessages));
  for (const auto& each : logging.log.all()) {
    if (each.hwnd != window) continue;
    if (each.message == WM_INITMENU) {
      EXPECT_EQ(each.wParam, reinterpret_cast<WPARAM>(bar));
    }
    if (each.message == WM_INITMENUPOPUP) {
      // "&Help" is at position 1 of the bar, and the high word is again 0.
      EXPECT_EQ(each.lParam, MAKELPARAM(1, 0));
    }
    if (each.message == WM_EXITMENULOOP) {
      EXPECT_EQ(each.wParam, static_cast<WPARAM>(FALSE));
    }
    if (each.message == WM_COMMAND) {
      // 57664 fits in 16 bits, so here the whole wParam equals the id.
      EXPECT_EQ(each.wParam, 57664u);
    }
  }

  // Alt and the mnemonic open the menu on its first item; Enter takes it.
  logging.log.clear();
  ui.pressKey(window, 'F', {VK_MENU});
  HWND shown = ui.waitForMenu();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageA(shown, MN_GETHMENU, 0, 0)), file);
  ui.pressKey(shown, VK_RETURN);
  ASSERT_TRUE(ui.waitUntil([&] { return logging.log.contains(window, WM_COMMAND); }));
  for (const auto& each : logging.log.all())
    if (each.hwnd == window && each.message == WM_COMMAND) {
      EXPECT_EQ(each.wParam, 57600u);
    }

  // Without the bar the client area grows back; the window's bar goes
  // with the window.
  platform::user::runOnWindowThread(window, [&] { SetMenu(window, nullptr); }, 10000);
  // withBar is reused and now holds the client area without a bar.
  GetClientRect(window, &withBar);
  EXPECT_EQ(withBar.bottom, without.bottom);
  // SetMenu(nullptr) only detached the bar and did not destroy it, so it can be put back. It must
  // be attached again for the window's destruction to take it along.
  platform::user::runOnWindowThread(window, [&] { SetMenu(window, bar); }, 10000);
  EXPECT_FALSE(SetMenu(window, reinterpret_cast<HMENU>(0x1234)));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  // A window can be destroyed only by the thread that created it, hence the detour through its own
  // thread.
  platform::user::runOnWindowThread(window, [&] { DestroyWindow(window); }, 10000);
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(file));
  thread.stop();
}

TEST_F(MenusTest, AGreySystemMenuItemTurnsItsSystemCommandAway) {
  HWND window = makeOwner();
  // FALSE gives the window a system menu of its own that may be changed. Asking again returns the
  // same handle, so changes made through it last.
  HMENU system = GetSystemMenu(window, FALSE);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(GetSystemMenu(window, FALSE), system);
  EXPECT_EQ(GetMenuItemCount(system), 7);
  EXPECT_EQ(GetMenuItemID(system, 6), static_cast<UINT>(SC_CLOSE));
  EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  EnableMenuItem(system, SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
  // The command is sent straight to the window without opening the menu. The grey state must hold
  // it back all the same.
  SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_FALSE(IsZoomed(window));
  SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(window));
  // TRUE throws the changed menu away and returns to the default one. The old handle dies with it,
  // and since Close is no longer grey, the SC_CLOSE below does destroy the window.
  EXPECT_EQ(GetSystemMenu(window, TRUE), nullptr);
  EXPECT_FALSE(IsMenu(system));
  SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(window));
}

bool lookUpMenu(HINSTANCE, LPCSTR name, MenuTemplate& description) {
  // A resource name may be a small number in place of a pointer. IS_INTRESOURCE has to be asked
  // before the name is read as a string, or a number such as 231 would be dereferenced.
  const bool byNumber = IS_INTRESOURCE(name) && reinterpret_cast<ULONG_PTR>(name) == 231;
  const bool byName = !IS_INTRESOURCE(name) && std::string(name) == "MainMenu";
  if (!byNumber && !byName) return false;
  // An item with children becomes a submenu, and its own id stays 0. The three children here are
  // the count of 3 that the test expects for "&File".
  MenuTemplateItem file{"&File", 0, 0, {{"&New", 57600, 0, {}}, {"", 0, MF_SEPARATOR, {}}, {"E&xit", 57665, 0, {}}}};
  MenuTemplateItem view{"&View", 0, 0, {{"&Toolbar", 59392, MF_CHECKED, {}}}};
  description.items = {file, view};
  return true;
}

TEST_F(MenusTest, MenusOfModulesComeFromTheLookupForClassesAndLoadMenu) {
  // No lookup is set yet, so even a name that lookUpMenu knows is not found.
  EXPECT_EQ(LoadMenuA(nullptr, "MainMenu"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  platform::user::setMenuTemplateLookup(lookUpMenu);
  HMENU byNumber = LoadMenuA(nullptr, MAKEINTRESOURCEA(231));
  ASSERT_NE(byNumber, nullptr);
  // "#231" is the text form of the number 231. lookUpMenu accepts only "MainMenu" as text, so
  // success here means that the name was turned into the number first.
  HMENU byText = LoadMenuA(nullptr, "#231");
  ASSERT_NE(byText, nullptr);
  EXPECT_EQ(GetMenuItemCount(byText), 2);
  EXPECT_EQ(menuString(byText, 0, MF_BYPOSITION), "&File");
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(byText, 0)), 3);
  EXPECT_EQ(GetMenuState(byText, 59392, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_EQ(GetMenuState(GetSubMenu(byText, 0), 1, MF_BYPOSITION), MF_SEPARATOR);
  DestroyMenu(byNumber);
  DestroyMenu(byText);

  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "WithMenu";
  // The class names its menu, so a top-level window created without one gets its bar from the
  // lookup.
  windowClass.lpszMenuName = "MainMenu";
  ASSERT_TRUE(RegisterClassA(&windowClass));
  HWND window = CreateWindowExA(0, "WithMenu", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr, nullptr,
                                nullptr);
  ASSERT_NE(window, nullptr);
  HMENU bar = GetMenu(window);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(menuString(bar, 1, MF_BYPOSITION), "&View");
  // A child's "menu" is its id.
  HWND child = CreateWindowExA(0, "WithMenu", "", WS_CHILD, 0, 0, 10, 10, window,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(12)), nullptr, nullptr);
  // The same parameter that takes a menu handle for a top-level window is the id for a child. The
  // class's menu is not used for it, and SetMenu is refused.
  EXPECT_EQ(GetMenu(child), reinterpret_cast<HMENU>(static_cast<INT_PTR>(12)));
  EXPECT_FALSE(SetMenu(child, nullptr));
  DestroyWindow(window);
  EXPECT_FALSE(IsMenu(bar));
  UnregisterClassA("WithMenu", nullptr);
  // The lookup is shared by the whole process. Left in place, it would also answer in tests that
  // expect no resource.
  platform::user::setMenuTemplateLookup(nullptr);

  // A template can also be turned into a menu directly, without any lookup.
  HMENU made = platform::user::createMenu(MenuTemplate{{{"&Edit", 0, 0, {{"&Undo", 1, MF_GRAYED, {}}}}}});
  EXPECT_EQ(GetMenuState(made, 1, MF_BYCOMMAND), MF_GRAYED);
  DestroyMenu(made);
  EXPECT_EQ(CreateWindowExA(0, logging.name(), "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                            reinterpret_cast<HMENU>(0x4321), nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
}

TEST_F(MenusTest, AcceleratorsTurnKeysIntoCommandsUnlessTheMenuItemIsGrey) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 57603, "&Save\tCtrl+S");
  AppendMenuA(file, MF_STRING | MF_GRAYED, 57665, "E&xit\tF5");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  HWND window = makeOwner(bar);
  // The first two entries match virtual keys in WM_KEYDOWN, the first only with Ctrl held. The
  // last has no flags and matches the character 'q' in WM_CHAR.
  const ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'S', 57603}, {FVIRTKEY, VK_F5, 57665}, {0, 'q', 100}};
  HACCEL table = CreateAcceleratorTableA(entries, 3);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 3);
  ACCEL copy[3] = {};
  EXPECT_EQ(CopyAcceleratorTableA(table, copy, 3), 3);
  EXPECT_EQ(copy[1].key, VK_F5);

  // Ctrl is held only while the message is posted and is already up when it is fetched and
  // translated. The match at the first call therefore depends on the key state that went with the
  // message. The log is cleared last, so it shows only what the translation sent.
  auto take = [&](UINT message, WPARAM key, bool control) {
    POINT cursor{};
    if (control) platform::user::setAsyncKeyState(VK_CONTROL, true);
    platform::user::postInputMessage(window, message, key, 1, cursor);
    if (control) platform::user::setAsyncKeyState(VK_CONTROL, false);
    MSG taken{};
    EXPECT_TRUE(GetMessageA(&taken, window, message, message));
    logging.log.clear();
    return TranslateAcceleratorA(window, table, &taken);
  };
  EXPECT_EQ(take(WM_KEYDOWN, 'S', true), 1);
  ASSERT_TRUE(logging.log.contains(window, WM_COMMAND));
  // The high word 1 marks a command from an accelerator, where a menu gives 0: 65536 + 57603 =
  // 123139.
  EXPECT_EQ(logging.log.all().back().wParam, MAKEWPARAM(57603, 1));
  EXPECT_EQ(take(WM_KEYDOWN, 'S', false), 0);  // Ctrl is part of it
  EXPECT_EQ(take(WM_KEYDOWN, VK_F5, false), 1);  // grey in the menu: used up, not sent
  EXPECT_FALSE(logging.log.contains(window, WM_COMMAND));
  // The id 100 is in no menu, so there is no grey item to hold it back and the command is sent.
  EXPECT_EQ(take(WM_CHAR, 'q', false), 1);
  EXPECT_EQ(logging.log.all().back().wParam, MAKEWPARAM(100, 1));

  EXPECT_TRUE(DestroyAcceleratorTable(table));
  EXPECT_FALSE(DestroyAcceleratorTable(table));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ACCEL_HANDLE);
  MSG message{window, WM_KEYDOWN, 'S', 0, 0, {}};
  // The handle is checked before any key is compared, so the destroyed table fails with an error
  // rather than just no match.
  EXPECT_EQ(TranslateAcceleratorA(window, table, &message), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ACCEL_HANDLE);
  EXPECT_EQ(CreateAcceleratorTableA(entries, 0), nullptr);
  EXPECT_EQ(LoadAcceleratorsA(nullptr, "Main"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  // Destroys the bar and its "&File" submenu as well, since the bar was given to the window.
  DestroyWindow(window);
}

}  // namespace
