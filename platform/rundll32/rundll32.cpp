// The system's program that runs an entry of a library:
//   rundll32 LIBRARY,ENTRY REST
// loads LIBRARY, a plain module name looked up where the layer looks
// (the program folder, never the current folder: a library dropped
// beside a document must not run), and calls
//   void ENTRY(HWND window, HINSTANCE library, LPSTR rest, int show)
// with a hidden window of its own, the library's handle, the rest of the
// command line as it stands and SW_SHOWDEFAULT. Every start is recorded in
// the root ("rundll32/calls.log", one line each, tab-separated: what
// happened, the library, the entry, the rest), the call before it is made.
// With the root's setting "rundll32" at "record", a call is recorded
// ("recorded") and not made: tests of a program that starts rundll32 see
// what it asked for without the library acting on it.
// Exit code 0 once the entry returned; ERROR_INVALID_PARAMETER when the
// line names no library and entry, ERROR_INVALID_NAME for a library name
// with a folder, drive or "..", ERROR_MOD_NOT_FOUND and ERROR_PROC_NOT_FOUND
// for what cannot be found.
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace {


using RunEntry = void (*)(HWND window, HINSTANCE library, LPSTR rest, int show);

bool isBlank(char c) { return c == ' ' || c == '\t'; }

struct Request {
  std::string library;
  std::string entry;
  std::string rest;
  bool named = false;  // the line had "LIBRARY,ENTRY"
};

// The words after the program: the first up to a blank is LIBRARY,ENTRY
// (a quoted library keeps its blanks); the rest is handed on unchanged.
Request parse(const std::string& line) {
  std::size_t at = 0;
  if (at < line.size() && line[at] == '"') {
    const auto close = line.find('"', at + 1);
    at = close == std::string::npos ? line.size() : close + 1;
  } else {
    while (at < line.size() && !isBlank(line[at])) ++at;
  }
  while (at < line.size() && isBlank(line[at])) ++at;
  std::string target;
  if (at < line.size() && line[at] == '"') {
    const auto close = line.find('"', at + 1);
    target = line.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1);
    at = close == std::string::npos ? line.size() : close + 1;
  }
  while (at < line.size() && !isBlank(line[at])) target += line[at++];
  while (at < line.size() && isBlank(line[at])) ++at;
  Request request;
  request.rest = line.substr(at);
  const auto comma = target.find(',');
  if (comma == std::string::npos) {
    request.library = target;
    return request;
  }
  request.library = target.substr(0, comma);
  request.entry = target.substr(comma + 1);
  request.named = !request.library.empty() && !request.entry.empty();
  return request;
}

void record(const char* what, const Request& request) {
  const std::string folder = platform::rootPath() + "/rundll32";
  ::mkdir(folder.c_str(), 0700);
  std::ofstream log(folder + "/calls.log", std::ios::app);
  log << what << '\t' << request.library << '\t' << request.entry << '\t' << request.rest << '\n';
}

LRESULT CALLBACK hiddenProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

int main() {
  Request request = parse(GetCommandLineA());
  if (!request.named) {
    record("bad command line", request);
    return static_cast<int>(ERROR_INVALID_PARAMETER);
  }
  if (!platform::isPlainModuleName(request.library) || request.library.find("..") != std::string::npos) {
    record("refused library", request);
    return static_cast<int>(ERROR_INVALID_NAME);
  }
  if (platform::rootSetting("rundll32") == "record") {
    record("recorded", request);
    return 0;
  }
  HMODULE library = LoadLibraryA(request.library.c_str());
  if (!library) {
    record("no library", request);
    return static_cast<int>(ERROR_MOD_NOT_FOUND);
  }
  auto entry = reinterpret_cast<RunEntry>(reinterpret_cast<void (*)()>(GetProcAddress(library, request.entry.c_str())));
  if (!entry) {
    record("no entry", request);
    FreeLibrary(library);
    return static_cast<int>(ERROR_PROC_NOT_FOUND);
  }
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = hiddenProc;
  windowClass.lpszClassName = "RunDLL";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "RunDLL", "", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  record("called", request);
  entry(window, reinterpret_cast<HINSTANCE>(library), request.rest.data(), SW_SHOWDEFAULT);
  if (window) DestroyWindow(window);
  FreeLibrary(library);
  return 0;
}
