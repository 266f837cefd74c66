// What the shell shows of a file, a folder or a drive: display and type
// names, attributes, and the picture in the system's image lists.
#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "platform/shell/ShellItems.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// The desktop's picture, past the stock ones that the header names.
constexpr int kDesktopPicture = 34;
// Pictures have the indexes 0 to 34, the desktop's being the last, so an index is also the place
// in the image lists. A new picture past it needs this count raised with it.
constexpr int kPictureCount = kDesktopPicture + 1;
constexpr COLORREF kOutline = RGB(64, 64, 64);

// One shape filled with one colour, outlined.
class Fill {
 public:
  // Selects its brush and pen for as long as it lives and remembers what was there before. Fills
  // on one DC must end in the reverse order of their making, which nested scopes give.
  Fill(HDC dc, COLORREF colour) : dc_(dc), brush_(CreateSolidBrush(colour)), pen_(CreatePen(PS_SOLID, 1, kOutline)) {
    oldBrush_ = SelectObject(dc_, brush_);
    oldPen_ = SelectObject(dc_, pen_);
  }
  ~Fill() {
    // The old objects go back first: a brush or pen must not be deleted while a DC still has it
    // selected.
    SelectObject(dc_, oldBrush_);
    SelectObject(dc_, oldPen_);
    DeleteObject(brush_);
    DeleteObject(pen_);
  }
  // A copy would delete the same brush and pen a second time.
  Fill(const Fill&) = delete;
  Fill& operator=(const Fill&) = delete;

 private:
  // Borrowed; the caller releases it after the Fill has ended.
  HDC dc_;
  HBRUSH brush_;
  HPEN pen_;
  HGDIOBJ oldBrush_;
  HGDIOBJ oldPen_;
};

// A box of a drive, its light at the right.
void drawDrive(HDC dc, int x, int s, COLORREF light) {
  {
    // In a block of its own, so this brush is put back before the lamp's is selected.
    Fill body(dc, RGB(180, 180, 180));
    Rectangle(dc, x + 1, s * 3 / 8, x + s - 1, s * 3 / 4);
  }
  Fill lamp(dc, light);
  // Drawn over the body. For s = 32 and x = 0 the corners are (23, 16) and (27, 21), inside the
  // body's right half.
  Rectangle(dc, x + s - s / 4 - 1, s / 2, x + s - s / 8 - 1, s / 2 + s / 8 + 1);
}

