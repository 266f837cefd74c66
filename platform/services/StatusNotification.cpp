#include "platform/services/StatusNotification.h"

#include "platform/services/RunState.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace platform::services::detail {

DWORD notifyBit(DWORD state) { return state >= SERVICE_STOPPED && state <= SERVICE_PAUSED ? 1u << (state - 1) : 0; }

StatusNotification::StatusNotification(std::string serviceName, DWORD notifyMask, SERVICE_NOTIFYA* notifyBuffer)
    : name(std::move(serviceName)),
      mask(notifyMask),
      notify(notifyBuffer),
      cancel(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (cancel) thread.start([this] { watch(); });
}

StatusNotification::~StatusNotification() {
  if (!thread.joinable()) return;
  const std::uint64_t one = 1;
  if (::write(cancel.get(), &one, sizeof one) < 0) {
    // One write cannot overflow an eventfd's counter.
  }
  // A callback that closes its own handle lets its thread go: it touches
  // nothing of this object after the callback.
  thread.finish();
}

void StatusNotification::watch() {
  // Every status report replaces the status file (a rename into the run
  // folder), a deletion removes it, and a program that dies is stopped:
  // the folder's changes and the program's end are all the events there are.
  ScopedFd changes(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  if (changes && ::inotify_add_watch(changes.get(), runFolder().c_str(),
                                     IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_CLOSE_WRITE | IN_ATTRIB) < 0)
    changes.reset();
  for (;;) {
    SERVICE_STATUS_PROCESS status{};
    const DWORD error = queryStatus(name, status);
    const DWORD bit = error == ERROR_SUCCESS ? notifyBit(status.dwCurrentState) & mask : 0;
    if (error != ERROR_SUCCESS || bit != 0) {
      notify->dwNotificationStatus = error == ERROR_SERVICE_DOES_NOT_EXIST ? ERROR_SERVICE_MARKED_FOR_DELETE : error;
      notify->ServiceStatus = status;
      notify->dwNotificationTriggered = bit;
      // Nothing of this object is touched after the callback's start: it
      // may close the handle that owns it.
      SERVICE_NOTIFYA* const record = notify;
      fired.store(true);
      record->pfnNotifyCallback(record);
      return;
    }
    ScopedFd program;
    if (status.dwProcessId != 0)
      program.reset(static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(status.dwProcessId), 0)));
    pollfd waits[3] = {{cancel.get(), POLLIN, 0}, {changes.get(), POLLIN, 0}, {program.get(), POLLIN, 0}};
    // Without a folder watch (or a process descriptor) a bounded wait
    // still sees the change.
    const bool watched = changes && (status.dwProcessId == 0 || program);
    ::poll(waits, 3, watched ? -1 : 50);
    if (waits[0].revents & POLLIN) return;
    if (waits[1].revents & POLLIN) {
      char events[4096];
      while (::read(changes.get(), events, sizeof events) > 0) {
      }
    }
  }
}

}  // namespace platform::services::detail
