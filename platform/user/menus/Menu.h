// Menu objects, menu windows and the menu loop. Private to the user module.
//
// Menus are objects of the process in one table guarded by menuMutex(),
// held only for short reads and updates (never while a message is sent).
// Lock order: treeMutex, then menuMutex.
#pragma once

#include "platform/user/Window.h"

#include <mutex>
#include <string>
#include <vector>

namespace platform::user {

struct MenuItem {
  UINT type = MFT_STRING;  // MFT_SEPARATOR, MFT_BITMAP, MFT_OWNERDRAW, MFT_RADIOCHECK, breaks, MFT_RIGHTJUSTIFY
  UINT state = 0;          // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HILITE, MF_DEFAULT
  UINT id = 0;
  HMENU submenu = nullptr;
  std::string text;
  ULONG_PTR data = 0;
  HBITMAP bitmap = nullptr;
  RECT rect{};  // laid out: client coordinates of the menu window, or window coordinates of the bar's window

  bool separator() const { return (type & MFT_SEPARATOR) != 0; }
  bool disabled() const { return (state & (MF_GRAYED | MF_DISABLED)) != 0; }
};

struct Menu {
  bool popup = false;
  bool system = false;  // a window's system menu: its commands are WM_SYSCOMMAND
  std::vector<MenuItem> items;
  DWORD helpId = 0;
  HWND window = nullptr;  // the menu window while it shows
};

std::mutex& menuMutex();
using MenuLock = std::unique_lock<std::mutex>;
inline MenuLock lockMenus() { return MenuLock(menuMutex()); }

// Under the menu lock: the menu of a handle, or null.
Menu* findMenuLocked(HMENU menu);
// Under the menu lock: the item that `item` names (MF_BYPOSITION in
// `flags`, else a command id searched depth first), with its menu.
MenuItem* findItemLocked(HMENU menu, UINT item, UINT flags, Menu** owner = nullptr, int* position = nullptr);
HMENU newMenu(bool popup);
// Destroys a menu and its submenus (no lock held).
void destroyMenuTree(HMENU menu);

// The bar of a top-level window (null when it has none). Under the tree
// lock.
HMENU menuBarOfLocked(Window* window);
// Lays the bar out for a window of this width (window coordinates, the
// bar's top at `top`) and paints it; `dc` is the window's context.
void paintMenuBar(HDC dc, HMENU bar, RECT area);
// The bar's rectangle in window coordinates, from the window's frame.
RECT menuBarRect(Window* window);
// The position of the bar item at the screen point, or -1.
int barItemAt(HWND window, POINT screen);
// The window's menus go with it (its bar and system menu). Called as the
// window is destroyed, without locks.
void destroyMenusOf(HMENU bar, HMENU systemMenu);

// Opens the bar's submenu at `position` (or, with -1, the one whose
// mnemonic is `key`; the first with key 0) and runs the menu loop.
void trackMenuBar(HWND window, int position, WPARAM key);
// The procedure of class "#32768".
LRESULT menuWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// True when the system menu of the window greys this WM_SYSCOMMAND.
bool systemCommandGreyed(HWND window, WPARAM command);

}  // namespace platform::user
