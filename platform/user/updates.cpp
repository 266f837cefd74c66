// Update areas: invalidation, validation and the windows that need
// WM_PAINT.
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"

#include <algorithm>

namespace platform::user {
namespace {

RECT clientSize(Window* window) {
  return RECT{0, 0, window->clientRect.right - window->clientRect.left,
              window->clientRect.bottom - window->clientRect.top};
}

// The result may alias an input, since each edge is read before it is overwritten. Rectangles that
// merely touch do not overlap: 0..10 and 10..20 give left 10 and right 10, hence false.
bool intersect(RECT& out, const RECT& a, const RECT& b) {
  out.left = std::max(a.left, b.left);
  out.top = std::max(a.top, b.top);
  out.right = std::min(a.right, b.right);
  out.bottom = std::min(a.bottom, b.bottom);
  return out.left < out.right && out.top < out.bottom;
}

bool contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Depth first, a parent before its children, so backgrounds come before what lies on them. A
// hidden window rules out its whole subtree, but a window of another thread is still searched for
// descendants of this one.
Window* firstToPaint(Window* window, DWORD threadId) {
  if (!(window->style & WS_VISIBLE)) return nullptr;
  if (window->hasUpdate && window->threadId == threadId) return window;
  for (Window* child : window->children)
    if (Window* found = firstToPaint(child, threadId)) return found;
  return nullptr;
}

void validateTree(Window* window, const RECT* rect) {
  validateLocked(window, rect);
  for (Window* child : window->children) validateTree(child, nullptr);
}

}  // namespace

// Expects the tree lock to be held. `rect` is in the window's client coordinates, null meaning the
// whole client area; it is clipped to that area, and nothing happens when no part is left.
void invalidateLocked(Window* window, const RECT* rect, bool erase, bool children) {
  if (!window || !window->redrawEnabled || !isVisibleLocked(window)) return;
  RECT area = clientSize(window);
  if (rect && !intersect(area, area, *rect)) return;
  // One bounding rectangle is kept, not a region: (0,0,10,10) joined with (50,50,60,60) becomes
  // (0,0,60,60).
  if (window->hasUpdate) {
    window->updateRect.left = std::min(window->updateRect.left, area.left);
    window->updateRect.top = std::min(window->updateRect.top, area.top);
    window->updateRect.right = std::max(window->updateRect.right, area.right);
    window->updateRect.bottom = std::max(window->updateRect.bottom, area.bottom);
  } else {
    window->updateRect = area;
    window->hasUpdate = true;
  }
  // Only ever set here, so a later invalidation without erase does not cancel an earlier one that
  // asked for it.
  if (erase) window->eraseNeeded = true;
  if (window->queue) window->queue->setPaintPending(true);
  // Without `children` the area still spreads into child windows unless this window clips them;
  // with it, WS_CLIPCHILDREN is ignored at each level below too.
  if (!children && (window->style & WS_CLIPCHILDREN)) return;
  for (Window* child : window->children) {
    // The parent's painting covers the child's frame too (borders, scroll
    // bars): the child draws it again when it paints.
    RECT overFrame{};
    if (child->redrawEnabled && isVisibleLocked(child) && !EqualRect(&child->windowRect, &child->clientRect) &&
        intersect(overFrame, area, child->windowRect))
      child->frameDirty = true;
    // Child rectangles are relative to the parent's client area. With an area of 0..100 and a
    // child starting at 30, the child gets -30..70, which its own call clips to start at 0.
    RECT inChild{area.left - child->clientRect.left, area.top - child->clientRect.top,
                 area.right - child->clientRect.left, area.bottom - child->clientRect.top};
    invalidateLocked(child, &inChild, erase, children);
  }
}

// All or nothing: an update area of (0,0,60,60) stays whole when only (0,0,60,30) is validated,
// because the remainder is not tracked separately.
void validateLocked(Window* window, const RECT* rect) {
  if (!window || !window->hasUpdate) return;
  if (rect && !contains(*rect, window->updateRect)) return;
  window->hasUpdate = false;
  window->eraseNeeded = false;
  window->updateRect = RECT{};
}

// A filter limits the search to that window and its descendants.
HWND windowToPaintLocked(DWORD threadId, HWND filter) {
  Window* root = nullptr;
  if (filter) {
    root = findWindowLocked(filter);
    if (!root) return nullptr;
    Window* found = firstToPaint(root, threadId);
    return found ? found->handle : nullptr;
  }
  for (Window* top : topLevelWindows())
    if (Window* found = firstToPaint(top, threadId)) return found->handle;
  return nullptr;
}

}  // namespace platform::user

