// Image lists and the common controls' initialisation.
#include "platform/user/user.h"

#include <algorithm>
#include <vector>

// Stores equally sized pictures, each as its own bitmap cut from the strip the caller passes in,
// and draws them by index. The list owns these copies, so callers keep their source bitmaps, and a
// picture's handles must be released before it is overwritten or erased. cellOf does the cutting
// for adding and replacing alike, with device contexts cached per thread. Drawing chooses between
// a transparent colour, a mask and a plain copy. The initialisation calls set nothing up; the
// extended one only checks the structure size.
struct HIMAGELIST__ {
  int width = 0;
  int height = 0;
  UINT flags = 0;
  COLORREF background = CLR_NONE;
  struct Picture {
    HBITMAP color = nullptr;
    HBITMAP mask = nullptr;               // 1 where the background shows
    COLORREF transparent = CLR_NONE;      // or the colour that does
  };
  std::vector<Picture> pictures;
};

namespace {

// The screen and the two memory contexts a thread copies cells with, kept
// while the root stays: a list takes its pictures one at a time, and making
// and freeing the three contexts for each picture cost more than its copy.
struct CellContexts {
  // No contexts exist yet, so whatever this compares to, the first ready() creates them.
  unsigned generation = ~0u;
  HDC screen = nullptr;
  HDC from = nullptr;
  HDC to = nullptr;
  CellContexts() = default;
  // A copy would hold the same handles, and both destructors would free them.
  CellContexts(const CellContexts&) = delete;
  CellContexts& operator=(const CellContexts&) = delete;
  ~CellContexts() { release(); }
  void release() {
    if (from) DeleteDC(from);
    if (to) DeleteDC(to);
    if (screen) ReleaseDC(nullptr, screen);
    // Cleared so that a further release, by ready() or the destructor, does nothing.
    from = to = screen = nullptr;
  }
  bool ready() {
    if (generation != platform::rootGeneration()) {
      release();
      generation = platform::rootGeneration();
    }
    if (!screen) {
      screen = GetDC(nullptr);
      from = screen ? CreateCompatibleDC(screen) : nullptr;
      to = screen ? CreateCompatibleDC(screen) : nullptr;
    }
    // All three or none: a partial set is freed, and the next call starts afresh.
    if (screen && from && to) return true;
    release();
    return false;
  }
};

// Copies the cell that starts at index times width: cell 2 of a strip with 16-pixel cells is read
// from x 32. The caller owns the result, which is null if the contexts cannot be had.
HBITMAP cellOf(HBITMAP source, int index, int width, int height) {
  thread_local CellContexts contexts;
  if (!contexts.ready()) return nullptr;
  HBITMAP cell = CreateCompatibleBitmap(contexts.screen, width, height);
  HGDIOBJ oldFrom = SelectObject(contexts.from, source);
  HGDIOBJ oldTo = SelectObject(contexts.to, cell);
  BitBlt(contexts.to, 0, 0, width, height, contexts.from, index * width, 0, SRCCOPY);
  // The contexts outlive this call, and a bitmap can be selected into only one context at a time.
  // Left selected, the new cell could not be selected for drawing later.
  SelectObject(contexts.from, oldFrom);
  SelectObject(contexts.to, oldTo);
  return cell;
}

// A partial cell at the end is dropped: 70 pixels at width 16 give 4 cells. An image narrower than
// one cell still counts as 1. Callers take 0 as failure.
int cellsIn(HBITMAP image, int width) {
  BITMAP info{};
  if (!image || !GetObjectA(image, sizeof info, &info) || width <= 0) return 0;
  return std::max(1, static_cast<int>(info.bmWidth / width));
}

void release(HIMAGELIST__::Picture& picture) {
  if (picture.color) DeleteObject(picture.color);
  if (picture.mask) DeleteObject(picture.mask);
}

}  // namespace

