// What the manager, the service programs and the watcher of failure
// actions share about services that run: the folder "services" of the root
// with, per service, a status file (the last reported status and the
// program's process), the control socket of its dispatcher, a lock file
// that orders starts and status changes, and the lock file its watcher
// holds. Files are named by a hash of the lower-cased service name, so
// that any name fits a socket address.
#pragma once

#include "platform/services/services.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::services::detail {

inline constexpr const char* kServicesKey = "SYSTEM\\CurrentControlSet\\Services";

struct StatusRecord {
  std::uint32_t magic = 0;
  std::uint32_t pid = 0;
  std::uint64_t startTime = 0;  // the process's start in clock ticks since boot
  std::uint32_t reports = 0;    // status reports of the program so far
  SERVICE_STATUS status{};
};

std::string runFolder();
std::string runPath(const std::string& serviceName, const char* suffix);

// Whether the status file exists and is whole.
bool readStatus(const std::string& serviceName, StatusRecord& record);
// Replaces the file at once (written aside, then renamed).
bool writeStatus(const std::string& serviceName, const StatusRecord& record);
void removeRunFiles(const std::string& serviceName);

// A service marked for deletion goes (key and files) once it is stopped;
// the files of a service that does not exist go too. Answers whether the
// service is gone. Called under the service's run lock.
bool removeIfDeletable(const std::string& serviceName);

// The status as QueryServiceStatusEx answers it (the process id only while
// it runs), or ERROR_SERVICE_DOES_NOT_EXIST once the service is gone. A
// service marked for deletion and seen stopped goes.
DWORD queryStatus(const std::string& serviceName, SERVICE_STATUS_PROCESS& status);

// The start time of a live process, 0 when it is gone or a zombie.
std::uint64_t processStartTime(std::uint32_t pid);
bool processAlive(std::uint32_t pid, std::uint64_t startTime);

// An exclusive lock on the service's lock file, held while alive.
class RunLock {
 public:
  explicit RunLock(const std::string& serviceName);
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

 private:
  int fd = -1;
};

// The failure actions of a service as the value "FailureActions" keeps
// them: this head, then `count` records of (type, delay in milliseconds).
struct FailureActionsHead {
  std::uint32_t resetPeriod = INFINITE;  // seconds
  std::uint32_t count = 0;
};
static_assert(sizeof(FailureActionsHead) == 8);
struct FailureAction {
  std::uint32_t type = SC_ACTION_NONE;
  std::uint32_t delay = 0;
};
static_assert(sizeof(FailureAction) == 8);
inline constexpr std::uint32_t kMaxFailureActions = 32;

struct FailureActions {
  std::uint32_t resetPeriod = INFINITE;
  std::vector<FailureAction> actions;
  bool restarts() const;
  // The action of the n-th failure (from 1) in a row: the last one repeats.
  FailureAction forFailure(unsigned failure) const;
};
// Empty actions when the service has none (or its key is gone).
FailureActions readFailureActions(const std::string& serviceName);

// Starts the service's program as StartServiceA does, under the service's
// run lock: 0 with its process id, or the Win32 number of the refusal
// (not there, marked, disabled, running already) or of the failed start.
DWORD launchProgram(const std::string& serviceName, DWORD argc, LPCSTR* argv, DWORD& pid);
// Waits until the program serves controls and has reported its state
// once (0), ends (its exit code or ERROR_PROCESS_ABORTED), or the root's
// "ServiceStartTimeoutMs" runs out (ERROR_SERVICE_REQUEST_TIMEOUT).
DWORD waitForDispatcher(const std::string& serviceName, DWORD pid);
// The body of the program "servicewatch": watches the running service's
// program and takes its failure actions until the service stops, is
// deleted, has no restart left, or the root goes. A second watcher of one
// service leaves at once. Either sets the event of watchEventName once the
// service is watched.
int watchService(const std::string& serviceName);
std::string watchEventName(const std::string& serviceName);

// A watch that becomes readable when an entry of the root's parent folder
// is removed or moved away (the root's own deletion event would wait for
// the last reference to it, and a socket inside holds one); -1 when the
// system gives none.
int watchRoot();
bool rootExists();

// The setting in milliseconds, its default when unset or not positive.
DWORD timeoutSetting(const char* name, DWORD fallback);

// A listening Unix socket of mode 0600 at `path` (a socket left there is
// replaced); -1 with errno on failure.
int listenSocket(const std::string& path);

}  // namespace platform::services::detail
