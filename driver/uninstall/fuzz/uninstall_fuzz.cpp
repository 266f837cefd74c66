// What the uninstaller reads from the machine it cleans: the driver's file
// lists (multi-strings of its own and of other drivers, single names), the
// execute lines of its printer INF, a shared-file count, and the restart's
// [Rename] lines of WinInit.Ini that it adds to and the system replays.
// The input is seven parts separated by "\n##\n": the model's dependent
// files, another driver's, the model's "Driver" value, an execute command,
// an INF, WinInit.Ini, a path to delete at restart. Whatever they hold, the
// list keeps bare names only, only an ".exe" of the product is accepted to
// run (nothing runs here), and the replay stays inside the root.
#include "driver/uninstall/FileRemoval.h"
#include "driver/uninstall/Model.h"
#include "driver/uninstall/ProgramRunner.h"
#include "platform/devices/devices.h"
#include "platform/files/files.h"
#include "platform/registry/registry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace uninstall;

constexpr const char* kDrivers = "System\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\";
constexpr const char* kWindowsKey = "Software\\Microsoft\\Windows\\CurrentVersion";

void check(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::string> partsOf(const std::uint8_t* data, std::size_t size, std::size_t count) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kSeparator = "\n##\n";
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (parts.size() + 1 < count) {
    const std::size_t next = all.find(kSeparator, at);
    if (next == std::string_view::npos) break;
    parts.emplace_back(all.substr(at, next - at));
    at = next + kSeparator.size();
  }
  parts.emplace_back(all.substr(std::min(at, all.size())));
  parts.resize(count);
  return parts;
}

HKEY createKey(const std::string& path) {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  return key;
}

void setValue(HKEY key, const char* name, DWORD type, const std::string& bytes) {
  RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
}

void writeFile(const char* path, const std::string& text) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

bool endsWithExe(const std::string& program) {
  return program.size() >= 4 && platform::equalsIgnoreCase(program.substr(program.size() - 4), ".exe");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> part = partsOf(data, size, 7);
  static HKEY model = createKey(std::string(kDrivers) + "Version-3\\" + kModelName);
  static HKEY other = createKey(std::string(kDrivers) + "Version-2\\Other Driver");
  static HKEY windows = createKey(kWindowsKey);
  static HKEY shared = createKey(kSharedDllsKey);

  // The driver's file list.
  setValue(model, "Dependent Files", REG_MULTI_SZ, part[0]);
  setValue(other, "Dependent Files", REG_MULTI_SZ, part[1]);
  setValue(model, "Driver", REG_SZ, part[2]);
  UninstallState state;
  check(InitFileListReg(state));
  for (const FileListEntry& entry : state.fileList) check(IsBareFileName(entry.name) && entry.name.size() <= 255);

  // A shared count of any type and size, for a name of the list.
  const std::string counted = GetDriverFilesDir("\\") + (state.fileList.empty() ? "x" : state.fileList[0].name);
  setValue(shared, counted.c_str(), part[1].size() % 3 == 0 ? REG_DWORD : REG_BINARY, part[2]);
  DecrementSharedCount(kSharedDllsKey, counted, static_cast<int>(part[2].size() % 2));
  RegDeleteValueA(shared, counted.c_str());

  // An execute line, parsed only (with the programs folder known).
  setValue(windows, "ProgramFilesDir", REG_SZ, std::string("C:\\Program Files"));
  ProgramCall call;
  if (ParseExecuteCommand(part[3], state.fileList, call)) {
    check(endsWithExe(call.program));
    check(call.program.find("..") == std::string::npos && call.program.find('/') == std::string::npos);
  }
  // The INF's execute lines: no programs folder and no recorded files, so
  // every command is refused and nothing runs.
  RegDeleteValueA(windows, "ProgramFilesDir");
  CreateDirectoryA("C:\\fuzz", nullptr);
  writeFile("C:\\fuzz\\oem.inf", part[4]);
  HINF inf = SetupOpenInfFileA("C:\\fuzz\\oem.inf", "Printer", INF_STYLE_WIN4, nullptr);
  if (inf != INVALID_HANDLE_VALUE && inf) {
    RunExecuteLines(inf, "Uninstall", "PreExecute", {});
    SetupCloseInfFile(inf);
  }

  // The restart: files to act on, the [Rename] lines, one more deletion.
  writeFile("C:\\fuzz\\a.dll", "a");
  CreateDirectoryA("C:\\fuzz\\folder", nullptr);
  char windowsFolder[MAX_PATH] = {};
  GetWindowsDirectoryA(windowsFolder, sizeof windowsFolder);
  const std::string winInit = std::string(windowsFolder) + "\\WinInit.Ini";
  writeFile(winInit.c_str(), part[5]);
  if (!part[6].empty()) DeleteOnRestart(part[6]);
  platform::replayRestartFileOperations();
  DeleteFileA(winInit.c_str());
  return 0;
}
