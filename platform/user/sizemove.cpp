// The move and size loops of a window's frame (see SizeMove.h).
#include "platform/user/SizeMove.h"

#include "platform/user/Window.h"

#include <algorithm>

namespace platform::user {
namespace {

// The edges a size loop moves.
enum Edges : UINT { kNoEdge = 0, kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };

WPARAM sizingEdge(UINT edges) {
  const WPARAM vertical = (edges & kTop) ? WMSZ_TOP : (edges & kBottom) ? WMSZ_BOTTOM : 0;
  const WPARAM horizontal = (edges & kLeft) ? WMSZ_LEFT : (edges & kRight) ? WMSZ_RIGHT : 0;
  // The corners are the sums: WMSZ_TOP + WMSZ_LEFT is WMSZ_TOPLEFT, and so on.
  return vertical + horizontal;
}

// The frame of one loop: where it was, where it is, and the window told of
// every step. WM_GETMINMAXINFO and WM_ENTERSIZEMOVE at the start,
// WM_EXITSIZEMOVE at the end; rectangles are in the coordinates
// SetWindowPos takes (the parent's client area for a child).
class FrameTracker {
 public:
  FrameTracker(HWND window, UINT edges) : window_(window), edges_(edges) {
    GetWindowRect(window, &original_);
    HWND parent = GetParent(window);
    const auto style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    if (parent && (style & WS_CHILD)) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&original_), 2);
    from_ = original_;
    now_ = original_;
    limits_ = sizeLimits(window, style);
    send(window, WM_ENTERSIZEMOVE, 0, 0);
  }
  ~FrameTracker() { send(window_, WM_EXITSIZEMOVE, 0, 0); }
  FrameTracker(const FrameTracker&) = delete;
  FrameTracker& operator=(const FrameTracker&) = delete;

  UINT edges() const { return edges_; }
  // A size loop adds an edge; later travel counts from the frame as it is.
  void addEdge(UINT edge) {
    edges_ |= edge;
    from_ = now_;
  }

  // The frame moved, or its edges, by the pointer's travel since the start
  // (or the last edge added).
  void follow(LONG dx, LONG dy) {
    RECT proposed = from_;
    if (edges_ == kNoEdge) {
      OffsetRect(&proposed, dx, dy);
      send(window_, WM_MOVING, 0, reinterpret_cast<LPARAM>(&proposed));
      place(proposed);
      return;
    }
    if (edges_ & kLeft) proposed.left += dx;
    if (edges_ & kRight) proposed.right += dx;
    if (edges_ & kTop) proposed.top += dy;
    if (edges_ & kBottom) proposed.bottom += dy;
    // Held within the tracking sizes, the edge that does not move staying.
    const LONG width = std::clamp(proposed.right - proposed.left, limits_.ptMinTrackSize.x,
                                  std::max(limits_.ptMinTrackSize.x, limits_.ptMaxTrackSize.x));
    const LONG height = std::clamp(proposed.bottom - proposed.top, limits_.ptMinTrackSize.y,
                                   std::max(limits_.ptMinTrackSize.y, limits_.ptMaxTrackSize.y));
    if (edges_ & kLeft) proposed.left = proposed.right - width;
    else proposed.right = proposed.left + width;
    if (edges_ & kTop) proposed.top = proposed.bottom - height;
    else proposed.bottom = proposed.top + height;
    send(window_, WM_SIZING, sizingEdge(edges_), reinterpret_cast<LPARAM>(&proposed));
    place(proposed);
  }

  void restore() { place(original_); }