// Our own plain pictures at the stock indexes; an index without a kind of
// its own is a page.
void drawPicture(HDC dc, int index, int x, int s) {
  // x is the left edge of a square of side s, and each shape is given in parts of s, so one
  // drawing serves every size and stays in its own cell of a strip. What the shapes leave free
  // keeps the DC's background. None of the colours may be the magenta that systemList cuts out.
  switch (index) {
    case SIID_FOLDER: {
      Fill folder(dc, RGB(240, 200, 80));
      // The tab reaches one row into the body, so the two outlines fall together: for s = 16 it
      // ends after row 4, where the body begins.
      Rectangle(dc, x + 1, s / 8, x + s / 2, s / 4 + 1);
      Rectangle(dc, x + 1, s / 4, x + s - 1, s - 2);
      return;
    }
    case SIID_FOLDEROPEN: {
      {
        // The back ends with its block before the front is selected, and the front then covers its
        // lower part.
        Fill back(dc, RGB(200, 160, 60));
        Rectangle(dc, x + 1, s / 8, x + s / 2, s / 4 + 1);
        Rectangle(dc, x + 1, s / 4, x + s - 3, s - 2);
      }
      Fill front(dc, RGB(250, 225, 130));
      // The lower edge is shifted to the left against the upper one, which makes the flap look
      // tilted open.
      const POINT flap[] = {{x + s / 4, s * 3 / 8}, {x + s - 1, s * 3 / 8}, {x + s - s / 4, s - 2}, {x + 1, s - 2}};
      Polygon(dc, flap, 4);
      return;
    }
    case SIID_DRIVEREMOVE: {
      drawDrive(dc, x, s, RGB(255, 170, 0));
      Fill slot(dc, RGB(40, 40, 40));
      Rectangle(dc, x + s / 8, s * 5 / 8 - 1, x + s / 2, s * 5 / 8 + 1);
      return;
    }
    case SIID_DRIVEFIXED:
      drawDrive(dc, x, s, RGB(0, 200, 0));
      return;
    case SIID_DRIVENET: {
      drawDrive(dc, x, s, RGB(0, 200, 0));
      Fill cable(dc, RGB(60, 100, 200));
      Rectangle(dc, x + s / 2 - 1, s * 3 / 4 - 1, x + s / 2 + 1, s - 1);
      Rectangle(dc, x + s / 4, s - 3, x + s - s / 4, s - 1);
      return;
    }
    case SIID_DRIVECD: {
      {
        Fill disc(dc, RGB(210, 210, 235));
        Ellipse(dc, x + 1, 1, x + s - 1, s - 1);
      }
      Fill hole(dc, RGB(255, 255, 255));
      Ellipse(dc, x + s / 2 - s / 8, s / 2 - s / 8, x + s / 2 + s / 8, s / 2 + s / 8);
      return;
    }
    case SIID_PRINTER: {
      {
        Fill paper(dc, RGB(255, 255, 255));
        Rectangle(dc, x + s / 4, 1, x + s - s / 4, s / 2);
      }
      Fill body(dc, RGB(150, 150, 160));
      Rectangle(dc, x + 1, s * 3 / 8, x + s - 1, s - 3);
      return;
    }
    case SIID_MYNETWORK: {
      Fill screens(dc, RGB(90, 140, 220));
      Rectangle(dc, x + 1, 1, x + s / 2, s / 2);
      Rectangle(dc, x + s / 2 - 1, s / 2 - 1, x + s - 1, s - 1);
      return;
    }
    case SIID_RECYCLER: {
      Fill bin(dc, RGB(120, 170, 120));
      Rectangle(dc, x + s / 8, s / 8, x + s - s / 8, s / 4);
      const POINT body[] = {
          {x + s / 8 + 1, s / 4}, {x + s - s / 8 - 1, s / 4}, {x + s - s / 4, s - 1}, {x + s / 4, s - 1}};
      Polygon(dc, body, 4);
      return;
    }
    case kDesktopPicture: {
      Fill screen(dc, RGB(60, 110, 200));
      Rectangle(dc, x + 1, 1, x + s - 1, s * 3 / 4);
      Rectangle(dc, x + s / 4, s * 3 / 4 - 1, x + s - s / 4, s - 1);
      return;
    }
    default: {
      Fill page(dc, RGB(255, 255, 255));
      // Five corners: the upper right one is cut off like a folded page.
      const POINT sheet[] = {
          {x + s / 6, 1}, {x + s - s / 3, 1}, {x + s - s / 6, s / 6 + 1}, {x + s - s / 6, s - 1}, {x + s / 6, s - 1}};
      Polygon(dc, sheet, 5);
      return;
    }
  }
}

