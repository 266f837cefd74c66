/*
 * Measures, builds and joins the shell's item ID lists, turns them into names, icons and absolute
 * lists, and shows an item's context menu cut down to one command. A list is a chain of items,
 * each beginning with a two-byte size that counts itself, and a zero size ends it; Next and
 * GetSize rest on that layout. New lists come from a shell allocator and are the caller's to free.
 * The folder and menu interfaces obtained here are released before their method returns.
 */
#include "ui/util/CShellPidl.h"

#include "ui/util/CRegistry.h"

#include <cstring>

namespace {

USHORT countOf(LPCITEMIDLIST list) {
  USHORT count = 0;
  std::memcpy(&count, list, sizeof count);  // items need not be aligned
  return count;
}

// Copies at most MAX_PATH - 1 characters and adds the zero, so out needs room for MAX_PATH. The
// source need not be terminated within the available bytes.
void copyName(const char* from, std::size_t available, char* out) {
  const std::size_t length = strnlen(from, std::min<std::size_t>(available, MAX_PATH - 1));
  std::memcpy(out, from, length);
  out[length] = '\0';
}

// The one command the folder tree offers: with the first command id 1,
// the Paste command of the shell's menus.
constexpr UINT kKeptCommand = 27;
constexpr UINT kFirstCommand = 1;
constexpr UINT kLastCommand = 0x7FFF;

void keepOnly(HMENU menu, UINT command) {
  // Runs from the last position down, because deleting an entry shifts those after it. Separators
  // and submenus do not carry the kept id, so they go as well.
  for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position)
    if (GetMenuItemID(menu, position) != command) DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
}

}  // namespace

// At the terminator the size is zero and the same position comes back, so a loop must test the
// size before it steps.
LPITEMIDLIST CShellPidl::Next(LPCITEMIDLIST list) {
  auto* bytes = reinterpret_cast<const BYTE*>(list);
  return reinterpret_cast<LPITEMIDLIST>(const_cast<BYTE*>(bytes + countOf(list)));
}

UINT CShellPidl::GetSize(LPCITEMIDLIST list) {
  if (!list) return 0;
  UINT size = 0;
  for (; countOf(list) != 0; list = Next(list)) size += countOf(list);
  // The 2 is the terminator: items of 20 and 30 bytes give 52, and an empty list gives 2, while a
  // null list gives 0.
  return size + 2;
}

LPITEMIDLIST CShellPidl::CreatePidl(UINT size) {
  LPMALLOC allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator)) || !allocator) return nullptr;
  void* block = allocator->Alloc(size);
  allocator->Release();
  // The zeroed block is already a valid empty list, and ConcatPidls relies on this for its
  // terminator.
  if (block) std::memset(block, 0, size);
  return static_cast<LPITEMIDLIST>(block);
}

LPITEMIDLIST CShellPidl::ConcatPidls(LPCITEMIDLIST first, LPCITEMIDLIST second) {
  // The first list goes in without its terminator, which would otherwise end the joined list
  // early. Lists of 22 and 32 bytes give 20 + 32 = 52.
  const UINT firstSize = first ? GetSize(first) - 2 : 0;
  const UINT secondSize = second ? GetSize(second) : 2;
  LPITEMIDLIST joined = CreatePidl(firstSize + secondSize);
  if (!joined) return nullptr;
  auto* bytes = reinterpret_cast<BYTE*>(joined);
  if (first) std::memcpy(bytes, first, firstSize);
  if (second) std::memcpy(bytes + firstSize, second, secondSize);  // else the zeroed terminator
  return joined;
}

LPITEMIDLIST CShellPidl::CopyITEMID(LPMALLOC allocator, LPITEMIDLIST list) {
  if (!allocator || !list) return nullptr;
  const UINT size = countOf(list) + 2u;
  void* copy = allocator->Alloc(size);
  if (copy) std::memcpy(copy, list, size);
  return static_cast<LPITEMIDLIST>(copy);
}

