// The watcher of a service's failure actions: the one process of the
// manager that outlives a call. StartServiceA starts it for a service with
// a restart among its actions; it waits for the end of the service's
// program and, when the program died without reporting SERVICE_STOPPED,
// takes the action of that failure.
#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"
#include "platform/services/RunState.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace platform::services::detail {

namespace {

using Clock = std::chrono::steady_clock;

// The exclusive lock of the service's watcher, held for the watcher's
// life; the file holds the watcher's process id.
class WatchLock {
 public:
  explicit WatchLock(const std::string& name)
      : fd_(::open(runPath(name, ".watch").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ && ::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) fd_.reset();
    if (!fd_) return;
    // For those who wait for the watcher's end; the lock holds without it.
    const std::string pid = std::to_string(::getpid());
    [[maybe_unused]] const bool written =
        ::ftruncate(fd_.get(), 0) == 0 &&
        ::pwrite(fd_.get(), pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
  }
  bool held() const { return fd_.isValid(); }

 private:
  ScopedFd fd_;
};

// Waits until the process of that start ends (true) or the root goes
// (false). A process already gone, or a number reused by another process,
// has ended.
bool waitForEnd(std::uint32_t pid, std::uint64_t startTime, int rootWatch) {
  const ScopedFd process(static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0)));
  if (process.get() < 0 || !processAlive(pid, startTime)) return true;
  for (;;) {
    pollfd waits[2] = {{process.get(), POLLIN, 0}, {rootWatch, POLLIN, 0}};
    if (::poll(waits, rootWatch >= 0 ? 2 : 1, -1) < 0 && errno != EINTR) return true;
    if (waits[0].revents != 0) return true;
    if (waits[1].revents != 0) {
      char events[4096];
      while (::read(rootWatch, events, sizeof events) > 0) {
      }
      if (!rootExists()) return false;
    }
  }
}

// Waits out an action's delay; false when the root went meanwhile.
bool waitOut(DWORD delay, int rootWatch) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(delay);
  for (;;) {
    if (!rootExists()) return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return true;
    pollfd wait{rootWatch, POLLIN, 0};
    if (::poll(&wait, rootWatch >= 0 ? 1 : 0, static_cast<int>(left)) > 0) {
      char events[4096];
      while (::read(rootWatch, events, sizeof events) > 0) {
      }
    }
  }
}

}  // namespace

int watchService(const std::string& name) {
  WatchLock lock(name);
  // Watched: by this process, or by the one that holds the lock.
  if (HANDLE watching = OpenEventA(EVENT_MODIFY_STATE, FALSE, watchEventName(name).c_str())) {
    SetEvent(watching);
    CloseHandle(watching);
  }
  if (!lock.held()) return 0;
  const ScopedFd rootWatch(watchRoot());
  unsigned failures = 0;
  Clock::time_point lastFailure{};
  for (;;) {
    StatusRecord watched{};
    if (!readStatus(name, watched) || watched.status.dwCurrentState == SERVICE_STOPPED) return 0;
    if (!waitForEnd(watched.pid, watched.startTime, rootWatch.get())) return 0;

    FailureAction action;
    {
      RunLock run(name);
      StatusRecord now{};
      if (!readStatus(name, now) || removeIfDeletable(name)) return 0;
      // Another start took over (the service was started again by hand
      // meanwhile): that program is watched now.
      if (now.pid != watched.pid || now.startTime != watched.startTime) {
        if (processAlive(now.pid, now.startTime)) continue;
        return 0;
      }
      if (now.status.dwCurrentState == SERVICE_STOPPED) return 0;
      const FailureActions actions = readFailureActions(name);
      const Clock::time_point at = Clock::now();
      if (failures > 0 && actions.resetPeriod != INFINITE &&
          at - lastFailure >= std::chrono::seconds(actions.resetPeriod))
        failures = 0;
      ++failures;
      lastFailure = at;
      action = actions.forFailure(failures);
      if (action.type != SC_ACTION_RESTART) return 0;
    }
    if (!waitOut(action.delay, rootWatch.get())) return 0;
    DWORD pid = 0;
    const DWORD started = launchProgram(name, 0, nullptr, pid);
    // Started by another meanwhile: that one is watched.
    if (started == ERROR_SERVICE_ALREADY_RUNNING) continue;
    if (started != ERROR_SUCCESS) return 0;
    // A program that dies while it starts is one more failure, seen above.
    waitForDispatcher(name, pid);
  }
}

}  // namespace platform::services::detail
