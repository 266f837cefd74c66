// Painting: the surface of each top-level window, the device contexts on
// it (client, window, paint), the frame of windows (borders, captions,
// edges, scroll bars), the default background and colours, and the
// rendering of a window into any context.
#include "platform/user/Painting.h"

#include "platform/gdi/gdi_internal.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/menus/Menu.h"
#include "platform/user/presenter/Presenter.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

namespace platform::user {
namespace {

// Keeps the handle rather than a Window pointer, so an entry may outlive its window: users such as
// paintingLocked look the handle up again and pass over one that is no longer found.
struct DcEntry {
  HWND window;
  bool paint;
};

// The contexts handed out on windows (guarded by the tree lock).
std::unordered_map<HDC, DcEntry>& contexts() {
  // Allocated once and never freed, so the map is not destroyed at exit while a context could
  // still be released.
  static auto* entries = new std::unordered_map<HDC, DcEntry>;
  return *entries;
}

RECT sizeOf(const RECT& rect) { return RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top}; }

RECT shifted(RECT rect, LONG dx, LONG dy) {
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
  return rect;
}

// The surface of a top-level window, made or remade at the window's size.
// A new surface has lost its pixels: the whole window is painted again.
HBITMAP surfaceLocked(Window* top, bool& remade) {
  remade = false;
  // A window of no width or height still gets a surface one pixel wide or high, since a bitmap
  // cannot have a zero side.
  const LONG width = std::max<LONG>(1, top->windowRect.right - top->windowRect.left);
  const LONG height = std::max<LONG>(1, top->windowRect.bottom - top->windowRect.top);
  if (top->surface) {
    BITMAP info{};
    // The surface is kept only while its bitmap has exactly the window's size. Moving a window
    // therefore keeps its pixels, while a change of one pixel in either side replaces the bitmap.
    if (GetObjectA(top->surface, sizeof info, &info) && info.bmWidth == width && info.bmHeight == height)
      return top->surface;
    DeleteObject(top->surface);
    top->surface = nullptr;
  }
  void* bits = nullptr;
  top->surface = platform::createTopDownBitmap(width, height, &bits);
  // Stays false when the bitmap could not be made, so the caller does not ask for a repaint that
  // would have nothing to draw on.
  remade = top->surface != nullptr;
  return top->surface;
}

// The part of a window (its client area, or the whole window) that shows,
// in that area's own coordinates: cut by its ancestors' client areas, its
// visible children (WS_CLIPCHILDREN), the siblings in front of it
// (WS_CLIPSIBLINGS) and its shape.
HRGN visibleRegionLocked(Window* window, bool whole) {
  // A hidden window yields an empty region, not a null one. The caller owns the result in either
  // case and must delete it, as makeContext does.
  if (!isVisibleLocked(window)) return CreateRectRgn(0, 0, 0, 0);
  const RECT own = whole ? window->windowRect : window->clientRect;
  // Work in the coordinates of the window's parent client area.
  HRGN region = CreateRectRgnIndirect(&own);
  if (!whole) {
    HRGN frame = CreateRectRgnIndirect(&window->windowRect);
    CombineRgn(region, region, frame, RGN_AND);
    DeleteObject(frame);
  }
  if (window->region) {
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(shape, window->region, nullptr, RGN_COPY);
    // The shape is held relative to the window's own corner, so a copy is moved to where the
    // window stands in its parent. Offsetting window->region itself would shift the stored shape
    // at each call.
    OffsetRgn(shape, window->windowRect.left, window->windowRect.top);
    CombineRgn(region, region, shape, RGN_AND);
    DeleteObject(shape);
  }
  if (window->style & WS_CLIPCHILDREN) {
    for (Window* child : window->children) {
      if (!(child->style & WS_VISIBLE)) continue;
      // A child's rectangle counts from this window's client corner, while the region counts from
      // the parent's. With a client area at 20,30, a child at 5,5 is cut out at 25,35.
      const RECT box = shifted(child->windowRect, window->clientRect.left, window->clientRect.top);
      HRGN cut = CreateRectRgnIndirect(&box);
      CombineRgn(region, region, cut, RGN_DIFF);
      DeleteObject(cut);
    }
  }
  // Up the tree: each level's client area and the siblings in front.
  LONG dx = 0;
  // dx and dy hold the offset from the client area of the window's parent to that of the level
  // being visited. Rectangles found higher up are shifted back by them, because the region stays
  // in the first parent's coordinates throughout.
  LONG dy = 0;
  for (Window* current = window; current->isChild(); current = current->parent) {
    if (current->style & WS_CLIPSIBLINGS) {
      for (Window* sibling : current->parent->children) {
        // Children are listed from front to back, so those before the current one cover it, and
        // the walk stops on reaching it.
        if (sibling == current) break;
        if (!(sibling->style & WS_VISIBLE)) continue;
        // At the first level the offset is zero. One level up, with the parent's client area at 20
        // in the grandparent's, a sibling of the parent at 50 is cut out at 50 - 20 = 30.
        const RECT box = shifted(sibling->windowRect, -dx, -dy);
        HRGN cut = CreateRectRgnIndirect(&box);
        CombineRgn(region, region, cut, RGN_DIFF);
        DeleteObject(cut);
      }
    }
    Window* parent = current->parent;
    const RECT parentClient = shifted(sizeOf(parent->clientRect), -dx, -dy);
    HRGN clip = CreateRectRgnIndirect(&parentClient);
    CombineRgn(region, region, clip, RGN_AND);
    DeleteObject(clip);
    // Added only after this level's siblings and client area are cut, since those are measured in
    // this parent's client coordinates; the next level is measured in its parent's.
    dx += parent->clientRect.left;
    dy += parent->clientRect.top;
  }
  // Into the area's own coordinates.
  OffsetRgn(region, -own.left, -own.top);
  return region;
}

// Where an area of a window starts in its top-level window's surface.
POINT originInSurfaceLocked(Window* window, bool whole) {
  Window* top = topLevelOf(window);
  const RECT topRect = windowRectOnScreen(top);
  POINT origin{};
  // Both corners are taken on the screen and subtracted, so depth in the tree does not matter. For
  // a top-level window the whole-window origin is 0,0, and the client origin is the thickness of
  // its frame at the left and top.
  if (whole) {
    const RECT box = windowRectOnScreen(window);
    origin = POINT{box.left, box.top};
  } else {
    origin = clientOriginOnScreen(window);
  }
  return POINT{origin.x - topRect.left, origin.y - topRect.top};
}

// The surface a window draws on, at the top-level window's size now. A
// remade one is blank: the whole window, frame included, is to be painted.
HBITMAP currentSurfaceLocked(Window* window) {
  Window* top = topLevelOf(window);
  bool remade = false;
  HBITMAP surface = surfaceLocked(top, remade);
  // Windows inside a top-level window share its surface, so when a child's request finds the size
  // changed, the repaint is asked for at the top and not just for that child.
  if (remade) {
    invalidateLocked(top, nullptr, true, true);
    top->frameDirty = true;
  }
  return surface;
}

// A window's context takes the system palette only while its window is the
// foreground window or inside it.
bool mayTakeForeground(HDC dc) {
  HWND window = WindowFromDC(dc);
  // Contexts that are not in the map, such as the display contexts GetDC makes for a null window,
  // belong to no window and are not held back.
  if (!window) return true;
  HWND foreground = GetForegroundWindow();
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  Window* top = findWindowLocked(foreground);
  return found && top && (found == top || isDescendant(top, found));
}

// Every top-level window hears that a window's realisation changed the
// system palette; the realising thread does not wait for other threads.
void announcePaletteChange(HDC dc) {
  HWND window = WindowFromDC(dc);
  if (!window) return;
  std::vector<HWND> windows;
  {
    // The handles are gathered under the lock and the messages sent after it is released, so no
    // window procedure runs while the tree is locked.
    auto lock = lockTree();
    for (Window* each : topLevelWindows())
      if (each->alive() && !each->messageOnly) windows.push_back(each->handle);
  }
  for (HWND each : windows) SendNotifyMessageA(each, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(window), 0);
}

// Shared by GetDC, GetWindowDC and BeginPaint. The context draws straight on the top-level
// window's surface, with its origin moved to the area asked for and its clip set to what shows of
// it. That clip is worked out once, here: a context held while windows move keeps the old one.
HDC makeContext(HWND handle, bool whole, bool paint) {
  // Palettes are realised on contexts that this module hands out.
  static const bool paletteWindows = [] {
    // The initialiser of a function's static runs once, even with several threads, so the hooks
    // are in place before the first window context exists. It runs before the tree lock is taken.
    platform::gdi::setPaletteWindows({mayTakeForeground, announcePaletteChange});
    return true;
  }();
  (void)paletteWindows;
  auto lock = lockTree();
  Window* window = findWindowLocked(handle);
  if (!window || window->messageOnly) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Must come before the context is made: a context on the old bitmap would draw on pixels that
  // are about to be replaced.
  HBITMAP surface = currentSurfaceLocked(window);
  if (!surface) return nullptr;
  HRGN visible = visibleRegionLocked(window, whole);
  HDC dc = platform::gdi::createBitmapDC(surface, originInSurfaceLocked(window, whole), visible);
  DeleteObject(visible);
  if (dc) contexts()[dc] = DcEntry{handle, paint};
  return dc;
}

// The font a window without one of its own draws its text with.
HFONT systemFont() { return static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

// Draws one-pixel rings inwards from the outer edge. With a width of 2, a rectangle of 0,0,100,100
// gets rings at 0,0,100,100 and 1,1,99,99. The rectangle is a copy, so callers shrink their own
// afterwards; a width of zero or less draws nothing.
void fillFrame(HDC dc, RECT outer, int width, HBRUSH brush) {
  for (int i = 0; i < width; ++i) {
    FrameRect(dc, &outer, brush);
    InflateRect(&outer, -1, -1);
  }
}

}  // namespace

// The frame of a window: borders, caption, edges and scroll bars, drawn in
// window coordinates.
void paintFrame(HWND handle) {
  // All that the drawing needs is copied under the lock and used after it is released, so the GDI
  // calls below run without holding up the tree.
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT window{};
  RECT client{};
  std::string text;
  bool active = false;
  ScrollBarState scrollH;
  ScrollBarState scrollV;
  HMENU bar = nullptr;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(handle);
    if (!found) return;
    style = found->style;
    exStyle = found->exStyle;
    window = found->windowRect;
    client = found->clientRect;
    text = found->text;
    active = found->queue && found->queue->active == found->handle;
    scrollH = found->scrollH;
    scrollV = found->scrollV;
    bar = menuBarOfLocked(found);
    // Cleared before the drawing starts. If GetWindowDC then finds the surface must be remade,
    // currentSurfaceLocked sets the flag again and that request is not lost.
    found->frameDirty = false;
  }
  // Without a border, caption, menu or scroll bar the client area fills the window, and there is
  // no frame to draw.
  if (client.left == window.left && client.top == window.top && client.right == window.right &&
      client.bottom == window.bottom)
    return;
  HDC dc = GetWindowDC(handle);
  if (!dc) return;
  RECT rect = sizeOf(window);
  // The raised edge is two pixels thick and BF_ADJUST already takes it off the rectangle, hence
  // the 2 subtracted from the metric. With a frame metric of 4, two pixels are edge and two are
  // filled, and the rectangle ends up 4 smaller on each side.
  if (style & WS_THICKFRAME) {
    DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    fillFrame(dc, rect, GetSystemMetrics(SM_CXFRAME) - 2,
              GetSysColorBrush(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
    InflateRect(&rect, -(GetSystemMetrics(SM_CXFRAME) - 2), -(GetSystemMetrics(SM_CYFRAME) - 2));
  } else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_DLGFRAME)) {
    DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    fillFrame(dc, rect, GetSystemMetrics(SM_CXDLGFRAME) - 2, GetSysColorBrush(COLOR_3DFACE));
    InflateRect(&rect, -(GetSystemMetrics(SM_CXDLGFRAME) - 2), -(GetSystemMetrics(SM_CYDLGFRAME) - 2));
  } else if (style & WS_BORDER) {
    // WS_CAPTION contains both WS_BORDER and WS_DLGFRAME, so a captioned window has taken an
    // earlier branch. This one is for a plain border alone.
    FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&rect, -1, -1);
  }
  if (hasCaption(style)) {
    const int height = GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    // The last row of the caption's height is kept for a separating line in the face colour. With
    // a height of 19, the caption fills rows 0 to 17 and the line is row 18.
    RECT caption{rect.left, rect.top, rect.right, rect.top + height - 1};
    FillRect(dc, &caption, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT line{rect.left, rect.top + height - 1, rect.right, rect.top + height};
    FillRect(dc, &line, GetSysColorBrush(COLOR_3DFACE));
    if (style & WS_SYSMENU) {
      const int button = GetSystemMetrics(SM_CXSIZE) - 2;
      RECT close{caption.right - button - 2, caption.top + 2, caption.right - 2, caption.top + 2 + button - 2};
      DrawFrameControl(dc, &close, DFC_CAPTION, DFCS_CAPTIONCLOSE);
      // Ends the title's space two pixels short of the close box, so long text gets its ellipsis
      // there instead of running under the button.
      caption.right = close.left - 2;
    }
    LOGFONTA bold{};
    bold.lfHeight = -11;
    bold.lfWeight = 700;
    std::strcpy(bold.lfFaceName, "Tahoma");
    HFONT font = CreateFontIndirectA(&bold);
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    caption.left += 4;
    DrawTextA(dc, text.c_str(), -1, &caption, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // context.
    SelectObject(dc, previous);
    DeleteObject(font);
    rect.top += height;
  }
  if (bar) {
    const RECT area{rect.left, rect.top, rect.right, rect.top + GetSystemMetrics(SM_CYMENU)};
    paintMenuBar(dc, bar, area);
    rect.top = area.bottom;
  }
  if (exStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (exStyle & WS_EX_STATICEDGE) DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  // Scroll bars of the window itself (WS_HSCROLL, WS_VSCROLL).
  const RECT clientInWindow = shifted(client, -window.left, -window.top);
  if (style & WS_VSCROLL) {
    RECT bar{clientInWindow.right, clientInWindow.top, clientInWindow.right + GetSystemMetrics(SM_CXVSCROLL),
             clientInWindow.bottom};
    paintScrollBar(dc, bar, true, scrollV, !(style & WS_DISABLED));
  }
  if (style & WS_HSCROLL) {
    RECT bar{clientInWindow.left, clientInWindow.bottom, clientInWindow.right,
             clientInWindow.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    paintScrollBar(dc, bar, false, scrollH, !(style & WS_DISABLED));
    // With both bars present, neither covers the square where they meet, so it is filled on its
    // own.
    if (style & WS_VSCROLL) {
      RECT corner{clientInWindow.right, clientInWindow.bottom, bar.right + GetSystemMetrics(SM_CXVSCROLL), bar.bottom};
      FillRect(dc, &corner, GetSysColorBrush(COLOR_3DFACE));
    }
  }
  ReleaseDC(handle, dc);
}

// Draws the two arrows, then the thumb placed in the track between them. Positions are scaled so
// that the last reachable one puts the thumb exactly at the end of the track.
void paintScrollBar(HDC dc, RECT bar, bool vertical, const ScrollBarState& state, bool enabled) {
  FillRect(dc, &bar, GetSysColorBrush(COLOR_SCROLLBAR));
  // Each arrow gets at most half the bar's length, so in a very short bar the two meet but do not
  // overlap.
  const int arrow = vertical ? std::min<LONG>(GetSystemMetrics(SM_CYVSCROLL), (bar.bottom - bar.top) / 2)
                             : std::min<LONG>(GetSystemMetrics(SM_CXHSCROLL), (bar.right - bar.left) / 2);
  RECT first = bar;
  RECT second = bar;
  if (vertical) {
    first.bottom = first.top + arrow;
    second.top = second.bottom - arrow;
  } else {
    first.right = first.left + arrow;
    second.left = second.right - arrow;
  }
  const UINT inactive = (!enabled || state.disabled) ? DFCS_INACTIVE : 0;
  DrawFrameControl(dc, &first, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
  DrawFrameControl(dc, &second, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
  const int range = state.max - state.min + 1;
  const int track = vertical ? (second.top - first.bottom) : (second.left - first.right);
  // No thumb is drawn when the bar is inactive, the range is empty, the track is too short for the
  // smallest thumb, or one page shows the whole range and there is nowhere to scroll.
  if (inactive || range <= 0 || track <= 8 || (state.page && static_cast<int>(state.page) >= range)) return;
  // The thumb takes the page's share of the track but at least 8 pixels; without a page it is as
  // long as an arrow. A track of 200, a range of 100 and a page of 10 give 20. The product is
  // formed in 64 bits because track times page can exceed an int.
  const int thumb = state.page ? std::max(8, static_cast<int>(static_cast<long long>(track) * state.page / range))
                               : std::min(track, arrow);
  // The last position still shows a full page, so a range of 100 with a page of 10 has 90 steps.
  // With a travel of 180, position 45 gives an offset of 90 and position 90 gives 180, the very
  // end.
  const int span = range - std::max<int>(1, static_cast<int>(state.page));
  const int travel = track - thumb;
  const int offset = span > 0 ? static_cast<int>(static_cast<long long>(state.pos - state.min) * travel / span) : 0;
  RECT box = bar;
  if (vertical) {
    // The clamp keeps the thumb between the arrows even when the position lies outside the range
    // it can reach.
    box.top = first.bottom + std::clamp(offset, 0, travel);
    box.bottom = box.top + thumb;
  } else {
    box.left = first.right + std::clamp(offset, 0, travel);
    box.right = box.left + thumb;
  }
  DrawEdge(dc, &box, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// Returns 1 only when it has filled the client area. A class without a background brush gets 0,
// which tells the sender of WM_ERASEBKGND that the background is still to be drawn.
LRESULT eraseBackground(HWND window, HDC dc) {
  HBRUSH brush = nullptr;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) return 0;
    brush = found->windowClass->background;
  }
  if (!brush || !dc) return 0;
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, brush);
  return 1;
}

// The empty pair is enough: BeginPaint paints a dirty frame, has the background erased and marks
// the window valid. Without it the update would stay pending and WM_PAINT would keep coming.
void defaultPaint(HWND window) {
  PAINTSTRUCT paint{};
  if (BeginPaint(window, &paint)) EndPaint(window, &paint);
}

// Paints the window and every window below it now, so that the surface
// shows it whole.
static void paintNow(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  std::vector<HWND> framed;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) return;
    std::function<void(Window*)> walk = [&](Window* each) {
      // A hidden window ends its branch, since nothing below it shows. Parents are listed before
      // their children, so frames are painted from the outside in.
      if (!(each->style & WS_VISIBLE)) return;
      framed.push_back(each->handle);
      for (Window* child : each->children) walk(child);
    };
    walk(found);
  }
  // Through WM_NCPAINT, as a frame is always painted: a window that draws
  // its own caption keeps it in the picture.
  for (HWND each : framed) send(each, WM_NCPAINT, 1, 0);
}

void printWindow(HWND window, HDC dc, UINT flags, bool clientOnly) {
  if (!dc) return;
  paintNow(window);
  RECT area{};
  HDC source = clientOnly || (flags & PRF_CLIENT && !(flags & PRF_NONCLIENT)) ? GetDC(window) : GetWindowDC(window);
  if (clientOnly) GetClientRect(window, &area);
  else {
    GetWindowRect(window, &area);
    area = sizeOf(area);
  }
  BitBlt(dc, 0, 0, area.right, area.bottom, source, 0, 0, SRCCOPY);
  ReleaseDC(window, source);
}

// The text background is set to the same system colour as the returned brush, so the cells behind
// the letters match the rest of the control. The brush belongs to the system and the caller must
// not delete it.
HBRUSH defaultControlColor(HDC dc, UINT message) {
  if (!dc) return nullptr;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) {
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
  }
  if (message == WM_CTLCOLORSCROLLBAR) {
    SetBkColor(dc, GetSysColor(COLOR_SCROLLBAR));
    return GetSysColorBrush(COLOR_SCROLLBAR);
  }
  SetBkColor(dc, GetSysColor(COLOR_3DFACE));
  return GetSysColorBrush(COLOR_3DFACE);
}

void releaseWindowPaint(Window* window) {
  // Called under the tree lock when a window goes.
  if (window->surface) {
    // The window owns both its surface and its shape. Clearing each pointer after the delete makes
    // a second call harmless.
    DeleteObject(window->surface);
    window->surface = nullptr;
  }
  if (window->region) {
    DeleteObject(window->region);
    window->region = nullptr;
  }
}

HFONT windowFont(HWND window) {
  HFONT font = reinterpret_cast<HFONT>(send(window, WM_GETFONT, 0, 0));
  return font ? font : systemFont();
}

}  // namespace platform::user

