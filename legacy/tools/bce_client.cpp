// A small legacy client: finds its printer by port name through PNQTcomm,
// shows its state, prints a file, then keeps a window with a message loop
// that prints the alerts and notifications the library posts to it, until
// the given number of seconds has passed.
//
//   bce_client PORTNAME [FILE] [SECONDS]
#include "legacy/api/LegacyLibrary.h"
#include "platform/base/commandline.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

template <class F>
F find(HMODULE module, const char* name) {
  // The target type comes from the declaration in LegacyLibrary.h through decltype, so each
  // pointer keeps the signature of its export. The step through void* makes the change of function
  // type explicit.
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// onPort has no parameter for a caller's context, so it hands the printer to main through these
// two globals. They hold 0 until a port was reported.
DWORD foundHandle = 0;
DWORD foundPortType = 0;
void onPort(const unsigned char* record) {
  // Both numbers are 16 bits wide with the low byte first: bytes 0x34, 0x12 at 86 and 87 give the
  // handle 0x1234.
  foundHandle = record[86] | (record[87] << 8);
  foundPortType = record[92] | (record[93] << 8);
  std::printf("port %s: handle %lu, device class %u, port type %lu\n", reinterpret_cast<const char*>(record + 6),
              static_cast<unsigned long>(foundHandle), record[88], static_cast<unsigned long>(foundPortType));
}

LRESULT CALLBACK clientWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= 1524 && message <= 1600) {
    // One wParam carries two numbers: 0x00050012 prints as handle 18 and value 5.
    std::printf("message %u: handle %lu, value %lu, lParam %ld\n", message,
                static_cast<unsigned long>(wParam & 0xFFFF), static_cast<unsigned long>(wParam >> 16),
                static_cast<long>(lParam));
    // Output to a pipe or file is buffered; the flush makes each message visible when it arrives.
    std::fflush(stdout);
    return 0;
  }
  if (message == WM_TIMER) {
    // This puts WM_QUIT in the queue, which ends the message loop in main.
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

constexpr const char* kUsage = "usage: bce_client PORTNAME [FILE] [SECONDS]\n";
constexpr const char* kHelp =
    "usage: bce_client PORTNAME [FILE] [SECONDS]\n"
    "a legacy client for trying the library PNQTcomm by hand, in the root ($PNQT_ROOT): finds the\n"
    "printer of port PORTNAME, shows its state, prints FILE, then prints the alerts and notifications\n"
    "the library posts to its window for SECONDS (default 10).\n"
    "exit codes: 0 done, 1 the library or the printer failed, 2 usage, 6 no system is installed in\n"
    "the root\n";

}  // namespace

int main(int argc, char** argv) {
  platform::answerCommandLine(argc, argv, "bce_client", kHelp, 2);
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "bce_client: %s\n%s", argc < 2 ? "no port named" : "too many arguments", kUsage);
    return 2;
  }
  platform::requireInstalledSystem("bce_client");
  HMODULE library = LoadLibraryA("PNQTcomm.dll");
  if (!library) {
    std::fprintf(stderr, "PNQTcomm cannot be loaded: %lu\n", static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  auto registerApp = find<decltype(&BceRegisterApp)>(library, "BceRegisterApp");
  auto unregisterApp = find<decltype(&BceUnregisterApp)>(library, "BceUnregisterApp");
  auto enumPort = find<decltype(&BceEnumSpecificPort)>(library, "BceEnumSpecificPort");
  auto queryStatus = find<decltype(&BceQueryPrinterStatus)>(library, "BceQueryPrinterStatus");
  auto open = find<decltype(&BceOpen)>(library, "BceOpen");
  auto close = find<decltype(&BceClose)>(library, "BceClose");
  auto startDoc = find<decltype(&BceStartDoc)>(library, "BceStartDoc");
  auto write = find<decltype(&BceWrite)>(library, "BceWrite");
  auto endDoc = find<decltype(&BceEndDoc)>(library, "BceEndDoc");
  auto capture = find<decltype(&BceCaptureAlerts)>(library, "BceCaptureAlerts");
  auto release = find<decltype(&BceReleaseAlerts)>(library, "BceReleaseAlerts");
  auto jobControl = find<decltype(&BceSetJobControlMode)>(library, "BceSetJobControlMode");

  registerApp(0);
  int status = 0;
  // Zero means success here. onPort has then set foundHandle, which the status, capture, job
  // control and print calls below depend on.
  if (enumPort(0, 0xFFF, argv[1], &onPort) == 0) {
    std::fprintf(stderr, "no printer on port %s\n", argv[1]);
    status = 1;
  } else {
    unsigned char record[1032] = {};
    DWORD needed = 0;
    if (queryStatus(0, foundHandle, 0, record, sizeof record, &needed) == 0)
      std::printf("printer state %u\n", record[8]);

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &clientWindow;
    windowClass.lpszClassName = "BceClient";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "BceClient", "bce client", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
    const DWORD mask = 0x400000;
    std::printf("capture: %ld\n", static_cast<long>(capture(0, foundHandle, &mask, window, 0)));
    std::printf("job control: %ld\n", static_cast<long>(jobControl(0, foundHandle, 2, 0)));

    if (argc > 2) {
      std::ifstream in(argv[2], std::ios::binary);
      const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      open(0, foundHandle, 0);
      LONG result = startDoc(foundHandle, foundPortType, argv[2]);
      // Data goes out in blocks of 4096 bytes: a file of 10000 bytes is written as 4096, 4096 and
      // 1808. The first result other than 0 ends the loop. An empty file skips it and still starts
      // and ends a document.
      for (std::size_t at = 0; result == 0 && at < data.size(); at += 4096) {
        DWORD count = static_cast<DWORD>(std::min<std::size_t>(4096, data.size() - at));
        result = write(0, foundHandle, foundPortType, data.data() + at, &count, 0);
      }
      // The document is ended only when its start and every write succeeded; the printer is closed
      // in either case.
      if (result == 0) result = endDoc(foundHandle, foundPortType);
      std::printf("print %s: %ld\n", argv[2], static_cast<long>(result));
      close(0, foundHandle);
    }
    // The arguments go by position, so a time can be given only after a file.
    const UINT seconds = argc > 3 ? static_cast<UINT>(std::atoi(argv[3])) : 10;
    // The timer belongs to the window, so DispatchMessageA brings its WM_TIMER to clientWindow.
    SetTimer(window, 1, seconds * 1000, nullptr);
    // GetMessageA returns 0 for WM_QUIT and -1 on an error; the loop ends on both.
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    // The capture names this window, so it is released before the window is destroyed.
    release(0, foundHandle, 0);
    DestroyWindow(window);
  }
  // Reached with and without a printer, so that each registerApp is paired.
  unregisterApp(0);
  return status;
}