 private:
  void place(const RECT& rect) {
    if (EqualRect(&rect, &now_)) return;
    now_ = rect;
    SetWindowPos(window_, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }

  HWND window_;
  UINT edges_;
  RECT original_{};
  RECT from_{};
  RECT now_{};
  MINMAXINFO limits_{};
};

// Where the pointer goes on the window's frame: the middle of the edges
// chosen, the middle of the frame for the rest (the caption's middle for a
// move).
POINT pointerOn(HWND window, UINT edges) {
  RECT screen{};
  GetWindowRect(window, &screen);
  POINT point{(screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2};
  if (edges & kLeft) point.x = screen.left;
  if (edges & kRight) point.x = screen.right - 1;
  if (edges & kTop) point.y = screen.top;
  if (edges & kBottom) point.y = screen.bottom - 1;
  if (edges == kNoEdge) {
    POINT client{0, 0};
    ClientToScreen(window, &client);
    if (client.y > screen.top) point.y = (screen.top + client.y) / 2;
  }
  return point;
}

// The pointer never leaves the screen; a routed event's point may say
// otherwise, and its travel then stops at the edge.
POINT onScreen(POINT point) {
  point.x = std::clamp<LONG>(point.x, 0, std::max(0, GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1));
  point.y = std::clamp<LONG>(point.y, 0, std::max(0, GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1));
  return point;
}

}  // namespace

void moveWithMouse(HWND window) {
  // A press that was released before this began (a late WM_NCLBUTTONDOWN)
  // moves nothing.
  if (GetKeyState(VK_LBUTTON) >= 0) return;
  // Where the pointer was when the press that began this was taken (a
  // press the window posted itself carries client coordinates).
  const DWORD position = GetMessagePos();
  const POINT from{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  FrameTracker frame(window, kNoEdge);
  const bool finished = mouseLoop(window, [&](const MSG& message, bool released) {
    const POINT at = onScreen(message.pt);
    frame.follow(at.x - from.x, at.y - from.y);
    return !released;
  });
  if (!finished) frame.restore();
}

void moveOrSizeWithKeys(HWND window, bool sizing) {
  // The pointer stands where the frame is taken; the keys move it, and the
  // frame follows its travel as it follows the mouse's.
  POINT start = pointerOn(window, kNoEdge);
  POINT pointer = start;
  SetCursorPos(pointer.x, pointer.y);
  FrameTracker frame(window, kNoEdge);
  SetCapture(window);
  bool keep = false;
  bool done = false;
  MSG message{};
  while (!done && GetCapture() == window && nextLoopMessage(message)) {
    const UINT kind = message.message;
    if (kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN) {
      const auto key = static_cast<UINT>(message.wParam);
      if (key == VK_RETURN || key == VK_ESCAPE) {
        keep = key == VK_RETURN;
        done = true;
        continue;
      }
      if (key < VK_LEFT || key > VK_DOWN) continue;
      const bool across = key == VK_LEFT || key == VK_RIGHT;
      const UINT axis = across ? (kLeft | kRight) : (kTop | kBottom);
      if (sizing && !(frame.edges() & axis)) {
        // The first arrow of an axis chooses its edge; the pointer goes there.
        frame.addEdge(key == VK_LEFT ? kLeft : key == VK_RIGHT ? kRight : key == VK_UP ? kTop : kBottom);
        start = pointer = pointerOn(window, frame.edges());
        SetCursorPos(pointer.x, pointer.y);
        continue;
      }
      const LONG step = GetKeyState(VK_CONTROL) < 0 ? 1 : 8;
      const LONG sign = (key == VK_LEFT || key == VK_UP) ? -1 : 1;
      (across ? pointer.x : pointer.y) += sign * step;
      SetCursorPos(pointer.x, pointer.y);
      frame.follow(pointer.x - start.x, pointer.y - start.y);
      continue;
    }
    if (kind >= WM_KEYFIRST && kind <= WM_KEYLAST) continue;  // the loop owns the keyboard
    if (kind == WM_MOUSEMOVE || kind == WM_NCMOUSEMOVE) {
      // Size follows the pointer once an edge is chosen.
      if (!sizing || frame.edges() != kNoEdge) {
        pointer = onScreen(message.pt);
        frame.follow(pointer.x - start.x, pointer.y - start.y);
      }
      continue;
    }
    if (kind == WM_LBUTTONDOWN || kind == WM_NCLBUTTONDOWN || kind == WM_RBUTTONDOWN || kind == WM_NCRBUTTONDOWN) {
      keep = true;
      done = true;
      continue;
    }
    if ((kind >= WM_MOUSEFIRST && kind <= WM_MOUSELAST) || (kind >= WM_NCMOUSEMOVE && kind <= WM_NCMBUTTONDBLCLK))
      continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (!keep) frame.restore();
  if (GetCapture() == window) ReleaseCapture();
}

}  // namespace platform::user