void InitCommonControls() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* classes) {
  if (!classes || classes->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int) {
  if (width <= 0 || height <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* list = new HIMAGELIST__;
  list->width = width;
  list->height = height;
  list->flags = flags;
  // The initial count only reserves room; the list starts empty. A negative count is raised to 0
  // before the cast, which would otherwise make it enormous.
  list->pictures.reserve(static_cast<std::size_t>(std::max(initial, 0)));
  return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  if (!list) return FALSE;
  for (auto& picture : list->pictures) release(picture);
  delete list;
  return TRUE;
}

// Returns the index of the first new picture: a strip 48 wide added to a list of width 16 that
// holds 2 pictures returns 2 and leaves 5. The mask is used only if the list was created with
// ILC_MASK.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  if (!list) return -1;
  const int cells = cellsIn(image, list->width);
  if (!cells) return -1;
  const int first = static_cast<int>(list->pictures.size());
  for (int i = 0; i < cells; ++i) {
    HIMAGELIST__::Picture picture;
    picture.color = cellOf(image, i, list->width, list->height);
    if (mask && (list->flags & ILC_MASK)) picture.mask = cellOf(mask, i, list->width, list->height);
    list->pictures.push_back(picture);
  }
  return first;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF transparent) {
  const int first = ImageList_Add(list, image, nullptr);
  if (first < 0) return -1;
  // Add appends at the end, so everything from first onwards is new and older pictures keep their
  // own setting.
  for (std::size_t i = static_cast<std::size_t>(first); i < list->pictures.size(); ++i)
    list->pictures[i].transparent = transparent;
  return first;
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
  if (!list) return -1;
  HIMAGELIST__::Picture picture;
  ICONINFO info{};
  if (icon && GetIconInfo(icon, &info)) {
    picture.color = cellOf(info.hbmColor, 0, list->width, list->height);
    picture.mask = cellOf(info.hbmMask, 0, list->width, list->height);
    // GetIconInfo hands out bitmaps that the caller must delete; the list keeps only the cells cut
    // from them.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  // A negative index appends, while one past the end is refused.
  if (index < 0) {
    list->pictures.push_back(picture);
    return static_cast<int>(list->pictures.size()) - 1;
  }
  if (index >= static_cast<int>(list->pictures.size())) {
    // The cells made above have no owner yet, so they are freed before the refusal.
    release(picture);
    return -1;
  }
  release(list->pictures[static_cast<std::size_t>(index)]);
  list->pictures[static_cast<std::size_t>(index)] = picture;
  return index;
}

// Takes only the first cell of the image, however wide it is. The arguments are checked before the
// old picture is released, so a refused call leaves the list as it was.
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask) {
  if (!list || index < 0 || index >= static_cast<int>(list->pictures.size()) || !cellsIn(image, list->width)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HIMAGELIST__::Picture picture;
  picture.color = cellOf(image, 0, list->width, list->height);
  if (mask && (list->flags & ILC_MASK)) picture.mask = cellOf(mask, 0, list->width, list->height);
  auto& old = list->pictures[static_cast<std::size_t>(index)];
  release(old);
  old = picture;
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  if (!list) return FALSE;
  if (index == -1) {
    for (auto& picture : list->pictures) release(picture);
    list->pictures.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(list->pictures.size())) return FALSE;
  release(list->pictures[static_cast<std::size_t>(index)]);
  // Later pictures move down by one: after removing 1, the former picture 2 is drawn as 1.
  list->pictures.erase(list->pictures.begin() + index);
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) { return list ? static_cast<int>(list->pictures.size()) : 0; }

BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height) {
  if (!list) return FALSE;
  if (width) *width = list->width;
  if (height) *height = list->height;
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
  if (!list) return CLR_NONE;
  const COLORREF previous = list->background;
  list->background = color;
  return previous;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT) {
  if (!list || index < 0 || index >= static_cast<int>(list->pictures.size()) || !dc) return FALSE;
  const auto& picture = list->pictures[static_cast<std::size_t>(index)];
  // An empty slot counts as drawn, though nothing is painted.
  if (!picture.color) return TRUE;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(source, picture.color);
  BOOL drawn = FALSE;
  // A transparent colour takes precedence over a mask.
  if (picture.transparent != CLR_NONE) {
    drawn = TransparentBlt(dc, x, y, list->width, list->height, source, 0, 0, list->width, list->height,
                           picture.transparent);
  } else if (picture.mask) {
    // The mask keeps the background where it is 1; the picture fills the rest.
    HDC maskDc = CreateCompatibleDC(dc);
    HGDIOBJ previousMask = SelectObject(maskDc, picture.mask);
    // AND keeps the target where the mask is white and blackens it where the mask is black; XOR
    // then lays the picture over the result. The picture must therefore be black wherever the
    // background is to show, or the XOR would alter it.
    BitBlt(dc, x, y, list->width, list->height, maskDc, 0, 0, SRCAND);
    drawn = BitBlt(dc, x, y, list->width, list->height, source, 0, 0, SRCINVERT);
    SelectObject(maskDc, previousMask);
    DeleteDC(maskDc);
  } else {
    drawn = BitBlt(dc, x, y, list->width, list->height, source, 0, 0, SRCCOPY);
  }
  // Deselected before the context is deleted, since the bitmap stays in the list for the next
  // draw.
  SelectObject(source, previous);
  DeleteDC(source);
  return drawn;
}
