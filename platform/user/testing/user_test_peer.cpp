// The other process of the window system's cross-process tests and
// benchmarks. Started with CreateProcessA; its first argument names what it
// does:
//   window <title> <ready-event>   makes a top-level window of the class
//                                  "PeerWindow" with that title, sets the
//                                  named event and runs its loop until the
//                                  window is destroyed (exit code 0)
// The window answers:
//   WM_COPYDATA            dwData + the sum of the bytes; dwData 99 also
//                          makes the bytes its title
//   "PNQT peer ask"        (registered) wParam * 3
//   "PNQT peer ask back"   (registered) sends WM_COPYDATA "from peer" to the
//                          window in wParam and answers its result + 1
//   WM_USER + 1 (posted)   posts WM_USER + 2 with lParam 5 to the window in wParam
//   WM_SETTINGCHANGE       makes the text in lParam its title
//   WM_DESTROY             ends the loop
// Any failure answers 100 + a step number.
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

#include <cstring>
#include <string>

namespace {

UINT askMessage = 0;
UINT askBackMessage = 0;

LRESULT CALLBACK peerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == askMessage && askMessage) return static_cast<LRESULT>(wParam * 3);
  if (message == askBackMessage && askBackMessage) {
    const char text[] = "from peer";
    COPYDATASTRUCT copy{7, sizeof text, const_cast<char*>(text)};
    return SendMessageA(reinterpret_cast<HWND>(wParam), WM_COPYDATA, reinterpret_cast<WPARAM>(hwnd),
                        reinterpret_cast<LPARAM>(&copy)) +
           1;
  }
  switch (message) {
    case WM_COPYDATA: {
      const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (!copy) return 0;
      LRESULT sum = static_cast<LRESULT>(copy->dwData);
      const auto* bytes = static_cast<const unsigned char*>(copy->lpData);
      for (DWORD i = 0; i < copy->cbData; ++i) sum += bytes[i];
      if (copy->dwData == 99) SetWindowTextA(hwnd, std::string(reinterpret_cast<const char*>(bytes), copy->cbData).c_str());
      return sum;
    }
    case WM_USER + 1:
      PostMessageA(reinterpret_cast<HWND>(wParam), WM_USER + 2, 0, 5);
      return 0;
    case WM_SETTINGCHANGE:
      if (lParam) SetWindowTextA(hwnd, reinterpret_cast<LPCSTR>(lParam));
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 100;
  const std::string command = argv[1];
  auto arg = [&](int i) -> const char* { return i < argc ? argv[i] : ""; };

  if (command == "window") {
    askMessage = RegisterWindowMessageA("PNQT peer ask");
    askBackMessage = RegisterWindowMessageA("PNQT peer ask back");
    if (!askMessage || !askBackMessage) return 101;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = peerProc;
    windowClass.lpszClassName = "PeerWindow";
    if (!RegisterClassA(&windowClass)) return 102;
    HWND window = CreateWindowExA(0, "PeerWindow", arg(2), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    if (!window) return 103;
    HANDLE ready = OpenEventA(EVENT_ALL_ACCESS, FALSE, arg(3));
    if (!ready || !SetEvent(ready)) return 104;
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
  }
  return 100;
}
