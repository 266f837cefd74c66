/*
 * Prepares the surroundings the monitor expects (configuration library, registered programs,
 * printers, log switch) and reads back the traces it leaves in files, the registry and the tray.
 * The monitor and the programs it starts work on their own time, so the waiting functions all go
 * through waitForFile, which rereads the file after each change in its folder until a condition
 * holds or the time is up. The log files are appended to or kept between calls, so counts are
 * totals and not what is new since the last look. Setup functions return false at the first step
 * that fails.
 */
#include "scan/monitor/testing/MonitorTesting.h"

#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"
#include "platform/user/user.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>

namespace monitor_testing {

namespace {

constexpr const char* kRoot = "Software\\DravikInkjet";
constexpr const char* kModel = "Sablequist R7430";

// A file that does not exist yet gives an empty list, so the waits can start before the first
// writer has run.
std::vector<std::string> lines(const std::string& hostPath) {
  std::ifstream in(hostPath);
  std::vector<std::string> result;
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

std::string wholeFile(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits until the condition on the file holds, waking whenever a file of
// its folder changes (the writers are other processes that tell nobody).
bool waitForFile(const std::string& hostPath, const std::function<bool()>& condition, std::chrono::milliseconds bound) {
  // The watch is on the folder because the file itself may not exist yet. The folder is created
  // first, as inotify can only watch what is there; just its last level is made.
  const std::string folder = hostPath.substr(0, hostPath.find_last_of('/'));
  ::mkdir(folder.c_str(), 0700);
  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  // Without inotify the condition is tested once and there is no wait.
  if (watch < 0) return condition();
  ::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
  const auto deadline = std::chrono::steady_clock::now() + bound;
  // Tested only after the watch is in place: a change made before it is seen here, and a later one
  // wakes the poll. In the other order a write in between would be missed until the time ran out.
  bool met = condition();
  while (!met) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd ready{watch, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left)) > 0) {
      char events[4096];
      // Empties the queue, since leftover events would make the next poll return at once. What
      // they say does not matter, and the non-blocking descriptor ends the loop when nothing is
      // left.
      while (::read(watch, events, sizeof events) > 0) {
      }
    }
    // Tested after a timeout too, so a change at the last moment still counts.
    met = condition();
  }
  ::close(watch);
  return met;
}

bool waitForLines(const std::string& hostPath, std::size_t count, std::chrono::milliseconds bound) {
  return waitForFile(hostPath, [&] { return lines(hostPath).size() >= count; }, bound);
}

std::string scanLogPath() {
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  std::string host;
  platform::toHostPath(std::string(windows) + "\\pnqtscan.log", host);
  return host;
}

std::vector<BYTE> iconBits(HICON icon) {
  ICONINFO info{};
  // GetIconInfo hands over copies of both bitmaps, which is why they are deleted below; otherwise
  // each comparison would leak two.
  if (!icon || !GetIconInfo(icon, &info)) return {};
  BITMAP bitmap{};
  GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
  std::vector<BYTE> bits(static_cast<std::size_t>(bitmap.bmWidthBytes) * static_cast<std::size_t>(bitmap.bmHeight));
  if (!bits.empty()) GetBitmapBits(info.hbmColor, static_cast<LONG>(bits.size()), bits.data());
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bits;
}

}  // namespace

bool installEditionConfiguration() {
  char folder[MAX_PATH] = {};
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(folder), sizeof folder, &needed))
    return false;
  const std::string three = std::string(folder) + "\\3\\";
  // Creates each level in turn, starting after the drive's "C:\". For "C:\a\3\" it makes "C:\a"
  // and then "C:\a\3"; the closing backslash is what brings in the last level. Results are ignored
  // because existing folders fail too, and the copy below shows whether the path is there.
  for (std::size_t at = three.find('\\', 3); at != std::string::npos; at = three.find('\\', at + 1))
    CreateDirectoryA(three.substr(0, at).c_str(), nullptr);
  const std::string source = std::string(platform::kProgramFolderWindowsPath) + "\\wxhdcfg.so";
  // FALSE lets the copy replace one left by an earlier test.
  return CopyFileA(source.c_str(), (three + "pnqtcfg.so").c_str(), FALSE) != FALSE;
}

std::string centerKey() { return std::string(kRoot) + "\\" + kModel + "\\AIO"; }

bool registerProgramDoubles() {
  const std::string path = platform::programFolder() + "/scan_monitor_program_double";
  for (const char* name : {"pnqtaiox", "pnqtpswx", "glyphen"})
    if (!platform::registerProgram(name, path)) return false;
  return true;
}

