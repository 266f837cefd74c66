// Menu objects: making, changing and reading menus, window menus, the
// system menu, menus from modules.
#include "platform/user/menus/Menu.h"

#include "platform/user/MessageQueue.h"

#include <atomic>
#include <cstring>
#include <map>
#include <memory>

namespace platform::user {
namespace {

// The table owns the Menu objects, while items refer to their submenus by handle. Adding menus
// does not move a Menu, since each has its own allocation, but another thread may destroy it as
// soon as the mutex is released. Pointers to a Menu or a MenuItem must therefore not outlive the
// lock.
struct MenuTable {
  std::mutex mutex;
  std::map<ULONG_PTR, std::unique_ptr<Menu>> menus;
  // Only counts up, so the handle of a destroyed menu does not come to name a newer one.
  ULONG_PTR next = 0x00A00001;
};

MenuTable& menuTable() {
  // Never deleted, so menus can still be looked up while the process shuts down.
  static auto* table = new MenuTable;
  return *table;
}

std::atomic<MenuTemplateLookup> menuLookup{nullptr};

ULONG_PTR keyOf(HMENU menu) { return reinterpret_cast<ULONG_PTR>(menu); }

// Searches depth first and writes `owner` and `position` only on a hit. An item with a submenu
// answers to its submenu's handle, not to its id: one that opens menu 0x00A00002 is found by that
// number. Separators are passed over, so their usual id 0 does not hide a real command 0.
MenuItem* findByCommandLocked(Menu* menu, UINT id, Menu** owner, int* position, int depth) {
  // Submenus are plain handles and could form a loop, such as A holding B and B holding A. The
  // limit ends such a descent.
  if (depth > 32) return nullptr;
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    MenuItem& item = menu->items[i];
    if (item.submenu) {
      if (static_cast<UINT>(keyOf(item.submenu)) == id) {
        if (owner) *owner = menu;
        if (position) *position = static_cast<int>(i);
        return &item;
      }
      // A submenu destroyed on its own leaves its handle behind in the item; the lookup gives null
      // and the search goes on.
      if (Menu* sub = findMenuLocked(item.submenu))
        if (MenuItem* found = findByCommandLocked(sub, id, owner, position, depth + 1)) return found;
    } else if (item.id == id && !item.separator()) {
      if (owner) *owner = menu;
      if (position) *position = static_cast<int>(i);
      return &item;
    }
  }
  return nullptr;
}

// The item an AppendMenu-style call describes.
bool itemFromFlags(UINT flags, UINT_PTR idOrMenu, LPCSTR text, MenuItem& item) {
  item = MenuItem{};
  // With MF_POPUP the number is a menu handle. The lock covers only this check and is released
  // before insertItem takes it again, because the mutex is not recursive.
  if (flags & MF_POPUP) {
    HMENU submenu = reinterpret_cast<HMENU>(idOrMenu);
    auto lock = lockMenus();
    if (!findMenuLocked(submenu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return false;
    }
    item.submenu = submenu;
  } else {
    item.id = static_cast<UINT>(idOrMenu);
  }
  // The first kind that matches wins: separator, then owner-drawn, then bitmap, then string.
  if (flags & MF_SEPARATOR) {
    item.type = MFT_SEPARATOR;
  } else if (flags & MF_OWNERDRAW) {
    item.type = MFT_OWNERDRAW;
    // For an owner-drawn item the pointer is the program's own value. It is stored as a number and
    // not read as text.
    item.data = reinterpret_cast<ULONG_PTR>(text);
  } else if (flags & MF_BITMAP) {
    item.type = MFT_BITMAP;
    item.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(text));
  } else {
    item.type = MFT_STRING;
    item.text = text ? text : "";
  }
  // The MF_ and MFT_ constants share their values for these bits, so they can be copied straight
  // into the type.
  item.type |= flags & (MF_MENUBREAK | MF_MENUBARBREAK | MF_RIGHTJUSTIFY);
  item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
  return true;
}

// A position of -1 appends in either mode. By position, a number past the end is brought back to
// it: 10 in a menu of three items inserts at 3. By command, the new item goes before the one
// found, which may sit in a submenu, hence `owner` instead of `found`. An unknown command appends
// to the menu itself.
bool insertItem(HMENU menu, UINT position, bool byPosition, MenuItem item) {
  auto lock = lockMenus();
  Menu* found = findMenuLocked(menu);
  if (!found) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return false;
  }
  // A menu holding itself would send the command search back into the same items.
  if (item.submenu == menu) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (position == static_cast<UINT>(-1)) {
    found->items.push_back(std::move(item));
  } else if (byPosition) {
    const std::size_t at = std::min<std::size_t>(position, found->items.size());
    found->items.insert(found->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  } else {
    Menu* owner = nullptr;
    int at = 0;
    if (findItemLocked(menu, position, MF_BYCOMMAND, &owner, &at))
      owner->items.insert(owner->items.begin() + at, std::move(item));
    else
      found->items.push_back(std::move(item));
  }
  return true;
}

// Detaches the item and hands its submenu back undestroyed: RemoveMenu lets it live on, DeleteMenu
// destroys it after the lock is released. `ok` is separate because null is also the normal answer
// for an item without a submenu.
HMENU takeItem(HMENU menu, UINT position, UINT flags, bool& ok) {
  auto lock = lockMenus();
  ok = false;
  if (!findMenuLocked(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  Menu* owner = nullptr;
  int at = 0;
  MenuItem* item = findItemLocked(menu, position, flags, &owner, &at);
  if (!item) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return nullptr;
  }
  // Read before the erase, which invalidates `item`.
  HMENU submenu = item->submenu;
  owner->items.erase(owner->items.begin() + at);
  ok = true;
  return submenu;
}

// Builds each submenu completely before attaching it to its parent. It must run without the menu
// lock, since newMenu and AppendMenuA take it themselves.
HMENU buildMenu(const std::vector<MenuTemplateItem>& items, bool popup) {
  HMENU menu = newMenu(popup);
  if (!menu) return nullptr;
  for (const auto& each : items) {
    // MF_BITMAP and MF_OWNERDRAW are left out, so the template's text is always taken as text.
    // MF_HELP has the same value as MF_RIGHTJUSTIFY, which itemFromFlags keeps.
    const UINT flags = each.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_MENUBREAK |
                                     MF_MENUBARBREAK | MF_HELP | MF_DEFAULT);
    // Children make an item a popup even without MF_POPUP, and the flag alone gives an empty
    // submenu.
    if (!each.items.empty() || (each.flags & MF_POPUP)) {
      HMENU submenu = buildMenu(each.items, true);
      AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), each.text.c_str());
    } else {
      AppendMenuA(menu, flags, each.id, (flags & MF_SEPARATOR) ? nullptr : each.text.c_str());
    }
    // itemFromFlags does not carry the radio mark over, so it is added to the item just appended,
    // the last one. The handle has not been returned yet, so no one else is adding items.
    if (each.flags & MFT_RADIOCHECK) {
      auto lock = lockMenus();
      Menu* found = findMenuLocked(menu);
      if (found && !found->items.empty()) found->items.back().type |= MFT_RADIOCHECK;
    }
  }
  return menu;
}