using namespace platform::user;

// A null window means the display. That context is not entered in the map, so WindowFromDC finds
// no window for it.
HDC GetDC(HWND window) {
  if (!window) return CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  return makeContext(window, false, false);
}

HDC GetWindowDC(HWND window) {
  if (!window) return CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  return makeContext(window, true, false);
}

HDC GetDCEx(HWND window, HRGN clip, DWORD flags) {
  HDC dc = (flags & DCX_WINDOW) ? GetWindowDC(window) : GetDC(window);
  // The region narrows the clip that the context already has and cannot widen it. When both flags
  // are given, exclusion wins.
  if (dc && clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)))
    ExtSelectClipRgn(dc, clip, (flags & DCX_EXCLUDERGN) ? RGN_DIFF : RGN_AND);
  return dc;
}

int ReleaseDC(HWND, HDC dc) {
  if (!dc) return 0;
  {
    auto lock = lockTree();
    // The entry goes before the context is deleted. In the other order, another thread could be
    // given the same handle value for a new context, and this erase would remove that one's entry.
    contexts().erase(dc);
  }
  const int released = DeleteDC(dc) ? 1 : 0;
  // What was drawn may show on a display.
  presenter::noteChange();
  return released;
}

namespace platform::user {

// True while a context is out on the window itself or on a window inside it. Because entries leave
// the map only in ReleaseDC, a context that is kept open keeps its top-level window counted as
// being painted.
bool paintingLocked(Window* top) {
  for (const auto& [dc, entry] : contexts()) {
    Window* window = findWindowLocked(entry.window);
    if (window && topLevelOf(window) == top) return true;
  }
  return false;
}

}  // namespace platform::user

