// What the shell shows of a file, a folder or a drive: display and type
// names, attributes, and the picture in the system's image lists.
#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "platform/shell/ShellItems.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// The pictures of the system's image lists, by index.
enum Picture { kDocument, kFolder, kOpenFolder, kDisk, kRemovable, kDisc, kNetworkDrive, kVirtual, kPictureCount };
constexpr COLORREF kPictureColours[kPictureCount] = {RGB(255, 255, 255), RGB(240, 200, 80),  RGB(250, 220, 120),
                                                     RGB(160, 160, 160), RGB(120, 160, 200), RGB(200, 200, 230),
                                                     RGB(100, 180, 120), RGB(90, 120, 200)};

// One small and one large list for the process, made on first use: plain
// shapes, enough for a tree or a list to show the kind of each item.
HIMAGELIST systemList(bool small) {
  static std::once_flag made;
  static HIMAGELIST lists[2] = {};
  std::call_once(made, [] {
    for (int which = 0; which < 2; ++which) {
      const int size = which == 0 ? 16 : 32;
      lists[which] = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, kPictureCount, 0);
      HDC screen = GetDC(nullptr);
      HDC dc = CreateCompatibleDC(screen);
      HBITMAP strip = CreateCompatibleBitmap(screen, size * kPictureCount, size);
      HGDIOBJ previous = SelectObject(dc, strip);
      RECT all{0, 0, size * kPictureCount, size};
      HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
      FillRect(dc, &all, magenta);
      DeleteObject(magenta);
      for (int i = 0; i < kPictureCount; ++i) {
        HBRUSH fill = CreateSolidBrush(kPictureColours[i]);
        HGDIOBJ oldBrush = SelectObject(dc, fill);
        const int x = i * size;
        Rectangle(dc, x + size / 8, x == 0 ? 1 : size / 4, x + size - size / 8, size - 1);
        SelectObject(dc, oldBrush);
        DeleteObject(fill);
      }
      SelectObject(dc, previous);
      ImageList_AddMasked(lists[which], strip, RGB(255, 0, 255));
      DeleteObject(strip);
      DeleteDC(dc);
      ReleaseDC(nullptr, screen);
    }
  });
  return lists[small ? 0 : 1];
}

Picture pictureOf(const std::vector<platform::shell::Item>& items, DWORD attributes, bool open) {
  if (items.empty() || items.back().kind == 'V') return kVirtual;
  if (items.size() == 1 && items.front().kind == 'D') {
    switch (GetDriveTypeA(items.front().name.c_str())) {
      case DRIVE_REMOVABLE:
        return kRemovable;
      case DRIVE_CDROM:
        return kDisc;
      case DRIVE_REMOTE:
        return kNetworkDrive;
      default:
        return kDisk;
    }
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return open ? kOpenFolder : kFolder;
  return kDocument;
}

// The default value of a key of the classes ("" when there is none).
std::string classValue(const std::string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return {};
  char text[256] = {};
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  const bool read =
      RegQueryValueExA(opened, "", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
      type == REG_SZ;
  RegCloseKey(opened);
  return read ? std::string(text, strnlen(text, size)) : std::string();
}

// The class's name that the extension's key names, else "<EXT> File".
std::string typeNameOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot + 1 == name.size() || name.find('\\', dot) != std::string::npos) return "File";
  const std::string extension = name.substr(dot);
  const std::string className = classValue(extension);
  const std::string friendly = className.empty() ? std::string() : classValue(className);
  if (!friendly.empty()) return friendly;
  return platform::toUpperAscii(extension.substr(1)) + " File";
}

}  // namespace

using platform::shell::Item;

DWORD_PTR SHGetFileInfoA(LPCSTR path, DWORD attributes, SHFILEINFOA* info, UINT size, UINT flags) {
  if (!path || (info && size < sizeof(SHFILEINFOA))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<Item> items;
  std::string windowsPath;
  if (flags & SHGFI_PIDL) {
    items = platform::shell::itemsOf(reinterpret_cast<LPCITEMIDLIST>(path));
    platform::shell::pathOfItems(items, windowsPath);
  } else {
    windowsPath = path;
    if (!platform::shell::itemsOfPath(windowsPath, items)) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return 0;
    }
  }
  const bool virtualItem = !items.empty() && items.back().kind == 'V';
  if (!(flags & SHGFI_USEFILEATTRIBUTES) && !virtualItem) {
    attributes = GetFileAttributesA(windowsPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  }
  const bool small = (flags & SHGFI_SMALLICON) != 0;
  const Picture picture = pictureOf(items, attributes, (flags & SHGFI_OPENICON) != 0);
  if (info) {
    if (flags & SHGFI_DISPLAYNAME) {
      const std::string name = items.empty() ? "Desktop" : platform::shell::displayNameOf(items.back(), false);
      std::snprintf(info->szDisplayName, sizeof info->szDisplayName, "%s", name.c_str());
    }
    if (flags & SHGFI_TYPENAME) {
      std::string type = virtualItem                                      ? "System Folder"
                         : items.size() == 1 && items.front().kind == 'D' ? "Local Disk"
                         : (attributes & FILE_ATTRIBUTE_DIRECTORY)        ? "File Folder"
                                                                          : typeNameOf(windowsPath);
      std::snprintf(info->szTypeName, sizeof info->szTypeName, "%s", type.c_str());
    }
    if (flags & SHGFI_ATTRIBUTES) info->dwAttributes = platform::shell::attributesOf(items);
    if (flags & (SHGFI_SYSICONINDEX | SHGFI_ICON)) info->iIcon = picture;
    if (flags & SHGFI_ICON) {
      int width = 0, height = 0;
      ImageList_GetIconSize(systemList(small), &width, &height);
      ICONINFO icon{};
      icon.fIcon = TRUE;
      HDC screen = GetDC(nullptr);
      HDC dc = CreateCompatibleDC(screen);
      icon.hbmColor = CreateCompatibleBitmap(screen, width, height);
      icon.hbmMask = CreateBitmap(width, height, 1, 1, nullptr);
      HGDIOBJ previous = SelectObject(dc, icon.hbmColor);
      ImageList_Draw(systemList(small), picture, dc, 0, 0, ILD_NORMAL);
      SelectObject(dc, previous);
      DeleteDC(dc);
      ReleaseDC(nullptr, screen);
      info->hIcon = CreateIconIndirect(&icon);
      DeleteObject(icon.hbmColor);
      DeleteObject(icon.hbmMask);
    }
  }
  if (flags & SHGFI_SYSICONINDEX) return reinterpret_cast<DWORD_PTR>(systemList(small));
  return 1;
}
