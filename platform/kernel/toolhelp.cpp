// Process snapshots: the live processes of this root, found through /proc
// by the root their environment names (every program CreateProcessA starts
// carries it), so that a program can ask which of the system's programs run.
#include "platform/base/handles.h"
#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ProcessRecord {
  DWORD pid = 0;
  DWORD parent = 0;
  DWORD threads = 0;
  std::string exeFile;
};

class Snapshot : public platform::HandleObject {
 public:
  explicit Snapshot(std::vector<ProcessRecord> processes) : processes(std::move(processes)) {}
  const std::vector<ProcessRecord> processes;
  std::size_t next = 0;
};

// Empty when unreadable: a process may end while its files are read (the
// read then fails with ESRCH, which a stream would throw on).
std::string readWhole(const std::string& path) {
  std::string whole;
  const platform::ScopedFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) return whole;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) whole.clear();
      break;
    }
    whole.append(buffer, static_cast<std::size_t>(got));
  }
  return whole;
}

// The value of one variable of a /proc environment block; false when absent.
bool variable(const std::string& environment, const std::string& name, std::string& value) {
  const std::string prefix = name + "=";
  std::size_t start = 0;
  while (start < environment.size()) {
    std::size_t end = environment.find('\0', start);
    if (end == std::string::npos) end = environment.size();
    if (environment.compare(start, prefix.size(), prefix) == 0) {
      value = environment.substr(start + prefix.size(), end - start - prefix.size());
      return true;
    }
    start = end + 1;
  }
  return false;
}

// "C:\x\pnqtqctr" or "/build/bin/pnqtqctr" -> "pnqtqctr.exe".
std::string imageName(const std::string& firstArgument) {
  const auto separator = firstArgument.find_last_of("\\/");
  std::string name = separator == std::string::npos ? firstArgument : firstArgument.substr(separator + 1);
  if (name.find('.') == std::string::npos) name += ".exe";
  return name.substr(0, MAX_PATH - 1);
}

// Parent and thread count from /proc/<pid>/stat (fields 4 and 20; the
// command field may hold blanks, so counting starts after its ')').
void readStat(const std::string& folder, ProcessRecord& record) {
  const std::string stat = readWhole(folder + "/stat");
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int index = 3; fields >> field; ++index) {
    if (index == 4) record.parent = static_cast<DWORD>(std::strtoul(field.c_str(), nullptr, 10));
    if (index == 20) {
      record.threads = static_cast<DWORD>(std::strtoul(field.c_str(), nullptr, 10));
      break;
    }
  }
}

std::vector<ProcessRecord> processesOfTheRoot() {
  std::vector<ProcessRecord> processes;
  const std::string root = platform::rootPath();
  DIR* proc = ::opendir("/proc");
  if (!proc) return processes;
  while (const dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    const unsigned long pid = std::strtoul(entry->d_name, &end, 10);
    if (!end || *end != '\0' || pid == 0) continue;
    const std::string folder = std::string("/proc/") + entry->d_name;
    const std::string environment = readWhole(folder + "/environ");
    std::string processRoot;
    if (!variable(environment, "PNQT_ROOT", processRoot) || processRoot != root) continue;
    const std::string commandLine = readWhole(folder + "/cmdline");
    if (commandLine.empty()) continue;  // ended meanwhile, or a zombie
    // The name CreateProcessA started it under, else its first argument.
    std::string image;
    if (!variable(environment, "PNQT_IMAGE", image)) image = commandLine.substr(0, commandLine.find('\0'));
    ProcessRecord record;
    record.pid = static_cast<DWORD>(pid);
    record.exeFile = imageName(image);
    readStat(folder, record);
    processes.push_back(std::move(record));
  }
  ::closedir(proc);
  return processes;
}

BOOL fill(HANDLE snapshot, LPPROCESSENTRY32 entry, bool first) {
  if (!entry || entry->dwSize != sizeof(PROCESSENTRY32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto object = platform::lookupHandleAs<Snapshot>(snapshot);
  if (!object) return FALSE;
  if (first) object->next = 0;
  if (object->next >= object->processes.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  const ProcessRecord& record = object->processes[object->next++];
  const DWORD size = entry->dwSize;
  std::memset(entry, 0, sizeof *entry);
  entry->dwSize = size;
  entry->cntUsage = 1;
  entry->th32ProcessID = record.pid;
  entry->cntThreads = record.threads;
  entry->th32ParentProcessID = record.parent;
  entry->pcPriClassBase = 8;
  std::memcpy(entry->szExeFile, record.exeFile.c_str(), record.exeFile.size() + 1);
  return TRUE;
}

}  // namespace

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
  if (flags != TH32CS_SNAPPROCESS) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  return platform::insertHandle(std::make_shared<Snapshot>(processesOfTheRoot()));
}

BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry) { return fill(snapshot, entry, true); }
BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry) { return fill(snapshot, entry, false); }

// ------------------------------------------------------------- sessions

namespace {

// A session number as text: digits only, else `fallback`.
DWORD sessionNumber(const std::string& text, DWORD fallback) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
  const unsigned long long number = std::strtoull(text.c_str(), nullptr, 10);
  return number > 0xFFFFFFFFull ? fallback : static_cast<DWORD>(number);
}

}  // namespace

DWORD WTSGetActiveConsoleSessionId() {
  const std::string setting = platform::rootSetting("consolesession");
  if (platform::equalsIgnoreCase(setting, "none")) return 0xFFFFFFFFu;
  return sessionNumber(setting, 0);
}

BOOL ProcessIdToSessionId(DWORD processId, DWORD* sessionId) {
  if (!sessionId) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD rootDefault = sessionNumber(platform::rootSetting("session"), 0);
  std::string value;
  if (processId == GetCurrentProcessId()) {
    const char* own = std::getenv("PNQT_SESSION");
    *sessionId = sessionNumber(own ? own : "", rootDefault);
    return TRUE;
  }
  const std::string environment = readWhole("/proc/" + std::to_string(processId) + "/environ");
  std::string processRoot;
  if (processId == 0 || !variable(environment, "PNQT_ROOT", processRoot) || processRoot != platform::rootPath()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *sessionId = variable(environment, "PNQT_SESSION", value) ? sessionNumber(value, rootDefault) : rootDefault;
  return TRUE;
}