// One small and one large list for the process, made on first use.
HIMAGELIST systemList(bool small) {
  // call_once makes other threads wait until both lists are complete. They live as long as the
  // process and are shared by all callers, who must not destroy them.
  static std::once_flag made;
  static HIMAGELIST lists[2] = {};
  std::call_once(made, [] {
    for (int which = 0; which < 2; ++which) {
      const int size = which == 0 ? 16 : 32;
      // The mask is needed for ImageList_AddMasked below, which turns the magenta into transparent
      // places.
      lists[which] = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, kPictureCount, 0);
      HDC screen = GetDC(nullptr);
      HDC dc = CreateCompatibleDC(screen);
      // Made from the screen's DC: a new memory DC holds a one-colour bitmap, and one compatible
      // with it would lose the colours. The small strip is 16 * 35 = 560 pixels wide.
      HBITMAP strip = CreateCompatibleBitmap(screen, size * kPictureCount, size);
      HGDIOBJ previous = SelectObject(dc, strip);
      RECT all{0, 0, size * kPictureCount, size};
      HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
      FillRect(dc, &all, magenta);
      DeleteObject(magenta);
      for (int i = 0; i < kPictureCount; ++i) drawPicture(dc, i, i * size, size);
      // The strip must be out of the DC before the image list can read it.
      SelectObject(dc, previous);
      // The list cuts the strip into pieces of its own image width, so the cell drawn for index i
      // becomes image i.
      ImageList_AddMasked(lists[which], strip, RGB(255, 0, 255));
      DeleteObject(strip);
      DeleteDC(dc);
      ReleaseDC(nullptr, screen);
    }
  });
  return lists[small ? 0 : 1];
}

// A picture of the system's lists as an icon for the caller, at its size
// when that differs from the lists'.
HICON iconOf(int picture, int size) {
  // Sizes up to 16 start from the small list, larger ones from the large.
  HIMAGELIST list = systemList(size <= 16);
  ICONINFO icon{};
  icon.fIcon = TRUE;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  icon.hbmColor = CreateCompatibleBitmap(screen, size, size);
  icon.hbmMask = CreateBitmap(size, size, 1, 1, nullptr);
  HGDIOBJ previous = SelectObject(dc, icon.hbmColor);
  int width = 0, height = 0;
  ImageList_GetIconSize(list, &width, &height);
  // The picture is copied only when the size is exactly the list's. For 24 the large list has 32,
  // so the shapes are drawn anew at 24 instead of being scaled.
  if (width == size) {
    ImageList_Draw(list, picture, dc, 0, 0, ILD_NORMAL);
  } else {
    drawPicture(dc, picture, 0, size);
  }
  // The colour bitmap must be out of the DC before the icon is made from it.
  SelectObject(dc, previous);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  HICON made = CreateIconIndirect(&icon);
  // CreateIconIndirect makes copies of both bitmaps, so these go here; the icon itself is the
  // caller's to destroy.
  DeleteObject(icon.hbmColor);
  DeleteObject(icon.hbmMask);
  return made;
}

// Goes by the last item first, and looks at the attributes only when no kind has decided. Callers
// can therefore pass 0 for items that have no path.
int pictureOf(const std::vector<platform::shell::Item>& given, DWORD attributes, bool open) {
  const auto items = platform::shell::withoutMyComputer(given);
  if (items.empty()) return kDesktopPicture;
  if (items.back().kind == 'P') return SIID_PRINTER;
  if (items.back().kind == 'H') return SIID_DRIVENET;
  if (std::strchr("WROS", items.back().kind)) return SIID_MYNETWORK;
  if (items.back().kind == 'V') {
    // Such an item carries its CSIDL as decimal text. Text that is no number gives 0, which no
    // case names, and so the desktop's picture.
    switch (std::atoi(items.back().name.c_str())) {
      case CSIDL_PRINTERS:
        return SIID_PRINTER;
      case CSIDL_NETWORK:
        return SIID_MYNETWORK;
      case CSIDL_BITBUCKET:
        return SIID_RECYCLER;
      default:
        return kDesktopPicture;
    }
  }
  // Only a drive that stands alone gets a drive's picture. The type is asked from the system, and
  // one without a case of its own counts as fixed.
  if (items.size() == 1 && items.front().kind == 'D') {
    switch (GetDriveTypeA(items.front().name.c_str())) {
      case DRIVE_REMOVABLE:
        return SIID_DRIVEREMOVE;
      case DRIVE_CDROM:
        return SIID_DRIVECD;
      case DRIVE_REMOTE:
        return SIID_DRIVENET;
      default:
        return SIID_DRIVEFIXED;
    }
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return open ? SIID_FOLDEROPEN : SIID_FOLDER;
  return SIID_DOCNOASSOC;
}

// The default value of a key of the classes ("" when there is none).
std::string classValue(const std::string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return {};
  char text[256] = {};
  // One byte is held back so the zeroed buffer always ends in a NUL. A value of more than 255
  // bytes makes the query fail and reads as "".
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  const bool read =
      RegQueryValueExA(opened, "", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
      type == REG_SZ;
  RegCloseKey(opened);
  // The size may or may not count a stored NUL, so the text ends at the first NUL or at the size,
  // whichever comes first.
  return read ? std::string(text, strnlen(text, size)) : std::string();
}

// The class's name that the extension's key names, else "<EXT> File".
std::string typeNameOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  // A dot counts only with something after it and no backslash behind it: in C:\a.b\readme the
  // last dot belongs to the folder, so the type is plain "File".
  if (dot == std::string::npos || dot + 1 == name.size() || name.find('\\', dot) != std::string::npos) return "File";
  const std::string extension = name.substr(dot);
  // Two steps: the value of the extension's key names a class, and the value of the class's key is
  // the text to show. If either is missing, a name such as x.abc becomes "ABC File".
  const std::string className = classValue(extension);
  const std::string friendly = className.empty() ? std::string() : classValue(className);
  if (!friendly.empty()) return friendly;
  return platform::toUpperAscii(extension.substr(1)) + " File";
}

}  // namespace

