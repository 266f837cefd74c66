// Geometry: system metrics, the screen and its work area, the non-client
// frame, positions and sizes, z-order, showing and hiding, coordinate
// mapping.
#include "platform/user/MessagePort.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/MouseInput.h"
#include "platform/user/Painting.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

namespace platform::user {
namespace {

bool parseSize(const std::string& text, int& width, int& height) {
  return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

// Works on a copy, so the caller's rectangle stays as it was.
RECT offset(RECT rect, LONG dx, LONG dy) {
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
  return rect;
}

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Moves a window within its siblings' list; top-level windows keep the
// topmost band before the others.
void placeLocked(Window* window, HWND insertAfter) {
  // The front of the list is the top of the z-order. The window is taken out before any iterator
  // is made, because erasing would invalidate them, and so that it stands in the list once after
  // the insert.
  auto& siblings = siblingsOf(window);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  const bool topLevel = !window->parent && !window->messageOnly;
  auto bandStart = siblings.begin();
  auto bandEnd = siblings.end();
  if (topLevel) {
    // Topmost windows come first in the list, then the plain ones, and firstPlain is the boundary.
    // A topmost window may go from the start up to firstPlain, a plain one from firstPlain to the
    // end. Children have no bands and may use the whole list.
    auto firstPlain = std::find_if(siblings.begin(), siblings.end(),
                                   [](Window* each) { return !(each->exStyle & WS_EX_TOPMOST); });
    if (window->exStyle & WS_EX_TOPMOST) bandEnd = firstPlain;
    else bandStart = firstPlain;
  }
  // The top means the top of the window's own band. With topmost T1, T2 and plain P1, P2 in the
  // list, a plain window lands at index 2, between T2 and P1.
  if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    siblings.insert(bandStart, window);
  } else if (insertAfter == HWND_BOTTOM) {
    siblings.insert(bandEnd, window);
  } else {
    // A handle that is not in this list, such as a window with another parent, falls back to the
    // top of the band. So does the window itself, since it has just been taken out.
    Window* after = findWindowLocked(insertAfter);
    auto position = std::find(siblings.begin(), siblings.end(), after);
    if (position == siblings.end()) {
      siblings.insert(bandStart, window);
      return;
    }
    // To be after a window is to be below it, so the insert goes one place past it.
    ++position;
    // Never across the band boundary.
    if (topLevel) {
      // Worked as indexes so that the place can be clamped into the band. With T1, T2 topmost and
      // P1 plain, putting a plain window after T1 gives index 1, which is raised to 2, just below
      // T2.
      const std::size_t startIndex = static_cast<std::size_t>(bandStart - siblings.begin());
      const std::size_t endIndex = static_cast<std::size_t>(bandEnd - siblings.begin());
      std::size_t index = static_cast<std::size_t>(position - siblings.begin());
      index = std::clamp(index, startIndex, endIndex);
      position = siblings.begin() + static_cast<std::ptrdiff_t>(index);
    }
    siblings.insert(position, window);
  }
}

// The windows a top-level window owns, directly or further down.
void collectOwnedLocked(Window* owner, std::vector<Window*>& owned) {
  // The search in owned keeps a window from being collected twice, and it also ends the recursion
  // should windows own each other in a circle. A window is added before those it owns in turn.
  for (Window* each : topLevelWindows())
    if (each->owner == owner && std::find(owned.begin(), owned.end(), each) == owned.end()) {
      owned.push_back(each);
      collectOwnedLocked(each, owned);
    }
}

// Settles the topmost bit, places the window, then brings its owned windows along. The bit has to
// be settled first because placeLocked reads it to choose the band. HWND_TOP leaves the bit alone,
// so the window rises only within the band it has. The caller holds the tree lock.
void applyZOrderLocked(Window* window, HWND insertAfter, bool withOwned) {
  const bool topLevel = !window->parent && !window->messageOnly;
  if (topLevel) {
    if (insertAfter == HWND_TOPMOST) window->exStyle |= WS_EX_TOPMOST;
    else if (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM) window->exStyle &= ~WS_EX_TOPMOST;
    else if (insertAfter != HWND_TOP) {
      if (Window* after = findWindowLocked(insertAfter)) {
        // Going after a plain window costs a window its topmost bit, while going after a topmost
        // one does not grant it.
        if (!(after->exStyle & WS_EX_TOPMOST)) window->exStyle &= ~WS_EX_TOPMOST;
      }
    }
  }
  placeLocked(window, insertAfter);
  if (!topLevel || !withOwned) return;
  // Owned windows stay above their owner, in their band.
  std::vector<Window*> owned;
  collectOwnedLocked(window, owned);
  // Each window is put on top in turn, so walking backwards keeps the collected order: with A and
  // B collected, B is placed first and A then lands above it. Owned windows of a topmost owner
  // become topmost too.
  for (auto each = owned.rbegin(); each != owned.rend(); ++each) {
    if (window->exStyle & WS_EX_TOPMOST) (*each)->exStyle |= WS_EX_TOPMOST;
    placeLocked(*each, HWND_TOP);
  }
  if (!owned.empty() && insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST) {
    // The owner went somewhere below the top: its owned windows go just above it.
    auto& siblings = siblingsOf(window);
    // The loop above has put the owned windows at the top, so they are taken out again before
    // being inserted in front of the owner. With P1 plain and W owning A, sending W to the bottom
    // gives A, P1, W after the loop and P1, A, W after this step.
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [&](Window* each) {
                                    return std::find(owned.begin(), owned.end(), each) != owned.end();
                                  }),
                   siblings.end());
    // Searched only after the erase, which would have made an earlier iterator invalid.
    auto position = std::find(siblings.begin(), siblings.end(), window);
    siblings.insert(position, owned.begin(), owned.end());
  }
}


}  // namespace

