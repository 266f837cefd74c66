// The center program's tests in processes of their own: the program as it
// is installed, a started program waited for (bounded) while the test's own
// windows take their messages, the processes of a name, and the center
// key's DWORD values.
#pragma once

#include "platform/base/base.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <filesystem>
#include <string>

namespace center::app::testing {

// A started program, closed with the object.
struct Started {
  PROCESS_INFORMATION info{};
  bool running = false;

  bool start(const std::string& commandLine) {
    std::string line = commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    running = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
    return running;
  }
  // Its exit code, or STILL_ACTIVE when it did not end within `bound`.
  DWORD waitEnd(DWORD bound = 60000) {
    if (!running) return 0;
    const DWORD until = GetTickCount() + bound;
    for (;;) {
      const DWORD now = GetTickCount();
      if (now >= until) return STILL_ACTIVE;
      const DWORD woke = MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, until - now, QS_ALLINPUT);
      if (woke == WAIT_OBJECT_0) break;
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info.hProcess, &code);
    return code;
  }
  ~Started() {
    if (!running) return;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
};

inline int processesNamed(const char* name) {
  int count = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    if (std::string(entry.szExeFile).find(name) == 0) ++count;
  CloseHandle(snapshot);
  return count;
}

// The center key's value, or -1 when it cannot be read.
inline long long centerValue(LPCSTR name) {
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  if (!key.Open(nullptr, "AIO", 0, KEY_READ)) return -1;
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  try {
    key.Read(reinterpret_cast<BYTE*>(&value), &size, &type, name);
  } catch (CRegistryException* e) {
    e->Delete();
    return -1;
  }
  return value;
}

inline void setCenterValue(LPCSTR name, DWORD value) {
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  key.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  key.Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
}

// The center as it is installed: its folder (the program, its resources,
// the option library and the real task dialogs library) one below the
// folder of the libraries it links, where the task framework finds the
// same task dialogs library. The build keeps the framework's scripted
// double of that name in its program folder, so the installed layout is
// made in the root: links to the build's files, the program copied (its
// library path is taken from where it lies), the demo templates beside the
// program, where the center reads its templates. The program's path.
inline std::string installCenter() {
  namespace fs = std::filesystem;
  const fs::path build = platform::programFolder();
  const fs::path dialogs = build / "center-dialogs";
  const fs::path libraries = fs::path(platform::rootPath()) / "drive_c" / "Program Files" / "Scanner Center";
  const fs::path center = libraries / "center";
  fs::create_directories(center);
  for (const fs::directory_entry& entry : fs::directory_iterator(build)) {
    const fs::path name = entry.path().filename();
    if (entry.is_regular_file() && name != "PNQTatg.so") fs::create_symlink(entry.path(), libraries / name);
  }
  for (const char* file : {"PNQTatg.so", "pnqtatgr.so"}) fs::create_symlink(dialogs / file, libraries / file);
  for (const char* file : {"pnqtaior.so", "PNQTatg.so", "pnqtatgr.so"}) fs::create_symlink(dialogs / file, center / file);
  fs::create_symlink(build / "pnqtjswr.so", center / "pnqtjswr.so");
  if (fs::is_directory(build / "Templates"))
    for (const fs::directory_entry& entry : fs::directory_iterator(build / "Templates"))
      if (entry.is_regular_file()) fs::create_symlink(entry.path(), center / entry.path().filename());
  fs::copy_file(dialogs / "pnqtaiox", center / "pnqtaiox");
  return (center / "pnqtaiox").string();
}

}  // namespace center::app::testing