// "#123" stands for the ordinal 123, as for every resource name.
LPCSTR resourceName(LPCSTR name) {
  // An ordinal is no readable pointer, so it must be ruled out before name[0] is read. A lone "#"
  // or a mixed text such as "#12a" stays a name.
  if (name && !IS_INTRESOURCE(name) && name[0] == '#' && name[1] &&
      std::strspn(name + 1, "0123456789") == std::strlen(name + 1))
    return MAKEINTRESOURCEA(static_cast<WORD>(std::strtoul(name + 1, nullptr, 10)));
  return name;
}

}  // namespace

std::mutex& menuMutex() { return menuTable().mutex; }

Menu* findMenuLocked(HMENU menu) {
  auto& menus = menuTable().menus;
  auto found = menus.find(keyOf(menu));
  return found == menus.end() ? nullptr : found->second.get();
}

// A position is looked up in this menu only, a command in its submenus too. MF_BYCOMMAND is 0, so
// leaving out MF_BYPOSITION means a command. The pointer goes stale when items are added to or
// removed from its menu.
MenuItem* findItemLocked(HMENU handle, UINT item, UINT flags, Menu** owner, int* position) {
  Menu* menu = findMenuLocked(handle);
  if (!menu) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= menu->items.size()) return nullptr;
    if (owner) *owner = menu;
    if (position) *position = static_cast<int>(item);
    return &menu->items[item];
  }
  return findByCommandLocked(menu, item, owner, position, 0);
}