// The screen starts at 0,0, so right and bottom are also its width and height, and the metrics and
// the taskbar code read them as such. The setting is read at each call and not kept here.
RECT screenRect() {
  int width = 1024;
  int height = 768;
  parseSize(rootSetting("screen"), width, height);
  return RECT{0, 0, width, height};
}

// Fills in the defaults and then lets the window change them through WM_GETMINMAXINFO, so the
// window's procedure runs during this call. On a 1024 by 768 screen a thick frame of 4 gives a
// largest size of 1032 by 776 at -4,-4, which puts the frame just outside the screen.
MINMAXINFO sizeLimits(HWND window, DWORD style) {
  MINMAXINFO limits{};
  const RECT screen = screenRect();
  const int frame = GetSystemMetrics((style & WS_THICKFRAME) ? SM_CXFRAME : SM_CXDLGFRAME);
  limits.ptMaxSize = POINT{screen.right + 2 * frame, screen.bottom + 2 * frame};
  limits.ptMaxPosition = POINT{-frame, -frame};
  limits.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  limits.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  send(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  return limits;
}

// Reads the setting as words between commas, in any order and either case. Unknown words are
// skipped and a later word overrides an earlier one. The default on a 1024 by 768 screen gives a
// bar from 0,738 to 1024,768.
TaskbarPlacement taskbarPlacement() {
  TaskbarPlacement taskbar;
  int thickness = 30;
  std::istringstream words(toLowerAscii(rootSetting("taskbar", "bottom,30,ontop")));
  // Cleared first, so that only the word ontop in the setting turns it on.
  taskbar.alwaysOnTop = false;
  // A number counts as the thickness only if it is all digits and at most four of them, which
  // keeps std::stoi from throwing on an odd or huge value.
  for (std::string word; std::getline(words, word, ',');) {
    word.erase(0, word.find_first_not_of(' '));
    // For a word of spaces alone the line above has already emptied it. The search then finds
    // nothing, and npos + 1 wraps to 0, which erases from the start of an empty string and does no
    // harm.
    word.erase(word.find_last_not_of(' ') + 1);
    if (word == "left") taskbar.edge = 0;
    else if (word == "top") taskbar.edge = 1;
    else if (word == "right") taskbar.edge = 2;
    else if (word == "bottom") taskbar.edge = 3;
    else if (word == "autohide") taskbar.autoHide = true;
    else if (word == "ontop") taskbar.alwaysOnTop = true;
    else if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos && word.size() < 5)
      thickness = std::stoi(word);
  }
  const RECT screen = screenRect();
  // The bar takes at most half of the shorter side of the screen: at 1024 by 768, a setting of 900
  // becomes 384.
  thickness = std::clamp(thickness, 1, static_cast<int>(std::min(screen.right, screen.bottom)) / 2);
  // Starts as the whole screen, and the switch then moves in the one side that faces the middle.
  // Edges are 0 left, 1 top, 2 right and 3 bottom, and workArea uses the same numbers.
  taskbar.rect = screen;
  switch (taskbar.edge) {
    case 0:
      taskbar.rect.right = thickness;
      break;
    case 1:
      taskbar.rect.bottom = thickness;
      break;
    case 2:
      taskbar.rect.left = screen.right - thickness;
      break;
    default:
      taskbar.rect.top = screen.bottom - thickness;
      break;
  }
  return taskbar;
}