HWND WindowFromDC(HDC dc) {
  auto lock = lockTree();
  auto found = contexts().find(dc);
  return found == contexts().end() ? nullptr : found->second.window;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  if (!paint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  RECT area{};
  bool erase = false;
  bool frame = false;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // A surface remade at a new size must be known before the update is
    // taken, or the frame it lost would wait for another paint.
    currentSurfaceLocked(found);
    if (found->hasUpdate) area = found->updateRect;
    erase = found->eraseNeeded;
    frame = found->frameDirty;
    // The update is taken and cleared before any message is sent. Whatever the frame or erase
    // handlers invalidate then counts as a new update instead of being wiped out with this one.
    validateLocked(found, nullptr);
    found->internalPaint = false;
  }
  if (frame) send(window, WM_NCPAINT, 1, 0);
  HDC dc = makeContext(window, false, true);
  if (!dc) return nullptr;
  // Limits drawing to the update rectangle. When nothing was pending the rectangle is empty, so
  // the caller still gets a context but its drawing has no effect.
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = area;
  paint->fErase = TRUE;
  if (erase) paint->fErase = send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

// Only gives the context back; the update was already marked valid in BeginPaint, so areas
// invalidated between the two calls stay pending.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  ReleaseDC(window, paint->hdc);
  return TRUE;
}