HMENU newMenu(bool popup) {
  auto lock = lockMenus();
  auto& table = menuTable();
  const ULONG_PTR key = table.next++;
  auto menu = std::make_unique<Menu>();
  menu->popup = popup;
  table.menus[key] = std::move(menu);
  return reinterpret_cast<HMENU>(key);
}

// The children are noted and the menu erased under the lock, and the recursion starts after its
// release because each call locks again. Erasing first also makes loops and shared submenus end:
// the second visit finds nothing and returns.
void destroyMenuTree(HMENU handle) {
  std::vector<HMENU> submenus;
  HWND shownIn = nullptr;
  {
    auto lock = lockMenus();
    auto& menus = menuTable().menus;
    auto found = menus.find(keyOf(handle));
    if (found == menus.end()) return;
    for (const auto& item : found->second->items)
      if (item.submenu) submenus.push_back(item.submenu);
    shownIn = found->second->window;
    menus.erase(found);
  }
  (void)shownIn;  // a showing menu window notices that its menu is gone
  for (HMENU each : submenus) destroyMenuTree(each);
}

// Takes the menu lock while the caller holds the tree lock, which is the allowed order. A window
// whose menu has been destroyed counts as having no bar.
HMENU menuBarOfLocked(Window* window) {
  if (!window || window->isChild() || !window->menu) return nullptr;
  auto lock = lockMenus();
  return findMenuLocked(window->menu) ? window->menu : nullptr;
}

void destroyMenusOf(HMENU bar, HMENU systemMenu) {
  if (bar) destroyMenuTree(bar);
  if (systemMenu) destroyMenuTree(systemMenu);
}

bool systemCommandGreyed(HWND window, WPARAM command) {
  HMENU systemMenu = nullptr;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) return false;
    systemMenu = found->systemMenu;
  }
  // GetSystemMenu makes the menu on demand, so a window that was never asked for it greys nothing.
  if (!systemMenu) return false;
  auto lock = lockMenus();
  // The low four bits of a WM_SYSCOMMAND are used by the system and must be dropped before the
  // lookup: 0xF012 becomes 0xF010, which is SC_MOVE.
  MenuItem* item = findItemLocked(systemMenu, static_cast<UINT>(command & 0xFFF0), MF_BYCOMMAND);
  return item && item->disabled();
}

HMENU createMenu(const MenuTemplate& description, bool popup) { return buildMenu(description.items, popup); }

void setMenuTemplateLookup(MenuTemplateLookup lookup) { menuLookup.store(lookup); }

}  // namespace platform::user

using namespace platform::user;

HMENU CreateMenu() { return newMenu(false); }

HMENU CreatePopupMenu() { return newMenu(true); }