// The screen less the strip the taskbar covers: a bar of 30 at the bottom of 1024 by 768 leaves
// 0,0 to 1024,738. A bar that hides itself takes nothing away. Whether the bar is on top plays no
// part.
RECT workArea() {
  const TaskbarPlacement taskbar = taskbarPlacement();
  RECT area = screenRect();
  if (taskbar.autoHide) return area;
  switch (taskbar.edge) {
    case 0:
      area.left = taskbar.rect.right;
      break;
    case 1:
      area.top = taskbar.rect.bottom;
      break;
    case 2:
      area.right = taskbar.rect.left;
      break;
    default:
      area.bottom = taskbar.rect.top;
      break;
  }
  return area;
}

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together. Testing for either one would take a
// window with a mere border for a captioned one.
bool hasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// Peels the frame off from the outside in: border, caption, menu, client edges, then scroll bars.
// A window of 100 by 80 at 0,0 with a thick frame and a caption has the client area 4,23 to 96,76,
// from a border of 4 and a caption of 19. AdjustWindowRectEx runs this backwards, so a change here
// changes both.
RECT clientFromWindowRect(const RECT& windowRect, DWORD style, DWORD exStyle, bool hasMenu) {
  RECT rect = windowRect;
  int border = 0;
  // The first match wins, so borders do not add up. A captioned window without a thick frame has
  // the WS_DLGFRAME bit and so gets the dialog frame of 3.
  if (style & WS_THICKFRAME) border = GetSystemMetrics(SM_CXFRAME);
  else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_DLGFRAME)) border = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER) border = GetSystemMetrics(SM_CXBORDER);
  rect.left += border;
  rect.top += border;
  rect.right -= border;
  rect.bottom -= border;
  if (hasCaption(style))
    rect.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  if (hasMenu) rect.top += GetSystemMetrics(SM_CYMENU);
  if (exStyle & WS_EX_CLIENTEDGE) {
    const int edge = GetSystemMetrics(SM_CXEDGE);
    rect.left += edge;
    rect.top += edge;
    rect.right -= edge;
    rect.bottom -= edge;
  }
  if (exStyle & WS_EX_STATICEDGE) {
    rect.left += 1;
    rect.top += 1;
    rect.right -= 1;
    rect.bottom -= 1;
  }
  // Scroll bars come last, since they need what the edges have left. The vertical bar is taken
  // when the width is at least 16, even if that leaves no client width. The horizontal one needs
  // more than 16 of height.
  if ((style & WS_VSCROLL) && rect.right - rect.left >= GetSystemMetrics(SM_CXVSCROLL)) {
    if (exStyle & WS_EX_LEFTSCROLLBAR) rect.left += GetSystemMetrics(SM_CXVSCROLL);
    else rect.right -= GetSystemMetrics(SM_CXVSCROLL);
  }
  if ((style & WS_HSCROLL) && rect.bottom - rect.top > GetSystemMetrics(SM_CYHSCROLL))
    rect.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  // A window smaller than its frame gets an empty client area and not a reversed one, so widths
  // and heights taken from it are never negative.
  if (rect.right < rect.left) rect.right = rect.left;
  if (rect.bottom < rect.top) rect.bottom = rect.top;
  return rect;
}

void bringToTopLocked(Window* window) { applyZOrderLocked(window, HWND_TOP, true); }