BOOL PrintWindow(HWND window, HDC dc, UINT flags) {
  if (!IsWindow(window) || !dc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const bool clientOnly = (flags & PW_CLIENTONLY) != 0;
  // The window's own thread paints it.
  if (!runOnWindowThread(
          window, [&] { printWindow(window, dc, clientOnly ? PRF_CLIENT : PRF_NONCLIENT, clientOnly); }, 10000))
    return FALSE;
  return TRUE;
}

// Updates are kept as rectangles, so the region's bounding box is used. Two squares at 0,0,10,10
// and 90,90,100,100 invalidate all of 0,0,100,100. A null region, or one whose box cannot be read,
// means the whole client area.
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
  RECT box{};
  if (region && GetRgnBox(region, &box) != 0) return InvalidateRect(window, &box, erase);
  return InvalidateRect(window, nullptr, erase);
}

BOOL ValidateRgn(HWND window, HRGN region) {
  RECT box{};
  if (region && GetRgnBox(region, &box) != 0) return ValidateRect(window, &box);
  return ValidateRect(window, nullptr);
}

int GetUpdateRgn(HWND window, HRGN region, BOOL erase) {
  RECT box{};
  if (!GetUpdateRect(window, &box, erase)) {
    if (region) SetRectRgn(region, 0, 0, 0, 0);
    return NULLREGION;
  }
  // The pending update is a single rectangle, so the answer is either empty or a simple region,
  // never a complex one. The caller's region must already exist, as it is only refilled.
  if (region) SetRectRgn(region, box.left, box.top, box.right, box.bottom);
  return SIMPLEREGION;
}

