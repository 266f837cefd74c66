// The test driver's work inside the process that owns the window. See
// Driving.h.
#include "platform/user/Driving.h"

#include "platform/user/MessageQueue.h"
#include "platform/user/controls/Control.h"

#include <algorithm>

namespace platform::user::driving {

bool menuShows() {
  for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) {
    char name[16] = {};
    GetClassNameA(top, name, sizeof name);
    if (std::string(name) == "#32768" && IsWindowVisible(top)) return true;
  }
  return false;
}

std::uint64_t menuLoopsEnded(DWORD threadId) {
  auto queue = queueOfThread(threadId);
  if (!queue) return ~std::uint64_t{0};
  return queue->menuLoopsEnded.load();
}

bool settle(HWND window, bool menuShowed, DWORD timeout, const std::function<bool()>& abandon) {
  // Input that closes its window is done once the window is gone or hidden:
  // the rest of it (a key's release) may never be taken. Likewise input
  // that ends a menu loop: the thread may not take messages after it.
  HWND top = GetAncestor(window, GA_ROOT);
  const bool shown = top && IsWindowVisible(top);
  return waitForQueueToDrain(window, timeout, [&] {
    return !IsWindow(window) || (shown && (!IsWindow(top) || !IsWindowVisible(top))) ||
           (menuShowed && !menuShows()) || (abandon && abandon());
  });
}

HWND focusOf(HWND window, DWORD timeout) {
  HWND focused = nullptr;
  runOnWindowThread(window, [&] { focused = GetFocus(); }, timeout);
  return focused;
}

bool focusOn(HWND window, DWORD timeout) {
  HWND parent = GetParent(window);
  char name[16] = {};
  if (parent) GetClassNameA(parent, name, sizeof name);
  if (parent && std::string(name) == "#32770" && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
    return runOnWindowThread(
        window, [&] { SendMessageA(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(window), TRUE); }, timeout);
  return runOnWindowThread(window, [&] { SetFocus(window); }, timeout);
}

std::vector<std::string> itemTexts(HWND control) {
  std::vector<std::string> texts;
  const LRESULT count = SendMessageA(control, kItemCountAsUser, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // The controls copy the whole item text; no item of ours comes near this.
    std::vector<char> buffer(65536, '\0');
    SendMessageA(control, kItemTextAsUser, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.back() = '\0';
    texts.emplace_back(buffer.data());
  }
  return texts;
}

bool saveAsPng(HWND window, const std::string& hostPath) {
  RECT rect{};
  if (!GetWindowRect(window, &rect)) return false;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max<LONG>(1, rect.right - rect.left),
                                          std::max<LONG>(1, rect.bottom - rect.top));
  HGDIOBJ previous = SelectObject(memory, bitmap);
  const bool printed = PrintWindow(window, memory, 0) != FALSE;
  // A shaped window shows nothing outside its region: the picture shows
  // white there, as a plain desktop behind it would.
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  if (GetWindowRgn(window, shape) != ERROR) {
    HRGN outside = CreateRectRgn(0, 0, rect.right - rect.left, rect.bottom - rect.top);
    CombineRgn(outside, outside, shape, RGN_DIFF);
    FillRgn(memory, outside, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DeleteObject(outside);
  }
  DeleteObject(shape);
  SelectObject(memory, previous);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  const bool saved = printed && saveBitmapAsPng(bitmap, hostPath) == ERROR_SUCCESS;
  DeleteObject(bitmap);
  return saved;
}

}  // namespace platform::user::driving
