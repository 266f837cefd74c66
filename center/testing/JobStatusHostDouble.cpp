// The job-status host's double ("pnqtjswx.exe", registered in the root by
// the tests): started with "/F=<device>" and "/C=<style>", it shows the
// window the task progress looks for ("PNQTDORA - <device> Scan"), records
// each start (its arguments, then on a "program" line the program as the
// command line names it) and each status message in "jobstatus-host.log" of
// the root, and asks to cancel (posts 1427 to the notification window of the
// messages) once an update reaches the percent of the root's setting
// "jobstatus.cancelat". With "jobstatus.window" = "none" it starts and ends
// without a window. It ends after the finished (1426) or cancelled (1428)
// message, when nothing came for a minute, or three seconds after it asked
// to cancel.
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr UINT kCancelRequest = 1427;
constexpr UINT kCancelled = 1428;
constexpr DWORD kFinished = 1426;
constexpr UINT_PTR kIdleTimer = 1;
constexpr UINT kIdleMilliseconds = 60000;
constexpr UINT kAfterCancelMilliseconds = 3000;

int cancelAt = 0;
bool cancelAsked = false;

void record(const std::string& line) {
  std::ofstream log(platform::rootPath() + "/jobstatus-host.log", std::ios::app);
  log << line << '\n';
}

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (!data || data->cbData != 20 || !data->lpData) {
        record("bad block");
        return FALSE;
      }
      const auto* block = static_cast<const DWORD*>(data->lpData);
      std::string line = "data\t" + std::to_string(data->dwData);
      for (int i = 0; i < 4; ++i) line += "\t" + std::to_string(block[i]);
      line += "\t" + std::string(block[4] ? "window" : "none");
      record(line);
      if (!cancelAsked) SetTimer(window, kIdleTimer, kIdleMilliseconds, nullptr);
      if (data->dwData == 1425 && cancelAt > 0 && !cancelAsked && static_cast<int>(block[0]) >= cancelAt) {
        cancelAsked = true;
        PostMessageA(reinterpret_cast<HWND>(static_cast<UINT_PTR>(block[4])), kCancelRequest, 0, 0);
        record("asked to cancel");
        // The task stops; it may not say so: the host ends soon all the same.
        SetTimer(window, kIdleTimer, kAfterCancelMilliseconds, nullptr);
      }
      if (data->dwData == kFinished) PostMessageA(window, WM_CLOSE, 0, 0);
      return TRUE;
    }
    case kCancelled:
      record("cancelled");
      PostMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_TIMER:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string device;
  int style = 0;
  std::string line = "start";
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    line += "\t" + argument;
    if (argument.rfind("/F=", 0) == 0) device = argument.substr(3);
    if (argument.rfind("/C=", 0) == 0) style = std::atoi(argument.c_str() + 3);
  }
  record(line);
  const std::vector<std::string> command = platform::splitCommandLine(GetCommandLineA());
  record("program\t" + (command.empty() ? std::string() : command[0]));
  if (platform::rootSetting("jobstatus.window") == "none") return 0;
  cancelAt = std::atoi(platform::rootSetting("jobstatus.cancelat", "0").c_str());

  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = hostProc;
  windowClass.lpszClassName = "JobStatusHostDouble";
  RegisterClassA(&windowClass);
  const std::string title = "PNQTDORA - " + device + (style >= 0 ? " Scan" : "");
  HWND window = CreateWindowExA(0, "JobStatusHostDouble", title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                nullptr, nullptr, nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOW);
  SetTimer(window, kIdleTimer, kIdleMilliseconds, nullptr);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