using namespace platform::user;

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  auto lock = lockTree();
  if (!window) {
    // Without a window, `rect` is ignored and each top-level window is invalidated whole, children
    // included.
    for (Window* top : topLevelWindows()) invalidateLocked(top, nullptr, erase != FALSE, true);
    return TRUE;
  }
  Window* found = findWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  invalidateLocked(found, rect, erase != FALSE, false);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  auto lock = lockTree();
  Window* found = findWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  validateLocked(found, rect);
  return TRUE;
}

// FALSE means either an unknown window or nothing to update; only the former sets the last error.
// The state is copied under the lock, which is released before WM_ERASEBKGND is sent, so the
// window procedure does not run with the tree locked.
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
  bool needsErase = false;
  RECT area{};
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (!found->hasUpdate) {
      if (rect) *rect = RECT{};
      return FALSE;
    }
    area = found->updateRect;
    needsErase = found->eraseNeeded;
  }
  if (rect) *rect = area;
  if (erase && needsErase) {
    HDC dc = GetDC(window);
    if (dc) {
      const LRESULT erased = send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
      ReleaseDC(window, dc);
      auto lock = lockTree();
      // Looked up again because the handler may have destroyed the window. A zero answer leaves
      // the erase still due.
      if (Window* found = findWindowLocked(window); found && erased) found->eraseNeeded = false;
    }
  }
  return TRUE;
}

// Paints in two passes: handles are gathered under the lock, parents first, then each gets
// WM_PAINT with the lock released. Handles rather than pointers are kept, since a handler may
// destroy windows later in the list.
BOOL UpdateWindow(HWND window) {
  std::vector<HWND> toPaint;
  {
    auto lock = lockTree();
    Window* found = findWindowLocked(window);
    if (!found) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    std::function<void(Window*)> walk = [&](Window* each) {
      if (!(each->style & WS_VISIBLE)) return;
      if (each->hasUpdate && each->threadId == GetCurrentThreadId()) toPaint.push_back(each->handle);
      for (Window* child : each->children) walk(child);
    };
    walk(found);
  }
  for (HWND each : toPaint) {
    bool pending = false;
    {
      auto lock = lockTree();
      Window* found = findWindowLocked(each);
      // An earlier handler may already have painted or validated this window; it is then skipped.
      pending = found && found->hasUpdate;
    }
    if (!pending) continue;
    send(each, WM_PAINT, 0, 0);
    auto lock = lockTree();
    // A handler that does not validate would otherwise leave the window pending.
    if (Window* found = findWindowLocked(each)) validateLocked(found, nullptr);
  }
  return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN, UINT flags) {
  {
    auto lock = lockTree();
    std::vector<Window*> targets;
    if (!window) {
      targets = topLevelWindows();
    } else {
      Window* found = findWindowLocked(window);
      if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
      }
      targets.push_back(found);
    }
    for (Window* target : targets) {
      if (flags & RDW_INVALIDATE) {
        const bool children = (flags & RDW_ALLCHILDREN) != 0;
        // Passing false for children is not enough to spare them, as a window without
        // WS_CLIPCHILDREN still spreads its area. The style is therefore set for the call and
        // restored under the same lock. This flag wins over RDW_ALLCHILDREN.
        if (flags & RDW_NOCHILDREN) {
          const DWORD style = target->style;
          target->style |= WS_CLIPCHILDREN;
          invalidateLocked(target, rect, (flags & RDW_ERASE) != 0, false);
          target->style = style;
        } else {
          invalidateLocked(target, rect, (flags & RDW_ERASE) != 0, children);
        }
        if (flags & RDW_INTERNALPAINT) target->internalPaint = true;
      }
      if (flags & RDW_VALIDATE) {
        if (flags & RDW_ALLCHILDREN) validateTree(target, rect);
        else validateLocked(target, rect);
      }
    }
  }
  // Runs after the lock's scope has ended, because UpdateWindow takes the lock itself and sends
  // messages.
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    if (window) UpdateWindow(window);
    else {
      // Without a window, only the calling thread's top-level windows are painted at once.
      std::vector<HWND> tops;
      {
        auto lock = lockTree();
        for (Window* top : topLevelWindows())
          if (top->threadId == GetCurrentThreadId()) tops.push_back(top->handle);
      }
      for (HWND top : tops) UpdateWindow(top);
    }
  }
  return TRUE;
}