// Changes place, size, z-order and visibility in one pass: take a snapshot under the tree lock,
// let the window adjust the request by messages, then apply it under the lock again. The lock is
// let go around each message, because the window's procedure runs then and may call back into this
// code.
BOOL setWindowPos(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WINDOWPOS position{};
  RECT oldWindow{};
  RECT oldClient{};
  bool child = false;
  bool wasVisible = false;
  {
    auto lock = lockTree();
    Window* window = findWindowLocked(handle);
    if (!window) {
      SetLastError(isDesktop(handle) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    oldWindow = window->windowRect;
    oldClient = window->clientRect;
    child = window->isChild();
    wasVisible = (window->style & WS_VISIBLE) != 0;
  }
  // The flags mean that the caller's numbers are to be ignored. The present ones are filled in, so
  // that the window's procedure sees a full rectangle in the message.
  if (flags & SWP_NOMOVE) {
    x = oldWindow.left;
    y = oldWindow.top;
  }
  if (flags & SWP_NOSIZE) {
    cx = oldWindow.right - oldWindow.left;
    cy = oldWindow.bottom - oldWindow.top;
  }
  if (cx < 0) cx = 0;
  if (cy < 0) cy = 0;
  // Showing a visible window or hiding a hidden one changes nothing. Dropping the flag keeps the
  // messages from reporting it, and keeps an already visible window from being repainted whole
  // further down.
  if ((flags & SWP_SHOWWINDOW) && wasVisible) flags &= ~SWP_SHOWWINDOW;
  if ((flags & SWP_HIDEWINDOW) && !wasVisible) flags &= ~SWP_HIDEWINDOW;
  // Children are not activated here, and a window placed after itself keeps its place in the
  // order.
  if (child) flags |= SWP_NOACTIVATE;
  if (insertAfter == handle) flags |= SWP_NOZORDER;
  // The two client flags are results worked out below. They are stripped from the caller's flags
  // here, and again after the message, so that nobody can pass them in.
  position = WINDOWPOS{handle, insertAfter, x, y, cx, cy, flags & ~(kSwpNoClientSize | kSwpNoClientMove)};

  if (!(flags & SWP_NOSENDCHANGING))
    send(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
  position.flags = (position.flags & ~(kSwpNoClientSize | kSwpNoClientMove));
  // The procedure may have rewritten place, size and flags through the pointer. From here on
  // position is what counts and not the parameters, so the ignored values are filled in a second
  // time.
  if (position.flags & SWP_NOMOVE) {
    position.x = oldWindow.left;
    position.y = oldWindow.top;
  }
  if (position.flags & SWP_NOSIZE) {
    position.cx = oldWindow.right - oldWindow.left;
    position.cy = oldWindow.bottom - oldWindow.top;
  }
  const RECT newWindow{position.x, position.y, position.x + std::max(0, position.cx),
                       position.y + std::max(0, position.cy)};
  const bool sized = (newWindow.right - newWindow.left) != (oldWindow.right - oldWindow.left) ||
                     (newWindow.bottom - newWindow.top) != (oldWindow.bottom - oldWindow.top);
  // A plain move carries the client area along by the same distance, with no need to ask the
  // window: from 10,10 to 30,10 it shifts by 20 to the right.
  RECT newClient = offset(oldClient, newWindow.left - oldWindow.left, newWindow.top - oldWindow.top);
  if (sized || (position.flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS params{};
    // On the way in, the first rectangle is the proposed window, followed by the old window and
    // the old client area. On return the first one holds the new client area, which the procedure
    // is free to choose, hence the check for a reversed answer.
    params.rgrc[0] = newWindow;
    params.rgrc[1] = oldWindow;
    params.rgrc[2] = oldClient;
    params.lppos = &position;
    send(handle, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    newClient = params.rgrc[0];
    if (newClient.right < newClient.left) newClient.right = newClient.left;
    if (newClient.bottom < newClient.top) newClient.bottom = newClient.top;
  }

  bool activate = false;
  bool hidden = false;
  {
    auto lock = lockTree();
    // Looked up afresh, because the messages above may have destroyed the window. A pointer kept
    // from the first lock could dangle.
    Window* window = findWindowLocked(handle);
    if (!window) return FALSE;
    // These two flags tell whoever gets WM_WINDOWPOSCHANGED that the client area kept its size or
    // its place.
    if (sameRect(newClient, window->clientRect) ||
        ((newClient.right - newClient.left) == (window->clientRect.right - window->clientRect.left) &&
         (newClient.bottom - newClient.top) == (window->clientRect.bottom - window->clientRect.top)))
      position.flags |= kSwpNoClientSize;
    if (newClient.left == window->clientRect.left && newClient.top == window->clientRect.top)
      position.flags |= kSwpNoClientMove;
    // Both old rectangles must be read before the new ones are stored: the one on the screen shows
    // whether the window moved, the other is the area of the parent it may uncover.
    const RECT before = windowRectOnScreen(window);
    const RECT beforeInParent = window->windowRect;
    window->windowRect = newWindow;
    window->clientRect = newClient;
    // The normal rectangle follows the window only while it is neither minimized nor maximized.
    // Otherwise ShowWindow would have no earlier place to restore.
    if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE))) window->normalRect = newWindow;
    if (!(position.flags & SWP_NOZORDER))
      applyZOrderLocked(window, position.hwndInsertAfter, !(position.flags & SWP_NOOWNERZORDER));
    if (position.flags & SWP_SHOWWINDOW) window->style |= WS_VISIBLE;
    if (position.flags & SWP_HIDEWINDOW) {
      window->style &= ~WS_VISIBLE;
      hidden = true;
    }
    const bool moved = !sameRect(before, windowRectOnScreen(window));
    if (!(position.flags & SWP_NOREDRAW)) {
      if (position.flags & SWP_SHOWWINDOW) invalidateLocked(window, nullptr, true, true);
      else if (sized && (window->windowClass->style & (CS_HREDRAW | CS_VREDRAW)))
        invalidateLocked(window, nullptr, true, true);
      else if (sized) invalidateLocked(window, nullptr, true, true);
      // The parent repaints where the child used to be, which a move or a hide may have uncovered.
      if ((hidden || moved) && window->parent) invalidateLocked(window->parent, &beforeInParent, true, false);
    }
    // Decided while the lock holds the window's state still, and acted on only after it is
    // released. Hidden, child and message-only windows are left out.
    activate = !child && !(position.flags & SWP_NOACTIVATE) && !hidden && (window->style & WS_VISIBLE) &&
               !window->messageOnly;
  }
  if (activate) activateWindow(handle, WA_ACTIVE, true);
  // An active top-level window that has just been hidden hands the activation on to another.
  if (hidden) {
    ThreadQueue& queue = currentQueue();
    if (!child && queue.active == handle) activateAnotherThan(handle);
  }
  // Sent even under SWP_NOSENDCHANGING, which silences only the message before the change. It
  // carries the flags as finally settled, and it comes after any change of activation.
  send(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  noteWindowChange();
  return TRUE;
}

}  // namespace platform::user

using namespace platform::user;

// ================================================================= metrics

int GetSystemMetrics(int index) {
  // Frame sizes in this module come from here, so changing a border or caption number moves the
  // client area of the windows that have one. Only the metrics of the screen and the work area
  // follow the root's settings; the rest are fixed. An index not listed answers 0.
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
      return screenRect().right;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return screenRect().bottom;
    case SM_CYFULLSCREEN: {
      const RECT area = workArea();
      // The height of the work area less a caption of 19: with a work area 738 high this gives
      // 719.
      return area.bottom - area.top - 19;
    }
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CYMENU: return 19;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
      return 1;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
      return 18;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
      return 75;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYSMCAPTION: return 15;
    case SM_CXSMSIZE: return 12;
    case SM_CYSMSIZE: return 14;
    case SM_CXMAXTRACK: return screenRect().right + 12;
    case SM_CYMAXTRACK: return screenRect().bottom + 12;
    // The work area plus a thick frame of 4 on both sides, 1032 for a width of 1024. It agrees
    // with the rectangle ShowWindow gives a maximized window with such a frame, so the two must
    // change together.
    case SM_CXMAXIMIZED: {
      const RECT area = workArea();
      return area.right - area.left + 8;
    }
    case SM_CYMAXIMIZED: {
      const RECT area = workArea();
      return area.bottom - area.top + 8;
    }
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 13;
    default:
      return 0;
  }
}

namespace platform::user {
// The desktop's wallpaper, recorded in the root (session.cpp).
BOOL deskWallpaper(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);
}  // namespace platform::user

// Knows only the actions listed; another one fails with ERROR_INVALID_SPI_VALUE. The wallpaper
// calls are passed on whole, with the result and any error left to deskWallpaper.
BOOL SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT winIni) {
  switch (action) {
    case SPI_SETDESKWALLPAPER:
    case SPI_GETDESKWALLPAPER:
      return platform::user::deskWallpaper(action, uiParam, pvParam, winIni);
    case SPI_GETWORKAREA:
      if (!pvParam) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      *static_cast<RECT*>(pvParam) = workArea();
      return TRUE;
    case SPI_GETSHOWSOUNDS:
    case SPI_GETDRAGFULLWINDOWS:
      // Fixed answers: sounds are not shown, and windows are dragged with their contents. A null
      // pointer is accepted here, while the work area above refuses one.
      if (pvParam) *static_cast<BOOL*>(pvParam) = action == SPI_GETDRAGFULLWINDOWS ? TRUE : FALSE;
      return TRUE;
    default:
      SetLastError(ERROR_INVALID_SPI_VALUE);
      return FALSE;
  }
}

