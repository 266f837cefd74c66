// One pending status-change notification of a service handle
// (NotifyServiceStatusChangeA): a thread of its own watches the service's
// run-time files and its program, and runs the caller's callback once,
// when the service is in one of the wanted states or is gone. The manager
// keeps it in the handle; closing the handle cancels it.
#pragma once

#include "platform/base/RestartableWorker.h"
#include "platform/base/scoped.h"
#include "platform/services/services.h"

#include <atomic>
#include <string>

namespace platform::services::detail {

class StatusNotification {
 public:
  // `notify` stays the caller's; it must outlive the callback or the
  // notification's end. Watching unless the system gave no descriptor
  // for the cancel (started() false).
  StatusNotification(std::string serviceName, DWORD notifyMask, SERVICE_NOTIFYA* notify);
  // Cancels a notification still waiting and waits for a callback that
  // runs, unless this is that callback's own thread.
  ~StatusNotification();
  StatusNotification(const StatusNotification&) = delete;
  StatusNotification& operator=(const StatusNotification&) = delete;

  bool started() const { return thread.joinable(); }
  // False once the callback has begun.
  bool pending() const { return !fired.load(); }

 private:
  void watch();

  const std::string name;
  const DWORD mask;
  SERVICE_NOTIFYA* const notify;
  std::atomic<bool> fired{false};
  ScopedFd cancel;  // an eventfd: readable once the owner cancels
  RestartableWorker thread;
};

// The state's bit in a notification mask (SERVICE_NOTIFY_*), 0 for an
// unknown state.
DWORD notifyBit(DWORD state);

}  // namespace platform::services::detail
