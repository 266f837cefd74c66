// A library loaded by the host-double frame's own tests (pnqthdt), shaped as
// the host libraries are: an init export taking the host's callback, a
// window of its own, and a message filter. A message of kAsk reaching the
// filter asks the host for the status and reports the first ink level back
// with code 6; the filter takes it, so the window never sees it.
#include "platform/user/user.h"
#include "ui/util/HostRecords.h"

#include <cstdint>

namespace {

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
constexpr UINT kAsk = WM_APP + 5;

Callback host = nullptr;
HWND window = nullptr;
int seen = 0;

LRESULT procedure(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kAsk) ++seen;
  return DefWindowProcA(target, message, wParam, lParam);
}

}  // namespace

extern "C" HWND HDTInit(Callback callback) {
  host = callback;
  WNDCLASSA type{};
  type.lpfnWndProc = procedure;
  type.lpszClassName = "HostedLibraryWindow";
  RegisterClassA(&type);
  window =
      CreateWindowExA(0, "HostedLibraryWindow", "Hosted", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  return window;
}

extern "C" int HDTFilterDllMsg(MSG* message) {
  if (!message || message->hwnd != window || message->message != kAsk || !host) return 0;
  INKINFO ink{};
  ALIGNINFO align{};
  BYTE bytes[4] = {};
  STATUSERROR error{bytes, 0};
  STATUSINFO status{0, &error, 0, 0, &ink, &align};
  host(1, &status, 0, 0);
  host(6, nullptr, ink.InkPercent1, status.iStatus);
  return 1;
}

extern "C" int HDTSeen() { return seen; }

extern "C" void HDTTerminate() {
  if (window) DestroyWindow(window);
  window = nullptr;
  host = nullptr;
}