// Turns a wanted client rectangle into the window rectangle around it. With a thick frame, a
// caption and no menu, the probe's client area is 4,23 to 9996,9996, so 0,0 to 200,100 grows to
// -4,-23 to 204,104.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The frame is the same on every side but the top; measure it on a big
  // rectangle so that nothing is clipped.
  const RECT probe{0, 0, 10000, 10000};
  // The scroll bar styles are masked out, so the result has no room for scroll bars; a caller who
  // wants them adds their size.
  const RECT client = clientFromWindowRect(probe, style & ~(WS_VSCROLL | WS_HSCROLL), exStyle, menu != FALSE);
  rect->left -= client.left;
  rect->top -= client.top;
  rect->right += probe.right - client.right;
  rect->bottom += probe.bottom - client.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

// ============================================================== positions

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  return setWindowPos(window, insertAfter, x, y, width, height, flags);
}

// The null insertAfter equals HWND_TOP, and it is SWP_NOZORDER that keeps the window from rising.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return setWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

// The zeros are ignored because of the flags. SWP_NOACTIVATE is not among them, so a visible
// top-level window is activated as well as raised.
BOOL BringWindowToTop(HWND window) {
  return setWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// A batch of moves that waits on the heap. The handle owns it from BeginDeferWindowPos until
// EndDeferWindowPos, or a DeferWindowPos given a bad window, deletes it.
struct HDWP__ {
  std::vector<WINDOWPOS> positions;
};

// The count only reserves room, so more windows than that may be added, and 0 is allowed.
HDWP BeginDeferWindowPos(int count) {
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* info = new HDWP__;
  info->positions.reserve(static_cast<std::size_t>(count));
  return info;
}

// Only records the request; nothing moves until EndDeferWindowPos. A handle that is no window
// deletes the whole batch, so after a null result the caller must not use the old handle again.
HDWP DeferWindowPos(HDWP info, HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    delete info;
    return nullptr;
  }
  info->positions.push_back(WINDOWPOS{window, insertAfter, x, y, width, height, flags});
  return info;
}

