#include "platform/testing/TempRoot.h"

#include "platform/base/base.h"
#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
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

// The programs a test started in its root (a server started on demand, the
// spooler) end with the test: one still writing its files would keep the
// root from going, and would live on after it.
void endProgramsOfTheRoot() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  std::vector<ScopedFd> ending;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    const auto pid = static_cast<pid_t>(entry.th32ProcessID);
    if (pid == ::getpid()) continue;
    ScopedFd process(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    if (process && ::kill(pid, SIGKILL) == 0) ending.push_back(std::move(process));
  }
  CloseHandle(snapshot);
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