using platform::shell::Item;

const IID IID_IExtractIconA = {0x000214EB, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Turns the path or item list into items, settles the attributes, picks one picture from both, and
// then fills just the fields that the flags ask for. A return of 0 is failure.
DWORD_PTR SHGetFileInfoA(LPCSTR path, DWORD attributes, SHFILEINFOA* info, UINT size, UINT flags) {
  if (!path || (info && size < sizeof(SHFILEINFOA))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<Item> items;
  std::string windowsPath;
  bool virtualItem = false;  // no path: nothing to look up
  if (flags & SHGFI_PIDL) {
    // With SHGFI_PIDL the path argument is in truth an item list and must not be read as text.
    items = platform::shell::itemsOf(reinterpret_cast<LPCITEMIDLIST>(path));
    // A share's contents are not read here: nothing to look up either.
    virtualItem = !platform::shell::pathOfItems(items, windowsPath) || (!items.empty() && items.back().kind == 'H');
  } else {
    windowsPath = path;
    if (!platform::shell::itemsOfPath(windowsPath, items)) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return 0;
    }
  }
  // With SHGFI_USEFILEATTRIBUTES the caller's attributes are taken as given and the file need not
  // exist. Otherwise they are replaced by the real ones, unless there is no path to ask about.
  if (!(flags & SHGFI_USEFILEATTRIBUTES) && !virtualItem) {
    attributes = GetFileAttributesA(windowsPath.c_str());
    // A drive without its medium is still shown.
    if (attributes == INVALID_FILE_ATTRIBUTES && items.size() == 1 && items.front().kind == 'D' &&
        GetDriveTypeA(windowsPath.c_str()) != DRIVE_NO_ROOT_DIR)
      attributes = FILE_ATTRIBUTE_DIRECTORY;
    // Leaves before anything is written to info.
    if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  }
  const bool small = (flags & SHGFI_SMALLICON) != 0;
  const int picture = pictureOf(items, attributes, (flags & SHGFI_OPENICON) != 0);
  if (info) {
    if (flags & SHGFI_DISPLAYNAME) {
      const std::string name = items.empty() ? "Desktop" : platform::shell::displayNameOf(items.back(), false);
      // Cuts a name that is too long for the field and still ends it with a NUL.
      std::snprintf(info->szDisplayName, sizeof info->szDisplayName, "%s", name.c_str());
    }
    if (flags & SHGFI_TYPENAME) {
      // The order decides: a printer is named before the test for items without a path, which
      // would call it a system folder, and a drive before the test for a directory.
      std::string type = !items.empty() && items.back().kind == 'P'       ? "Printer"
                         : virtualItem                                    ? "System Folder"
                         : items.size() == 1 && items.front().kind == 'D' ? "Local Disk"
                         : (attributes & FILE_ATTRIBUTE_DIRECTORY)        ? "File Folder"
                                                                          : typeNameOf(windowsPath);
      std::snprintf(info->szTypeName, sizeof info->szTypeName, "%s", type.c_str());
    }
    if (flags & SHGFI_ATTRIBUTES) info->dwAttributes = platform::shell::attributesOf(items);
    if (flags & (SHGFI_SYSICONINDEX | SHGFI_ICON)) info->iIcon = picture;
    // A new icon for each call, which the caller must destroy.
    if (flags & SHGFI_ICON) info->hIcon = iconOf(picture, small ? 16 : 32);
  }
  // The result is then the shared list's handle instead of 1, for use with iIcon; it comes even
  // when info is null.
  if (flags & SHGFI_SYSICONINDEX) return reinterpret_cast<DWORD_PTR>(systemList(small));
  return 1;
}

namespace platform::shell {

namespace {

// The name that GetIconLocation hands out and Extract recognises. The pictures are drawn by
// drawPicture, not loaded from this file.
constexpr char kPictureLibrary[] = "C:\\WINDOWS\\system32\\shell32.dll";

// Works in two steps: GetIconLocation answers a file name and a picture index, and the caller
// gives both back to Extract, which makes the icons. Extract uses only these arguments, not the
// item.
class IconExtractor final : public ShellObject<IExtractIconA, IID_IExtractIconA> {
 public:
  explicit IconExtractor(std::vector<Item> item) : item_(std::move(item)) {}

  HRESULT GetIconLocation(UINT flags, LPSTR iconFile, UINT size, int* index, UINT* outFlags) override {
    if (!iconFile || !index || !outFlags) return E_INVALIDARG;
    // The size compared includes the NUL, so the copy below ends the text.
    if (size < sizeof kPictureLibrary) return E_OUTOFMEMORY;
    std::memcpy(iconFile, kPictureLibrary, sizeof kPictureLibrary);
    std::string path;
    // An item without a path gets 0, and its kind alone then chooses the picture.
    DWORD attributes = pathOfItems(item_, path) ? GetFileAttributesA(path.c_str()) : 0;
    if (attributes == INVALID_FILE_ATTRIBUTES) attributes = 0;  // gone since: a page
    *index = pictureOf(item_, attributes, (flags & GIL_OPENICON) != 0);
    *outFlags = GIL_PERCLASS;
    return S_OK;
  }

  HRESULT Extract(LPCSTR iconFile, UINT index, HICON* large, HICON* small, UINT sizes) override {
    // S_FALSE tells the caller to extract the icon from that file itself.
    if (!iconFile || ::strcasecmp(iconFile, kPictureLibrary) != 0) return S_FALSE;
    // The index is unsigned, so a negative number given by a caller becomes a huge one and is
    // refused as well.
    if (index >= static_cast<UINT>(kPictureCount)) return E_INVALIDARG;
    // The low word is the large icon's size and the high word the small one's; 0 means the usual
    // 32 or 16. With 48 and 0 the icons are 48 and 16 pixels wide.
    const int largeSize = LOWORD(sizes) ? LOWORD(sizes) : 32;
    const int smallSize = HIWORD(sizes) ? HIWORD(sizes) : 16;
    // Either pointer may be null when that icon is not wanted. The icons made are the caller's.
    if (large) *large = iconOf(static_cast<int>(index), largeSize);
    if (small) *small = iconOf(static_cast<int>(index), smallSize);
    return S_OK;
  }

 private:
  // Private, so code outside can neither put an extractor on the stack nor delete it by this type.
  ~IconExtractor() override = default;
  std::vector<Item> item_;
};

}  // namespace

IExtractIconA* makeIconExtractor(std::vector<Item> item) { return new IconExtractor(std::move(item)); }

}  // namespace platform::shell