// Applies the moves one by one in the order they were added, so a later z-order request builds on
// the earlier ones. A failure does not stop the rest or undo those done, it only makes the result
// FALSE. The batch is freed either way.
BOOL EndDeferWindowPos(HDWP info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  BOOL result = TRUE;
  for (const auto& each : info->positions)
    if (!setWindowPos(each.hwnd, each.hwndInsertAfter, each.x, each.y, each.cx, each.cy, each.flags)) result = FALSE;
  delete info;
  return result;
}

namespace {

// A rectangle of a window read under the tree lock (the screen for the
// desktop).
template <class Read>
BOOL answerRect(HWND window, LPRECT rect, Read&& read, RECT (*readRemote)(const port::RemoteWindow&)) {
  // Shared by GetWindowRect and GetClientRect, which differ only in the two readers they pass:
  // read takes a window of this process while the lock is held, and readRemote takes the
  // description another process sent.
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (isDesktop(window)) {
    *rect = screenRect();
    return TRUE;
  }
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    // Let go before asking another process, so that this process's other threads can use the
    // window tree while the answer is awaited.
    lock.unlock();
    // A window of another process tells its own.
    port::RemoteWindow remote;
    if (port::queryWindow(window, remote)) {
      *rect = readRemote(remote);
      return TRUE;
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = read(found);
  return TRUE;
}

}  // namespace

BOOL GetWindowRect(HWND window, LPRECT rect) {
  return answerRect(
      window, rect, [](Window* found) { return windowRectOnScreen(found); },
      [](const port::RemoteWindow& remote) { return remote.rect; });
}

// Given in the window's own client coordinates, so left and top are 0 and right and bottom are the
// size. A client area stored as 4,23 to 96,76 is answered as 0,0 to 92,53.
BOOL GetClientRect(HWND window, LPRECT rect) {
  return answerRect(window, rect, [](Window* found) {
    return RECT{0, 0, found->clientRect.right - found->clientRect.left, found->clientRect.bottom - found->clientRect.top};
  }, [](const port::RemoteWindow& remote) { return RECT{0, 0, remote.clientSize.cx, remote.clientSize.cy}; });
}

// The offset from a window's client coordinates to the screen's.
static bool originOf(HWND window, POINT& origin) {
  // A null handle or the desktop stands for the screen itself, which lets MapWindowPoints convert
  // to and from screen coordinates.
  if (!window || isDesktop(window)) {
    origin = POINT{0, 0};
    return true;
  }
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  origin = clientOriginOnScreen(found);
  return true;
}

namespace {

// Coordinates move as 32-bit values that wrap, as the system's do: a point
// from a message may be anything.
LONG coordinatePlus(LONG value, LONG by) {
  // The sum is made on unsigned values because signed overflow is undefined in C++. Adding 1 to
  // 2147483647 gives -2147483648.
  return static_cast<LONG>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(by));
}
LONG coordinateMinus(LONG value, LONG by) {
  return static_cast<LONG>(static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(by));
}

}  // namespace

