#include "platform/services/RunState.h"

#include "platform/base/localsocket.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform::services::detail {

namespace {

constexpr std::uint32_t kStatusMagic = 0x53525653;  // "SVRS"

std::string lowerName(const std::string& name) {
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// FNV-1a: stable across processes and builds.
std::string nameHash(const std::string& name) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : lowerName(name)) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace

std::string runFolder() {
  const std::string folder = platform::rootPath() + "/services";
  ::mkdir(folder.c_str(), 0700);
  ::chmod(folder.c_str(), 0700);
  return folder;
}

std::string runPath(const std::string& serviceName, const char* suffix) {
  return runFolder() + "/" + nameHash(serviceName) + suffix;
}

std::string watchEventName(const std::string& serviceName) { return "PNQTServiceWatch " + nameHash(serviceName); }

int watchRoot() {
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  std::filesystem::path root = std::filesystem::path(platform::rootPath()).lexically_normal();
  if (!root.has_filename()) root = root.parent_path();
  const std::string parent = root.parent_path().string();
  if (fd >= 0 && ::inotify_add_watch(fd, parent.c_str(), IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR) < 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool rootExists() {
  struct stat info {};
  return ::stat(platform::rootPath().c_str(), &info) == 0;
}

bool readStatus(const std::string& serviceName, StatusRecord& record) {
  const int fd = ::open(runPath(serviceName, ".status").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  StatusRecord read{};
  const ssize_t got = ::read(fd, &read, sizeof read);
  ::close(fd);
  if (got != static_cast<ssize_t>(sizeof read) || read.magic != kStatusMagic) return false;
  record = read;
  return true;
}

bool writeStatus(const std::string& serviceName, const StatusRecord& record) {
  const std::string path = runPath(serviceName, ".status");
  const std::string aside = path + "." + std::to_string(::getpid()) + ".new";
  const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  StatusRecord written = record;
  written.magic = kStatusMagic;
  const bool whole = ::write(fd, &written, sizeof written) == static_cast<ssize_t>(sizeof written);
  ::close(fd);
  if (!whole || ::rename(aside.c_str(), path.c_str()) != 0) {
    ::unlink(aside.c_str());
    return false;
  }
  return true;
}

void removeRunFiles(const std::string& serviceName) {
  for (const char* suffix : {".status", ".sock", ".args", ".lock", ".watch"})
    ::unlink(runPath(serviceName, suffix).c_str());
}

std::uint64_t processStartTime(std::uint32_t pid) {
  if (pid == 0) return 0;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return 0;
  // The command name may hold blanks and parentheses: fields follow the last ')'.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 2));
  std::string state;
  fields >> state;
  if (state == "Z" || state == "X") return 0;
  std::string skip;
  for (int i = 0; i < 18; ++i) fields >> skip;  // fields 4 to 21
  std::uint64_t start = 0;
  fields >> start;
  return start;
}

bool processAlive(std::uint32_t pid, std::uint64_t startTime) {
  const std::uint64_t now = processStartTime(pid);
  return now != 0 && now == startTime;
}

RunLock::RunLock(const std::string& serviceName) {
  fd = ::open(runPath(serviceName, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0)
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

RunLock::~RunLock() {
  if (fd >= 0) ::close(fd);
}

DWORD timeoutSetting(const char* name, DWORD fallback) {
  const long value = std::strtol(platform::rootSetting(name, "").c_str(), nullptr, 10);
  return value > 0 ? static_cast<DWORD>(value) : fallback;
}

int listenSocket(const std::string& path) {
  ::unlink(path.c_str());
  return platform::listenLocalSocket(path, 16);
}

}  // namespace platform::services::detail
