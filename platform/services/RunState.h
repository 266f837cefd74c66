// What the manager and the service programs share about services that
// run: the folder "services" of the root with, per service, a status file
// (the last reported status and the program's process), the control socket
// of its dispatcher and a lock file that orders starts and status changes.
// Files are named by a hash of the lower-cased service name, so that any
// name fits a socket address.
#pragma once

#include "platform/services/services.h"

#include <cstdint>
#include <string>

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

// The setting in milliseconds, its default when unset or not positive.
DWORD timeoutSetting(const char* name, DWORD fallback);

// Unix socket helpers: -1 with errno on failure.
int connectSocket(const std::string& path);
int listenSocket(const std::string& path);
bool peerIsSameUser(int fd);

}  // namespace platform::services::detail