// The point is changed only once the window's origin is known, so a failed call leaves it as it
// was.
BOOL ScreenToClient(HWND window, LPPOINT point) {
  POINT origin{};
  if (!point || !originOf(window, origin)) return FALSE;
  point->x = coordinateMinus(point->x, origin.x);
  point->y = coordinateMinus(point->y, origin.y);
  return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
  POINT origin{};
  if (!point || !originOf(window, origin)) return FALSE;
  point->x = coordinatePlus(point->x, origin.x);
  point->y = coordinatePlus(point->y, origin.y);
  return TRUE;
}

// Moves points by the difference between the two client origins. From a window at 100,50 to one at
// 30,20 the shift is 70,30, so the point 5,5 becomes 75,35.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT fromOrigin{};
  POINT toOrigin{};
  if (!originOf(from, fromOrigin) || !originOf(to, toOrigin)) return 0;
  const LONG dx = coordinateMinus(fromOrigin.x, toOrigin.x);
  const LONG dy = coordinateMinus(fromOrigin.y, toOrigin.y);
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x = coordinatePlus(points[i].x, dx);
    points[i].y = coordinatePlus(points[i].y, dy);
  }
  // A shift of zero also returns 0, the value for failure. Clearing the last error lets a caller
  // tell the two apart, since originOf sets one when it fails.
  SetLastError(ERROR_SUCCESS);
  // The low word holds the horizontal shift and the high word the vertical one, each cut to 16
  // bits.
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

