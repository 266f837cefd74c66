// Keyboard accelerator tables.
#include "platform/user/MessageQueue.h"
#include "platform/user/menus/Menu.h"

#include <atomic>
#include <cstring>
#include <map>

namespace platform::user {
namespace {

// A handle is a key into this map and not an address, so a stale or made-up one simply fails the
// lookup. The mutex guards both the map and the counter.
struct AcceleratorTable {
  std::mutex mutex;
  std::map<ULONG_PTR, std::vector<ACCEL>> tables;
  ULONG_PTR next = 0x00B00001;
};

AcceleratorTable& accelerators() {
  // Allocated once and never deleted, so calls made while the process shuts down still find it.
  static auto* table = new AcceleratorTable;
  return *table;
}

// Null until setAcceleratorLookup is called; LoadAcceleratorsA then reports the resource as not
// found.
std::atomic<AcceleratorLookup> acceleratorLookup{nullptr};

// Hands out a copy so that TranslateAcceleratorA can send WM_COMMAND without the mutex. A handler
// may then create or destroy tables, even this one, while the entries are still being used.
bool copyOf(HACCEL table, std::vector<ACCEL>& entries) {
  auto& all = accelerators();
  std::lock_guard guard(all.mutex);
  auto found = all.tables.find(reinterpret_cast<ULONG_PTR>(table));
  if (found == all.tables.end()) return false;
  entries = found->second;
  return true;
}

// The match is exact both ways: an entry with FCONTROL alone does not fire for Ctrl+Shift.
// GetKeyState is negative while a key is down.
bool modifiersMatch(BYTE flags, bool alt) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  return shift == ((flags & FSHIFT) != 0) && control == ((flags & FCONTROL) != 0) && alt == ((flags & FALT) != 0);
}

// Whether `command` is a grey item of the window's menu bar.
bool greyedInMenu(HWND window, WORD command) {
  HMENU bar = nullptr;
  // The bar belongs to the top-level window, while the accelerator's target may be a child.
  const HWND root = GetAncestor(window, GA_ROOT);
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(root);
    bar = found ? menuBarOfLocked(found) : nullptr;
  }
  if (!bar) return false;
  auto lock = lockMenus();
  MenuItem* item = findItemLocked(bar, command, MF_BYCOMMAND);
  // A command that is not in the bar at all counts as not grey, so it is still sent.
  return item && item->disabled();
}

}  // namespace

void setAcceleratorLookup(AcceleratorLookup lookup) { acceleratorLookup.store(lookup); }

}  // namespace platform::user

using namespace platform::user;

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
  if (!entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto& all = accelerators();
  std::lock_guard guard(all.mutex);
  const ULONG_PTR key = all.next++;
  all.tables[key] = std::vector<ACCEL>(entries, entries + count);
  return reinterpret_cast<HACCEL>(key);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  auto& all = accelerators();
  std::lock_guard guard(all.mutex);
  if (all.tables.erase(reinterpret_cast<ULONG_PTR>(table)) == 0) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return FALSE;
  }
  return TRUE;
}

int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count) {
  std::vector<ACCEL> copy;
  if (!copyOf(table, copy)) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return 0;
  }
  if (!entries) return static_cast<int>(copy.size());
  // A negative count makes this negative: the loop copies nothing and the result is raised to 0.
  const int copied = std::min<int>(count, static_cast<int>(copy.size()));
  for (int i = 0; i < copied; ++i) entries[i] = copy[static_cast<std::size_t>(i)];
  return std::max(copied, 0);
}

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
  AcceleratorLookup lookup = acceleratorLookup.load();
  std::vector<ACCEL> entries;
  // "#123" becomes ordinal 123. IS_INTRESOURCE comes first because an ordinal is no readable
  // pointer, and name[1] keeps a lone "#" from passing as a number.
  if (name && !IS_INTRESOURCE(name) && name[0] == '#' && name[1] &&
      std::strspn(name + 1, "0123456789") == std::strlen(name + 1))
    name = MAKEINTRESOURCEA(static_cast<WORD>(std::strtoul(name + 1, nullptr, 10)));
  if (!lookup || !lookup(instance, name, entries) || entries.empty()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}

int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG message) {
  std::vector<ACCEL> entries;
  if (!copyOf(table, entries)) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return 0;
  }
  if (!message) return 0;
  const UINT kind = message->message;
  const bool key = kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN;
  const bool character = kind == WM_CHAR || kind == WM_SYSCHAR;
  if (!key && !character) return 0;
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Bit 29 of lParam says that Alt was down when the key was pressed.
  const bool alt = (message->lParam & (1 << 29)) != 0 || GetKeyState(VK_MENU) < 0;
  for (const ACCEL& entry : entries) {
    bool hit = false;
    if (entry.fVirt & FVIRTKEY) {
      hit = key && entry.key == (message->wParam & 0xFFFF) && modifiersMatch(entry.fVirt, alt);
    } else if (character) {
      // A character entry; with FALT it wants the Alt form.
      hit = entry.key == (message->wParam & 0xFF) && ((entry.fVirt & FALT) != 0) == (kind == WM_SYSCHAR);
    }
    if (!hit) continue;
    // The 1 in the high word marks the command as coming from an accelerator. A grey command is
    // not sent, yet the key still counts as handled, so the caller does not translate it further.
    if (!greyedInMenu(window, entry.cmd)) send(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
    return 1;
  }
  return 0;
}