int ScrollWindowEx(HWND window, int dx, int dy, const RECT*, const RECT*, HRGN update, LPRECT updateRect, UINT flags) {
  std::vector<HWND> children;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (flags & SW_SCROLLCHILDREN) children = childHandles(found);
  }
  // Works on handles copied under the lock, since SetWindowPos can send messages and alter the
  // tree. Each child's screen corner is turned into client coordinates before the step is added: a
  // child at 10,40 scrolled by 0,-15 goes to 10,25.
  for (HWND child : children) {
    RECT box{};
    GetWindowRect(child, &box);
    POINT corner{box.left, box.top};
    ScreenToClient(window, &corner);
    SetWindowPos(child, nullptr, corner.x + dx, corner.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT client{};
  GetClientRect(window, &client);
  if (updateRect) *updateRect = client;
  if (update) SetRectRgn(update, client.left, client.top, client.right, client.bottom);
  // The pixels are painted again rather than moved: the result is the same.
  if (flags & SW_INVALIDATE) InvalidateRect(window, nullptr, (flags & SW_ERASE) ? TRUE : FALSE);
  return SIMPLEREGION;
}

BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* rect, const RECT* clip) {
  // Children move along only when the whole client area is scrolled, that is, when no rectangle is
  // given.
  return ScrollWindowEx(window, dx, dy, rect, clip, nullptr, nullptr,
                        SW_INVALIDATE | SW_ERASE | (rect ? 0u : SW_SCROLLCHILDREN)) != 0;
}

int SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
  HRGN previous = nullptr;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    previous = found->region;
    // The window keeps the handle itself, not a copy, so after success the caller must neither use
    // nor delete it. On failure above, it stays the caller's. A null region takes the shape away.
    // The old one is deleted only after the swap, when no reader under the lock can still find it.
    found->region = region;
  }
  if (previous) DeleteObject(previous);
  if (redraw) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  noteWindowChange();
  return 1;
}

int GetWindowRgn(HWND window, HRGN region) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found || !found->region || !region) return ERROR;
  // The caller gets a copy in its own region, relative to the window's corner, and the stored one
  // stays with the window. A window without a shape answers ERROR, not an empty region.
  return CombineRgn(region, found->region, nullptr, RGN_COPY);
}