// The point is in the parent's client coordinates, the same ones the children's rectangles use, so
// they compare directly. Only direct children are tried, from the top of the z-order down, and a
// skipped child lets the one beneath it be found.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  auto lock = lockTree();
  Window* found = findWindowLocked(parent);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const LONG width = found->clientRect.right - found->clientRect.left;
  const LONG height = found->clientRect.bottom - found->clientRect.top;
  // Right and bottom edges lie outside: with a client width of 92, x of 91 is in and 92 is not. A
  // point outside gives null, while one inside that hits no child gives the parent.
  if (point.x < 0 || point.y < 0 || point.x >= width || point.y >= height) return nullptr;
  for (Window* child : found->children) {
    if ((flags & CWP_SKIPINVISIBLE) && !(child->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (child->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (child->exStyle & WS_EX_TRANSPARENT)) continue;
    const RECT& r = child->windowRect;
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return child->handle;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }

HWND WindowFromPoint(POINT point) {
  auto lock = lockTree();
  const std::vector<HWND> windows = windowsAtLocked(point);
  return windows.empty() ? nullptr : windows.front();
}

// ======================================================== showing, states

BOOL ShowWindow(HWND handle, int command) {
  // A snapshot for the choices below, since the lock cannot be held across the messages they lead
  // to. The function returns the earlier visibility and not whether it succeeded.
  bool wasVisible = false;
  bool child = false;
  DWORD style = 0;
  RECT normal{};
  {
    auto lock = lockTree();
    Window* window = findWindowLocked(handle);
    if (!window) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    wasVisible = (window->style & WS_VISIBLE) != 0;
    child = window->isChild();
    style = window->style;
    normal = window->normalRect;
  }
  UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;
  bool show = true;
  RECT target{};
  bool resize = false;
  DWORD setState = 0;
  DWORD clearState = 0;
  WPARAM sizeKind = SIZE_RESTORED;
  switch (command) {
    case SW_HIDE:
      // Hiding a hidden window ends here with no message sent.
      if (!wasVisible) return FALSE;
      show = false;
      flags |= SWP_NOACTIVATE;
      break;
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
      // Minimizing changes the state bits but not the rectangle, as resize stays false.
      setState = WS_MINIMIZE;
      clearState = WS_MAXIMIZE;
      sizeKind = SIZE_MINIMIZED;
      flags |= SWP_NOACTIVATE;
      break;
    case SW_SHOWMAXIMIZED: {
      setState = WS_MAXIMIZE;
      clearState = WS_MINIMIZE;
      sizeKind = SIZE_MAXIMIZED;
      if (!child) {
        RECT area = workArea();
        const int frame = GetSystemMetrics((style & WS_THICKFRAME) ? SM_CXFRAME : SM_CXDLGFRAME);
        // The frame is pushed out past the work area so that the inside fills it. For 0,0 to
        // 1024,738 and a thick frame of 4 the target is -4,-4 to 1028,742.
        target = RECT{area.left - frame, area.top - frame, area.right + frame, area.bottom + frame};
        resize = true;
      }
      break;
    }
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      if (command == SW_SHOWNOACTIVATE) flags |= SWP_NOACTIVATE;
      // Only a minimized or maximized window has a place to go back to; any other is shown where
      // it is.
      if (style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        clearState = WS_MINIMIZE | WS_MAXIMIZE;
        target = normal;
        resize = true;
      }
      break;
    case SW_SHOWNA:
      // Unlike SW_SHOWNOACTIVATE, this keeps a minimized or maximized window in that state.
      flags |= SWP_NOACTIVATE;
      break;
    case SW_SHOW:
    default:
      break;
  }
  if (child) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
  if (show != wasVisible) send(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  // The handler of WM_SHOWWINDOW may have destroyed the window.
  if (!IsWindow(handle)) return wasVisible;

  if (!show) {
    // The focus leaves a window that is hidden.
    HWND parent = nullptr;
    bool focusInside = false;
    {
      auto lock = lockTree();
      Window* window = findWindowLocked(handle);
      // Worked out before the window is hidden, together with the parent's handle, because hiding
      // sends messages that can move the focus or destroy the window. A focus on any descendant
      // counts as inside.
      Window* focus = findWindowLocked(currentQueue().focus);
      focusInside = window && focus && (focus == window || isDescendant(window, focus));
      if (window && window->isChild()) parent = window->parent->handle;
    }
    setWindowPos(handle, nullptr, 0, 0, 0, 0, flags | SWP_HIDEWINDOW);
    // For a child the focus goes to its parent. A top-level window that was active has handed on
    // its activation within setWindowPos.
    if (focusInside && child) SetFocus(parent);
    return wasVisible;
  }

  if (setState || clearState) {
    auto lock = lockTree();
    if (Window* window = findWindowLocked(handle)) {
      // The rectangle is saved before the state bits change, and only from the normal state. A
      // window that is maximized and then minimized therefore still remembers its place from
      // before both. The bits must be set before setWindowPos runs, or it would store the
      // maximized rectangle as the normal one.
      if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE))) window->normalRect = window->windowRect;
      window->style = (window->style & ~clearState) | setState;
    }
  }
  if (resize) {
    flags &= ~(SWP_NOSIZE | SWP_NOMOVE);
    // Makes setWindowPos ask for the client area again even if the size happens to stay the same,
    // since the style has changed.
    flags |= SWP_FRAMECHANGED;
    setWindowPos(handle, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
                 flags | SWP_SHOWWINDOW);
    if (command == SW_RESTORE || command == SW_SHOWNORMAL || command == SW_SHOWNOACTIVATE ||
        command == SW_SHOWDEFAULT) {
      auto lock = lockTree();
      if (Window* window = findWindowLocked(handle)) window->normalRect = window->windowRect;
    }
  } else {
    setWindowPos(handle, nullptr, 0, 0, 0, 0, flags | SWP_SHOWWINDOW);
  }
  // The rectangle has not changed, so the window is told of its new state here. If it was active,
  // another window takes over.
  if (sizeKind == SIZE_MINIMIZED) {
    send(handle, WM_SIZE, SIZE_MINIMIZED, 0);
    ThreadQueue& queue = currentQueue();
    if (queue.active == handle) activateAnotherThan(handle);
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
  {
    // The inner block ends the lock before another process is asked about a window not found here.
    auto lock = lockTree();
    if (Window* found = findWindowLocked(window)) return isVisibleLocked(found) ? TRUE : FALSE;
  }
  port::RemoteWindow remote;
  return port::queryWindow(window, remote) && (remote.style & WS_VISIBLE) ? TRUE : FALSE;
}

BOOL IsIconic(HWND window) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  return found && (found->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  return found && (found->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

// Gives the normal rectangle even while the window is minimized or maximized, so a caller can
// store where it would be restored to.
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
  if (!placement) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->flags = 0;
  // Visibility is tested first, so a hidden window reports SW_HIDE even if it is also maximized.
  placement->showCmd = !(found->style & WS_VISIBLE)     ? SW_HIDE
                       : (found->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (found->style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                                                        : SW_SHOWNORMAL;
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  placement->rcNormalPosition = found->normalRect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
  if (!placement) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const RECT& r = placement->rcNormalPosition;
  if (!setWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                    SWP_NOZORDER | SWP_NOACTIVATE))
    return FALSE;
  // The result is not checked, because it tells whether the window was visible before and not
  // whether the call worked.
  ShowWindow(window, static_cast<int>(placement->showCmd));
  return TRUE;
}