BOOL CShellPidl::GetName(LPSHELLFOLDER folder, LPITEMIDLIST list, DWORD flags, char* out) {
  if (!folder || !out) return FALSE;
  STRRET name{};
  if (FAILED(folder->GetDisplayNameOf(list, flags, &name))) return FALSE;
  switch (name.uType) {
    case STRRET_WSTR: {
      const int made = WideCharToMultiByte(CP_ACP, 0, name.pOleStr, -1, out, MAX_PATH, nullptr, nullptr);
      // The folder hands over ownership of this string, so it is freed whether or not the
      // conversion fitted into out.
      CoTaskMemFree(name.pOleStr);
      return made > 0;
    }
    case STRRET_OFFSET: {
      const UINT size = GetSize(list);
      // The offset counts from the start of the list, and one beyond its end is refused. This also
      // keeps the subtraction below from wrapping; a null list has size 0 and is refused here.
      if (name.uOffset >= size) return FALSE;
      copyName(reinterpret_cast<const char*>(list) + name.uOffset, size - name.uOffset, out);
      return TRUE;
    }
    case STRRET_CSTR:
      copyName(name.cStr, MAX_PATH, out);
      return TRUE;
    default:
      return FALSE;
  }
}

// Goes by way of text: the folder gives the item's parsing name, and the desktop folder parses it
// into a list that starts at the desktop. Null is the answer when any step fails.
LPITEMIDLIST CShellPidl::GetFullyQualPidl(LPSHELLFOLDER folder, LPITEMIDLIST list) {
  char name[MAX_PATH] = {};
  if (!GetName(folder, list, SHGDN_FORPARSING, name)) return nullptr;
  WCHAR wide[MAX_PATH] = {};
  if (!MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, name, -1, wide, MAX_PATH)) return nullptr;
  LPSHELLFOLDER desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return nullptr;
  LPITEMIDLIST absolute = nullptr;
  ULONG eaten = 0;
  if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, wide, &eaten, &absolute, nullptr))) absolute = nullptr;
  desktop->Release();
  return absolute;
}

int CShellPidl::GetItemIcon(LPITEMIDLIST list, UINT flags) {
  SHFILEINFOA info{};
  // The list stands where a path is expected; the shell reads it as a list only when flags
  // contains SHGFI_PIDL.
  if (!SHGetFileInfoA(reinterpret_cast<LPCSTR>(list), 0, &info, sizeof info, flags)) return -1;
  // With SHGFI_ICON the shell makes an icon that the caller owns. Only its index is returned, so
  // the icon is destroyed.
  if (info.hIcon) DestroyIcon(info.hIcon);
  return info.iIcon;
}

// A null folder means the desktop. TRUE is also the answer when the user dismisses the menu
// without choosing.
BOOL CShellPidl::DoTheMenuThing(HWND owner, LPSHELLFOLDER folder, LPITEMIDLIST item, LPPOINT point) {
  LPSHELLFOLDER desktop = nullptr;
  if (!folder) {
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return FALSE;
    folder = desktop;
  }
  LPCITEMIDLIST items[] = {item};
  IContextMenu* menu = nullptr;
  BOOL result = FALSE;
  if (SUCCEEDED(folder->GetUIObjectOf(owner, 1, items, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu))) &&
      menu) {
    HMENU popup = CreatePopupMenu();
    const UINT flags = CRegistry::GetOSVer() == CRegistry::OS_WIN2000 ? CMF_DEFAULTONLY : CMF_EXPLORE;
    if (popup && SUCCEEDED(menu->QueryContextMenu(popup, 0, kFirstCommand, kLastCommand, flags))) {
      keepOnly(popup, kKeptCommand);
      POINT at{};
      if (point) {
        at = *point;
      } else {
        GetCursorPos(&at);
      }
      // TPM_RETURNCMD makes the call return the chosen id, or 0 when nothing was chosen, instead
      // of sending a message to the owner.
      const auto chosen =
          static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
      result = TRUE;
      if (chosen) {
        CMINVOKECOMMANDINFO command{};
        command.cbSize = sizeof command;
        command.hwnd = owner;
        // The handler expects an offset from the first id it was given, so id 27 becomes 26.
        command.lpVerb = MAKEINTRESOURCEA(static_cast<WORD>(chosen - kFirstCommand));
        command.nShow = SW_SHOWNORMAL;
        result = SUCCEEDED(menu->InvokeCommand(&command));
      }
    }
    if (popup) DestroyMenu(popup);
    menu->Release();
  }
  // Only a desktop folder obtained here is released; a folder passed in stays the caller's.
  if (desktop) desktop->Release();
  return result;
}