std::vector<std::string> startedPrograms() { return lines(platform::rootPath() + "/monitor-programs.log"); }

bool waitForPrograms(std::size_t count, std::chrono::milliseconds bound) {
  return waitForLines(platform::rootPath() + "/monitor-programs.log", count, bound);
}

std::vector<std::string> rundllCalls() { return lines(platform::rootPath() + "/rundll32/calls.log"); }

std::vector<std::string> rundllRequests() {
  std::vector<std::string> requests;
  // Drops the first field: "x<TAB>lib<TAB>entry" becomes "lib<TAB>entry". A line without a tab
  // stays whole, because npos + 1 wraps to 0.
  for (const std::string& call : rundllCalls()) requests.push_back(call.substr(call.find('\t') + 1));
  return requests;
}

bool waitForRundllCalls(std::size_t count, std::chrono::milliseconds bound) {
  return waitForLines(platform::rootPath() + "/rundll32/calls.log", count, bound);
}

std::map<std::string, std::vector<BYTE>> waitingRequests() {
  std::map<std::string, std::vector<BYTE>> found;
  HKEY key = nullptr;
  // A missing key gives the same empty map as a key without requests.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, centerKey().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return found;
  for (DWORD index = 0;; ++index) {
    char name[256] = {};
    // Both lengths are set afresh in each pass, because RegEnumValueA overwrites them with the
    // lengths it found. A record has 312 bytes and fits the buffer easily.
    DWORD nameLength = sizeof name;
    BYTE data[1024] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    if (std::strncmp(name, kScanMsgDataPrefix, std::strlen(kScanMsgDataPrefix)) == 0 && type == REG_BINARY)
      found[name] = std::vector<BYTE>(data, data + size);
  }
  RegCloseKey(key);
  return found;
}

DEVMON_REQUEST_DATA recordOf(const std::vector<BYTE>& bytes) {
  DEVMON_REQUEST_DATA record{};
  // A short value leaves the remaining fields zero and a long one is cut, so a test that cares
  // about the exact size must check the bytes themselves.
  std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
  return record;
}

bool installPrinter(const std::string& name, const std::string& port, const std::string& originalName) {
  // PRINTER_INFO_2A takes writable char pointers, hence the local copies, which must outlive the
  // AddPrinterA call.
  std::string printerName = name;
  std::string portName = port;
  char driver[] = "PNQT Driver";
  PRINTER_INFO_2A info{};
  info.pPrinterName = printerName.data();
  info.pPortName = portName.data();
  info.pDriverName = driver;
  HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!printer) return false;
  char value[] = "OriginalFriendlyName";
  std::string original = originalName;
  // The size counts the terminator, as REG_SZ data requires.
  const DWORD set = SetPrinterDataA(printer, value, REG_SZ, reinterpret_cast<LPBYTE>(original.data()),
                                    static_cast<DWORD>(original.size() + 1));
  ClosePrinter(printer);
  return set == ERROR_SUCCESS;
}

bool enableScanLog() {
  HKEY key = nullptr;
  const std::string path = std::string(kRoot) + "\\" + kModel + "\\Scan";
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const DWORD all = 0xFFFFFFFFu;
  const LONG set = RegSetValueExA(key, "logger", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&all), sizeof all);
  RegCloseKey(key);
  return set == ERROR_SUCCESS;
}

std::string scanLogText() { return wholeFile(scanLogPath()); }

bool waitForScanLog(const std::string& text, std::chrono::milliseconds bound) {
  const std::string path = scanLogPath();
  return waitForFile(path, [&] { return wholeFile(path).find(text) != std::string::npos; }, bound);
}

UINT shownTrayIcon(HWND window, HINSTANCE resources) {
  // Only the window's first icon is examined. The result 1 means that it shows an icon whose
  // picture is none of the three, or could not be read.
  for (const platform::shell::TrayIcon& icon : platform::shell::trayIcons()) {
    if (icon.window != window) continue;
    const std::vector<BYTE> shown = iconBits(icon.icon);
    // Pictures are compared because the tray's handle need not equal a freshly loaded one. The
    // test for empty matters: two unreadable icons would both give no bits and pass as equal.
    for (UINT id : {131u, 132u, 135u})
      if (!shown.empty() && iconBits(LoadIconA(resources, MAKEINTRESOURCEA(id))) == shown) return id;
    return 1;
  }
  return 0;
}

}  // namespace monitor_testing
