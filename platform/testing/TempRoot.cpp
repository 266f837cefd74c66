#include "platform/testing/TempRoot.h"

#include "platform/base/base.h"
#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform::testing {

TempRoot::TempRoot() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pnqt-test-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary root");
  path_ = pattern;
  setRootPath(path_);
}

namespace {

// The pids of this root's processes other than this one.
std::vector<pid_t> programsOfTheRoot() {
  std::vector<pid_t> pids;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return pids;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    const auto pid = static_cast<pid_t>(entry.th32ProcessID);
    if (pid != ::getpid()) pids.push_back(pid);
  }
  CloseHandle(snapshot);
  return pids;
}

// The programs a test started in its root (a server started on demand, the
// spooler) end with the test: one still writing its files would keep the
// root from going, and would live on after it.
void endProgramsOfTheRoot() {
  // A pid seen in the snapshot may have ended and been taken by another
  // program before its descriptor was opened: only a pid still of this root
  // once its descriptor is held is signalled, through that descriptor.
  std::vector<std::pair<pid_t, ScopedFd>> held;
  for (const pid_t pid : programsOfTheRoot()) {
    ScopedFd process(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    if (process) held.emplace_back(pid, std::move(process));
  }
  if (held.empty()) return;
  const std::vector<pid_t> still = programsOfTheRoot();
  std::vector<ScopedFd> ending;
  for (auto& [pid, process] : held) {
    if (std::find(still.begin(), still.end(), pid) == still.end()) continue;
    if (::syscall(SYS_pidfd_send_signal, process.get(), SIGKILL, nullptr, 0) == 0) ending.push_back(std::move(process));
  }
  // Each descriptor turns readable once its process has ended.
  for (const ScopedFd& process : ending) {
    pollfd ended{process.get(), POLLIN, 0};
    while (::poll(&ended, 1, 10000) < 0 && errno == EINTR) {
    }
  }
}

}  // namespace

TempRoot::~TempRoot() {
  if (std::getenv("PNQT_KEEP_ROOT")) return;
  endProgramsOfTheRoot();
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string programFolder() {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return self.parent_path().string();
}

}  // namespace platform::testing