// destroyMenuTree ignores unknown handles silently, so the check and its error are here. The inner
// scope frees the lock before the destruction locks again.
BOOL DestroyMenu(HMENU menu) {
  {
    auto lock = lockMenus();
    if (!findMenuLocked(menu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
  }
  destroyMenuTree(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  auto lock = lockMenus();
  return findMenuLocked(menu) ? TRUE : FALSE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text) {
  MenuItem made;
  if (!itemFromFlags(flags, item, text, made)) return FALSE;
  // The -1 selects the append branch of insertItem.
  return insertItem(menu, static_cast<UINT>(-1), true, std::move(made)) ? TRUE : FALSE;
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
  MenuItem made;
  if (!itemFromFlags(flags, item, text, made)) return FALSE;
  return insertItem(menu, position, (flags & MF_BYPOSITION) != 0, std::move(made)) ? TRUE : FALSE;
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
  MenuItem made;
  // Has to come before the lock below, because itemFromFlags takes the same lock for a popup.
  if (!itemFromFlags(flags, item, text, made)) return FALSE;
  auto lock = lockMenus();
  if (!findMenuLocked(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  MenuItem* found = findItemLocked(menu, position, flags & MF_BYPOSITION);
  if (!found) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  // The replacement is a whole new item; only the laid-out rectangle is carried over, so the item
  // keeps its place until the next layout.
  made.rect = found->rect;
  *found = std::move(made);
  return TRUE;
}

// A submenu of the removed item stays a valid menu, and the program can attach it elsewhere or
// destroy it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  bool ok = false;
  takeItem(menu, position, flags, ok);
  return ok ? TRUE : FALSE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  bool ok = false;
  HMENU submenu = takeItem(menu, position, flags, ok);
  if (submenu) destroyMenuTree(submenu);
  return ok ? TRUE : FALSE;
}

// `check` carries both how to look the item up and its new state. The answer is the old state,
// MF_CHECKED or 0, and -1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  auto lock = lockMenus();
  MenuItem* found = findItemLocked(menu, item, check);
  if (!found) {
    // findItemLocked gives null for a bad menu and for a missing item alike; the second lookup
    // tells the two errors apart.
    SetLastError(findMenuLocked(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
    return static_cast<DWORD>(-1);
  }
  const DWORD previous = found->state & MF_CHECKED;
  found->state = (found->state & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  auto lock = lockMenus();
  if (!findMenuLocked(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  Menu* owner = nullptr;
  int from = 0;
  int to = 0;
  if (!findItemLocked(menu, first, flags, &owner, &from)) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  Menu* lastOwner = nullptr;
  // Both ends must lie in the same menu, since the loop below walks the positions of one item
  // list.
  if (!findItemLocked(menu, last, flags, &lastOwner, &to) || lastOwner != owner) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  // The ends may be given in either order.
  if (from > to) std::swap(from, to);
  bool checked = false;
  for (int i = from; i <= to; ++i) {
    MenuItem& each = owner->items[static_cast<std::size_t>(i)];
    // Separators and submenus inside the range keep their state and cannot be chosen.
    if (each.separator() || each.submenu) continue;
    // `check` is read the same way as the ends. With ids 10, 11 and 12 and a check of 11, the
    // middle item gets the mark and the other two lose theirs.
    const bool hit = (flags & MF_BYPOSITION) ? static_cast<UINT>(i) == check : each.id == check;
    if (hit) {
      each.state |= MF_CHECKED;
      each.type |= MFT_RADIOCHECK;
      checked = true;
    } else {
      each.state &= ~MF_CHECKED;
    }
  }
  // By now the whole range has been unchecked, so a failed call still changes the menu.
  if (!checked) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return checked ? TRUE : FALSE;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  auto lock = lockMenus();
  MenuItem* found = findItemLocked(menu, item, enable);
  if (!found) {
    SetLastError(findMenuLocked(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
    return -1;
  }
  // The answer is these old bits: 0 for an enabled item, otherwise MF_GRAYED, MF_DISABLED or both.
  // A missing item gives -1.
  const UINT previous = found->state & (MF_GRAYED | MF_DISABLED);
  // MF_ENABLED is 0, so enabling means that neither bit is passed.
  found->state = (found->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(previous);
}

BOOL HiliteMenuItem(HWND window, HMENU menu, UINT item, UINT hilite) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  auto lock = lockMenus();
  MenuItem* found = findItemLocked(menu, item, hilite);
  if (!found) {
    SetLastError(findMenuLocked(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  found->state = (found->state & ~MF_HILITE) | (hilite & MF_HILITE);
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  auto lock = lockMenus();
  Menu* found = findMenuLocked(menu);
  if (!found) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return -1;
  }
  return static_cast<int>(found->items.size());
}

// A submenu item answers -1, the same as a position out of range, while a separator answers 0.
UINT GetMenuItemID(HMENU menu, int position) {
  auto lock = lockMenus();
  Menu* found = findMenuLocked(menu);
  if (!found || position < 0 || static_cast<std::size_t>(position) >= found->items.size())
    return static_cast<UINT>(-1);
  const MenuItem& item = found->items[static_cast<std::size_t>(position)];
  if (item.submenu) return static_cast<UINT>(-1);
  return item.separator() ? 0 : item.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  auto lock = lockMenus();
  MenuItem* found = findItemLocked(menu, item, flags);
  if (!found) {
    SetLastError(findMenuLocked(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
    return static_cast<UINT>(-1);
  }
  const UINT bits = (found->type & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_MENUBREAK | MF_MENUBARBREAK)) |
                    found->state;
  if (found->submenu) {
    Menu* sub = findMenuLocked(found->submenu);
    const UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
    // For a submenu the low byte holds the flags and the next byte the number of its items: a grey
    // one with three items gives 0x0311, from 3 << 8, MF_POPUP 0x10 and MF_GRAYED 0x01. Masking
    // the flags keeps MF_DEFAULT, 0x1000, out of the count.
    return ((count & 0xFF) << 8) | ((bits | MF_POPUP) & 0xFF);
  }
  return bits;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int max, UINT flags) {
  auto lock = lockMenus();
  MenuItem* found = findItemLocked(menu, item, flags);
  if (!found) {
    SetLastError(findMenuLocked(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
    if (text && max > 0) text[0] = '\0';
    return 0;
  }
  // Only string items have a text to report; the other kinds read as empty.
  const std::string value = (found->type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)) ? std::string() : found->text;
  // Without a buffer the call answers the length, not counting the terminating null.
  if (!text) return static_cast<int>(value.size());
  if (max <= 0) return 0;
  return copyText(value, text, static_cast<std::size_t>(max));
}

HMENU GetSubMenu(HMENU menu, int position) {
  auto lock = lockMenus();
  Menu* found = findMenuLocked(menu);
  if (!found || position < 0 || static_cast<std::size_t>(position) >= found->items.size()) return nullptr;
  return found->items[static_cast<std::size_t>(position)].submenu;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  auto lock = lockMenus();
  Menu* found = findMenuLocked(menu);
  if (!found) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // Clearing every item first keeps at most one default. It also means that -1 only clears, and
  // that an item not found leaves the menu without a default.
  for (auto& each : found->items) each.state &= ~MF_DEFAULT;
  if (item == static_cast<UINT>(-1)) return TRUE;
  MenuItem* chosen = nullptr;
  if (byPosition) {
    if (item < found->items.size()) chosen = &found->items[item];
  } else {
    // Looks at this menu's own items only, not into submenus as findItemLocked would.
    for (auto& each : found->items)
      if (!each.submenu && !each.separator() && each.id == item) chosen = &each;
  }
  if (!chosen) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  chosen->state |= MF_DEFAULT;
  return TRUE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT) {
  auto lock = lockMenus();
  Menu* found = findMenuLocked(menu);
  if (!found) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return static_cast<UINT>(-1);
  }
  for (std::size_t i = 0; i < found->items.size(); ++i) {
    const MenuItem& each = found->items[i];
    if (!(each.state & MF_DEFAULT)) continue;
    if (byPosition) return static_cast<UINT>(i);
    // A submenu has no command id to give, so a default on one can be read only by position.
    return each.submenu ? static_cast<UINT>(-1) : each.id;
  }
  return static_cast<UINT>(-1);
}

namespace {

// The item a MENUITEMINFOA call names, under the menu lock; null with the
// last error set for a record too small (the older size without hbmpItem
// is taken), a menu or an item that is not there.
MenuItem* infoItemLocked(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info) {
  if (!info || info->cbSize < sizeof(MENUITEMINFOA) - sizeof(HBITMAP)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  MenuItem* found = findItemLocked(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!found) SetLastError(findMenuLocked(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
  return found;
}

}  // namespace

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
  auto lock = lockMenus();
  MenuItem* found = infoItemLocked(menu, item, byPosition, info);
  if (!found) return FALSE;
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = found->type;
  if (info->fMask & MIIM_STATE) info->fState = found->state;
  // A submenu item reports its submenu's handle as its id, the same number by which a command
  // search finds it.
  if (info->fMask & MIIM_ID) info->wID = found->submenu ? static_cast<UINT>(keyOf(found->submenu)) : found->id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = found->submenu;
  if (info->fMask & MIIM_CHECKMARKS) info->hbmpChecked = info->hbmpUnchecked = nullptr;
  if (info->fMask & MIIM_DATA) info->dwItemData = found->data;
  if (info->fMask & MIIM_BITMAP) info->hbmpItem = nullptr;
  if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
    if (found->type & MFT_BITMAP) {
      // Only the older MIIM_TYPE passes the bitmap handle in the text pointer; MIIM_STRING alone
      // leaves the field untouched.
      if (info->fMask & MIIM_TYPE) info->dwTypeData = reinterpret_cast<LPSTR>(found->bitmap);
    } else if (!(found->type & (MFT_SEPARATOR | MFT_OWNERDRAW))) {
      // Without a buffer, or with a size of 0, `cch` receives the length. A caller can ask for it
      // first and then come back with a buffer one larger.
      if (info->dwTypeData && info->cch > 0)
        info->cch = static_cast<UINT>(copyText(found->text, info->dwTypeData, info->cch));
      else
        info->cch = static_cast<UINT>(found->text.size());
    } else {
      info->cch = 0;
    }
  }
  return TRUE;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  auto lock = lockMenus();
  MenuItem* found = infoItemLocked(menu, item, byPosition, info);
  if (!found) return FALSE;
  // Checked before the first field is written, so a refused call leaves the item unchanged.
  if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && !findMenuLocked(info->hSubMenu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // MIIM_FTYPE changes the type alone, while MIIM_TYPE also reads dwTypeData, as a text or as a
  // bitmap handle depending on the new type.
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) {
    found->type = info->fType;
    if ((info->fMask & MIIM_TYPE) && !(info->fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)))
      found->text = info->dwTypeData ? info->dwTypeData : "";
    if ((info->fMask & MIIM_TYPE) && (info->fType & MFT_BITMAP))
      found->bitmap = reinterpret_cast<HBITMAP>(info->dwTypeData);
  }
  if (info->fMask & MIIM_STRING) {
    found->text = info->dwTypeData ? info->dwTypeData : "";
    // Giving an item a string makes it a string item; with one of these bits left on,
    // GetMenuStringA would report it as empty.
    found->type &= ~(MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW);
  }
  if (info->fMask & MIIM_STATE) found->state = info->fState;
  if (info->fMask & MIIM_ID) found->id = info->wID;
  if (info->fMask & MIIM_SUBMENU) found->submenu = info->hSubMenu;
  if (info->fMask & MIIM_DATA) found->data = info->dwItemData;
  return TRUE;
}

BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  if (!info || info->cbSize < sizeof(MENUITEMINFOA) - sizeof(HBITMAP)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Fields not named in the mask keep the defaults of MenuItem: a string item, enabled, with id 0.
  MenuItem made;
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) made.type = info->fType;
  if ((info->fMask & (MIIM_TYPE | MIIM_STRING)) && !(made.type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)))
    made.text = info->dwTypeData ? info->dwTypeData : "";
  if ((info->fMask & MIIM_TYPE) && (made.type & MFT_BITMAP)) made.bitmap = reinterpret_cast<HBITMAP>(info->dwTypeData);
  if (info->fMask & MIIM_STATE) made.state = info->fState;
  if (info->fMask & MIIM_ID) made.id = info->wID;
  if (info->fMask & MIIM_DATA) made.data = info->dwItemData;
  if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu) {
    // Held only for this check. It ends with the block, before insertItem locks again.
    auto lock = lockMenus();
    if (!findMenuLocked(info->hSubMenu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    made.submenu = info->hSubMenu;
  }
  return insertItem(menu, item, byPosition != FALSE, std::move(made)) ? TRUE : FALSE;
}

DWORD GetMenuContextHelpId(HMENU menu) {
  auto lock = lockMenus();
  Menu* found = findMenuLocked(menu);
  return found ? found->helpId : 0;
}

BOOL SetMenuContextHelpId(HMENU menu, DWORD id) {
  auto lock = lockMenus();
  Menu* found = findMenuLocked(menu);
  if (!found) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  found->helpId = id;
  return TRUE;
}

BOOL SetMenu(HWND window, HMENU menu) {
  // A null menu is valid and takes the bar away. The menu lock is released before the tree lock is
  // taken, since the order is tree first.
  if (menu) {
    auto lock = lockMenus();
    if (!findMenuLocked(menu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
  }
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found || found->isChild()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // The window's former menu is not destroyed; it remains the program's to reuse or free.
    found->menu = menu;
  }
  // The frame changes: the client area moves below the bar or back.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  noteWindowChange();
  return TRUE;
}

HMENU GetMenu(HWND window) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // For a child window the menu slot of the API stands for its control id.
  if (found->isChild()) return reinterpret_cast<HMENU>(found->id);
  return found->menu;
}

BOOL DrawMenuBar(HWND window) {
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // No bar means there is nothing to draw, which counts as success.
    if (!menuBarOfLocked(found)) return TRUE;
    found->frameDirty = true;
  }
  RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  return TRUE;
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
  HMENU existing = nullptr;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    existing = found->systemMenu;
    // Taken off the window under the tree lock, so no other thread can fetch the handle while it
    // is being destroyed below. The next call without `revert` then builds a fresh standard menu.
    if (revert) found->systemMenu = nullptr;
  }
  if (revert) {
    if (existing) destroyMenuTree(existing);
    return nullptr;
  }
  {
    auto lock = lockMenus();
    // The program may have destroyed the menu through its handle; a stale one falls through and a
    // new menu is made.
    if (existing && findMenuLocked(existing)) return existing;
  }
  // Built with no lock held, because each of these calls takes the menu lock itself.
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
  AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
  AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING | MF_DEFAULT, SC_CLOSE, "&Close\tAlt+F4");
  {
    auto lock = lockMenus();
    if (Menu* made = findMenuLocked(menu)) made->system = true;
  }
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    // The window was unlocked while the menu was built and may be gone by now. Nothing would own
    // the new menu then, so it is destroyed again.
    if (!found) {
      lock.unlock();
      destroyMenuTree(menu);
      return nullptr;
    }
    found->systemMenu = menu;
  }
  return menu;
}

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
  MenuTemplateLookup lookup = menuLookup.load();
  MenuTemplate description;
  // `name` may be an ordinal, a "#123" text or a plain name; resourceName turns the second into
  // the first.
  if (!lookup || !lookup(instance, resourceName(name), description)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // The top level is made as a bar, and buildMenu makes every level below it a popup.
  return buildMenu(description.items, false);
}
