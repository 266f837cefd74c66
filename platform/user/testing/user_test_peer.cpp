// The other process of the window system's cross-process tests and
// benchmarks. Started with CreateProcessA; its first argument names what it
// does:
//   window <title> <ready-event>   makes a top-level window of the class
//                                  "PeerWindow" with that title, sets the
//                                  named event and runs its loop until the
//                                  window is destroyed (exit code 0)
//   busy <ready-event> <arrived-event> <release-event>
//                                  makes two shown top-level windows of
//                                  that class, "Peer Busy" on the main
//                                  thread and "Peer Free" on another one,
//                                  sets the ready event and runs both loops
//                                  until "Peer Busy" is destroyed
//   clipboard-put <format> <host-file> [<format> <host-file> ...]
//                                  empties the clipboard and puts each
//                                  file's bytes on it as that format (a
//                                  number, or a name it registers)
//   clipboard-hold <ready-event> <release-event>
//                                  opens the clipboard, sets the ready
//                                  event and keeps it open until the
//                                  release event is set
//   clipboard-leave-open           opens the clipboard and ends (exit 0)
// The window answers:
//   WM_COPYDATA            dwData + the sum of the bytes; dwData 99 also
//                          makes the bytes its title
//   "PNQT peer ask"        (registered) wParam * 3
//   "PNQT peer ask back"   (registered) sends WM_COPYDATA "from peer" to the
//                          window in wParam and answers its result + 1
//   WM_USER + 1 (posted)   posts WM_USER + 2 with lParam 5 to the window in wParam
//   WM_SETTINGCHANGE       makes the text in lParam its title
//   WM_USER + 3 (posted)   busy: waits (30 s at most) for the release event,
//                          setting the arrived event as soon as a message is
//                          sent to its thread meanwhile
//   WM_LBUTTONDOWN         adds " clicked" to its title
//   WM_DESTROY             ends the loop
// Any failure answers 100 + a step number.
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

UINT askMessage = 0;
UINT askBackMessage = 0;
HANDLE arrivedEvent = nullptr;
HANDLE releaseEvent = nullptr;

// Busy until released, but tells when something is sent to the thread: a
// sender waiting on this thread shows.
void beBusy() {
  const DWORD woke = MsgWaitForMultipleObjects(1, &releaseEvent, FALSE, 30000, QS_SENDMESSAGE);
  if (woke == WAIT_OBJECT_0 + 1) {
    SetEvent(arrivedEvent);
    WaitForSingleObject(releaseEvent, 30000);
  }
}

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
      if (copy->dwData == 99)
        SetWindowTextA(hwnd, std::string(reinterpret_cast<const char*>(bytes), copy->cbData).c_str());
      return sum;
    }
    case WM_USER + 1:
      PostMessageA(reinterpret_cast<HWND>(wParam), WM_USER + 2, 0, 5);
      return 0;
    case WM_USER + 3:
      beBusy();
      return 0;
    case WM_LBUTTONDOWN: {
      char title[128] = {};
      GetWindowTextA(hwnd, title, sizeof title);
      SetWindowTextA(hwnd, (std::string(title) + " clicked").c_str());
      return 0;
    }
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

int runLoop() {
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

HWND makeWindow(const char* title, DWORD style, int x) {
  return CreateWindowExA(0, "PeerWindow", title, style, x, 0, 200, 150, nullptr, nullptr, nullptr, nullptr);
}

bool signal(const char* name) {
  HANDLE event = OpenEventA(EVENT_ALL_ACCESS, FALSE, name);
  const bool set = event && SetEvent(event);
  if (event) CloseHandle(event);
  return set;
}

}  // namespace

// Empties the clipboard and puts the files' bytes on it.
int putOnClipboard(int argc, char** argv) {
  if (argc < 4 || argc % 2) return 110;
  if (!OpenClipboard(nullptr)) return 111;
  if (!EmptyClipboard()) return 112;
  for (int i = 2; i + 1 < argc; i += 2) {
    char* end = nullptr;
    UINT format = static_cast<UINT>(std::strtoul(argv[i], &end, 10));
    if (*end) format = RegisterClipboardFormatA(argv[i]);
    std::ifstream file(argv[i + 1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!format || !block) return 113;
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    if (!SetClipboardData(format, block)) return 114;
  }
  return CloseClipboard() ? 0 : 115;
}

int main(int argc, char** argv) {
  if (argc < 2) return 100;
  const std::string command = argv[1];
  auto arg = [&](int i) -> const char* { return i < argc ? argv[i] : ""; };

  if (command == "clipboard-put") return putOnClipboard(argc, argv);
  if (command == "clipboard-leave-open") return OpenClipboard(nullptr) ? 0 : 111;
  if (command == "clipboard-hold") {
    HANDLE release = OpenEventA(EVENT_ALL_ACCESS, FALSE, arg(3));
    if (!release || !OpenClipboard(nullptr)) return 111;
    if (!signal(arg(2))) return 104;
    WaitForSingleObject(release, 30000);
    return CloseClipboard() ? 0 : 115;
  }

  askMessage = RegisterWindowMessageA("PNQT peer ask");
  askBackMessage = RegisterWindowMessageA("PNQT peer ask back");
  if (!askMessage || !askBackMessage) return 101;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = peerProc;
  windowClass.lpszClassName = "PeerWindow";
  if (!RegisterClassA(&windowClass)) return 102;

  if (command == "window") {
    if (!makeWindow(arg(2), WS_OVERLAPPEDWINDOW, 0)) return 103;
    if (!signal(arg(3))) return 104;
    return runLoop();
  }
  if (command == "busy") {
    arrivedEvent = OpenEventA(EVENT_ALL_ACCESS, FALSE, arg(3));
    releaseEvent = OpenEventA(EVENT_ALL_ACCESS, FALSE, arg(4));
    if (!arrivedEvent || !releaseEvent) return 105;
    if (!makeWindow("Peer Busy", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0)) return 103;
    HANDLE made = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HWND free = nullptr;
    std::thread other([&] {
      free = makeWindow("Peer Free", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300);
      SetEvent(made);
      if (free) runLoop();
    });
    const bool ready = WaitForSingleObject(made, 10000) == WAIT_OBJECT_0 && free && signal(arg(2));
    const int code = ready ? runLoop() : 106;
    if (free) PostMessageA(free, WM_CLOSE, 0, 0);
    other.join();
    CloseHandle(made);
    return code;
  }
  return 100;
}
