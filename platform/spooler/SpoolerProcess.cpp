#include "platform/spooler/SpoolerProcess.h"

#include "platform/base/localsocket.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/spooler/LocalPortMonitor.h"
#include "platform/spooler/SpoolerState.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::spooler {

namespace {

// The spooler hands the monitor its data in pieces of this size.
constexpr DWORD kWriteChunk = 64 * 1024;
// The pieces are read into a buffer that starts in the middle of a page.
// This processor's string copy runs about twenty times slower when its
// destination lies up to 31 bytes past its source's place in a page: both
// the read from the spool file's pages and the copy a client library makes
// into a buffer of its own (malloc's large blocks start 16 bytes into a
// page) keep clear of that here.
struct alignas(4096) ChunkPages {
  static constexpr std::size_t kStart = 2048;
  BYTE bytes[kStart + kWriteChunk];
};
// How long a port may take no byte of a job before the job fails: five of
// the print monitor's attempts to reach an absent device (one per 120 s,
// each write held 5 s meanwhile when it shows no errors). The root's
// "PortStallLimit" (milliseconds) sets another.
constexpr DWORD kDefaultPortStallLimit = 10 * 60 * 1000;
constexpr DWORD kDefaultIdleExit = 10 * 60 * 1000;
constexpr int kPollMilliseconds = 1000;
// How long a serving thread waits for the next connection before it ends.
constexpr int kServerIdleMilliseconds = 10000;
// A waiter that holds the running mutex a moment (it saw the last spooler
// process end) lets it go at once.
constexpr DWORD kRunningMutexWait = 10000;

std::u16string wide(const std::string& text) {
  std::u16string out;
  for (unsigned char c : text) out.push_back(c);
  return out;
}

std::string narrow(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) out.push_back(*text < 0x100 ? static_cast<char>(*text) : '?');
  return out;
}

unsigned long long now() {
  return static_cast<unsigned long long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

DWORD printSetting(const char* name, DWORD fallback) {
  RegistryKeyHandle key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrintKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS) return fallback;
  return readDword(key.get(), name, fallback);
}

bool rootExists() {
  struct stat info {};
  return ::stat(rootPath().c_str(), &info) == 0;
}

// Whether the table the monitor handed over reaches the given routine.
template <class Field>
bool hasRoutine(const MONITOR2& table, Field MONITOR2::*field) {
  const std::size_t end = reinterpret_cast<std::size_t>(&(static_cast<MONITOR2*>(nullptr)->*field)) + sizeof(Field);
  return table.cbSize >= end && table.*field != nullptr;
}

// A job in any of these states is not taken for printing.
constexpr DWORD kBusy = JOB_STATUS_PRINTING | JOB_STATUS_PAUSED | JOB_STATUS_ERROR | JOB_STATUS_DELETING |
                        JOB_STATUS_DELETED | JOB_STATUS_PRINTED;

// Marks a job that nothing has made busy since it was chosen as printing,
// at that stage; false (unchanged) otherwise. A raw job may be taken while
// it is still being written.
bool startPrinting(JobRecord& record, DespoolStage stage, bool whileSpooling = false) {
  if ((record.status & kBusy) != 0) return false;
  if (!whileSpooling && (record.status & JOB_STATUS_SPOOLING) != 0) return false;
  record.status |= JOB_STATUS_PRINTING;
  record.error = 0;
  record.unanswered = 0;
  record.stage = stage;
  return true;
}

// A failure outweighs a last page that the monitor reported before it: the
// job is not printed, and its spool file stays for a restart.
bool failJob(JobRecord& job, DWORD error) {
  job.status = (job.status & ~(JOB_STATUS_PRINTING | JOB_STATUS_DELETING | JOB_STATUS_PRINTED)) | JOB_STATUS_ERROR;
  job.error = error;
  job.stage = DespoolStage::None;
  return true;
}

// The same for a failure of the port before it took any of the job's data.
bool failUnanswered(JobRecord& job, DWORD error) {
  failJob(job, error);
  job.unanswered = 1;
  return true;
}

bool lastPageReported(const JobRecord& job) { return (job.controls & (1u << JOB_CONTROL_LAST_PAGE_EJECTED)) != 0; }

// Whether a job still being written may print meanwhile: raw data, on a
// printer that does not wait for the whole job (PRINTER_ATTRIBUTE_QUEUED),
// with bytes written and its writer still at work (a job whose writer died
// stays as it was left).
bool printsWhileSpooling(const JobRecord& job, DWORD printerAttributes) {
  if (!isRawDatatype(job.datatype) || (printerAttributes & PRINTER_ATTRIBUTE_QUEUED) != 0 || job.spoolFile.empty())
    return false;
  ScopedFd file(::open(job.spoolFile.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  return file && ::fstat(file.get(), &info) == 0 && info.st_size > 0 && spoolFileWriterPresent(file.get());
}

// A job that the process before this one left printing. One whose data
// were still going to its port is printed again from its first byte: the
// communication system ends the device job of a client that went, before
// it takes the next. One whose data all went, or that waited for its last
// page, may have printed: it is not printed again, nor taken for printed
// without the device's word; it fails, and a person may restart it.
bool recoverJob(JobRecord& job) {
  if ((job.status & JOB_STATUS_PRINTING) == 0) return false;
  if ((job.status & JOB_STATUS_DELETING) != 0) {
    job.status = (job.status & ~(JOB_STATUS_PRINTING | JOB_STATUS_DELETING)) | JOB_STATUS_DELETED;
    job.stage = DespoolStage::None;
    return true;
  }
  if (job.stage == DespoolStage::Writing) {
    job.status &= ~(JOB_STATUS_PRINTING | JOB_STATUS_COMPLETE);
    job.controls = 0;
    job.stage = DespoolStage::None;
    return true;
  }
  return failJob(job, ERROR_PROCESS_ABORTED);
}

}  // namespace

// A loaded monitor, through whichever table its entry for the running
// system handed over; the last owner gone (the map and every call in
// flight) shuts it down and frees its library.
struct SpoolerProcess::Monitor {
  // Transceive: InitializePrintMonitor2; NT: InitializePrintMonitor;
  // Win9x: InitializeMonitorEx (ANSI texts, and the spooler itself ends a
  // job once its document is done).
  enum class Kind { Transceive, NT, Win9x };

  std::string name;
  Kind kind = Kind::Transceive;
  HMODULE module = nullptr;
  MONITOR2 table{};
  MONITOR nt{};
  MONITOR9X win9x{};
  HANDLE handle = nullptr;

  ~Monitor() {
    if (kind == Kind::Transceive && hasRoutine(table, &MONITOR2::pfnShutdown)) table.pfnShutdown(handle);
    if (module) FreeLibrary(module);
  }

  bool canPrint() const {
    switch (kind) {
      case Kind::Transceive:
        return hasRoutine(table, &MONITOR2::pfnOpenPort) && hasRoutine(table, &MONITOR2::pfnStartDocPort) &&
               hasRoutine(table, &MONITOR2::pfnWritePort) && hasRoutine(table, &MONITOR2::pfnEndDocPort) &&
               hasRoutine(table, &MONITOR2::pfnClosePort);
      case Kind::NT:
        return nt.pfnOpenPort && nt.pfnStartDocPort && nt.pfnWritePort && nt.pfnEndDocPort && nt.pfnClosePort;
      case Kind::Win9x:
        return win9x.pfnOpenPort && win9x.pfnStartDocPort && win9x.pfnWritePort && win9x.pfnEndDocPort &&
               win9x.pfnClosePort;
    }
    return false;
  }
  bool canEnumPorts() const {
    return kind == Kind::Transceive ? hasRoutine(table, &MONITOR2::pfnEnumPorts)
                                    : (kind == Kind::NT ? nt.pfnEnumPorts != nullptr : win9x.pfnEnumPorts != nullptr);
  }
  // Level 2 records: PORT_INFO_2W, or PORT_INFO_2A from a 9x table.
  BOOL enumPorts(LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
    if (kind == Kind::Transceive) return table.pfnEnumPorts(handle, nullptr, 2, buffer, size, needed, returned);
    if (kind == Kind::NT) return nt.pfnEnumPorts(nullptr, 2, buffer, size, needed, returned);
    return win9x.pfnEnumPorts(nullptr, 2, buffer, size, needed, returned);
  }
  BOOL openPort(const std::string& port, PHANDLE out) {
    std::u16string wideName = wide(port);
    std::string narrowName = port;
    if (kind == Kind::Transceive) return table.pfnOpenPort(handle, wideName.data(), out);
    if (kind == Kind::NT) return nt.pfnOpenPort(wideName.data(), out);
    return win9x.pfnOpenPort(narrowName.data(), out);
  }
  BOOL startDocPort(HANDLE port, const std::string& printer, DWORD jobId, const std::string& document,
                    const std::string& datatype) {
    if (kind == Kind::Win9x) {
      std::string printerText = printer;
      std::string documentText = document;
      std::string datatypeText = datatype;
      DOC_INFO_1A doc{documentText.data(), nullptr, datatypeText.data()};
      return win9x.pfnStartDocPort(port, printerText.data(), jobId, 1, reinterpret_cast<LPBYTE>(&doc));
    }
    std::u16string printerText = wide(printer);
    std::u16string documentText = wide(document);
    std::u16string datatypeText = wide(datatype);
    DOC_INFO_1W doc{documentText.data(), nullptr, datatypeText.data()};
    auto start = kind == Kind::Transceive ? table.pfnStartDocPort : nt.pfnStartDocPort;
    return start(port, printerText.data(), jobId, 1, reinterpret_cast<LPBYTE>(&doc));
  }
  BOOL writePort(HANDLE port, LPBYTE buffer, DWORD size, LPDWORD written) {
    auto write =
        kind == Kind::Transceive ? table.pfnWritePort : (kind == Kind::NT ? nt.pfnWritePort : win9x.pfnWritePort);
    return write(port, buffer, size, written);
  }
  BOOL endDocPort(HANDLE port) {
    auto end =
        kind == Kind::Transceive ? table.pfnEndDocPort : (kind == Kind::NT ? nt.pfnEndDocPort : win9x.pfnEndDocPort);
    return end(port);
  }
  BOOL closePort(HANDLE port) {
    auto close =
        kind == Kind::Transceive ? table.pfnClosePort : (kind == Kind::NT ? nt.pfnClosePort : win9x.pfnClosePort);
    return close(port);
  }
  bool canAddPort() const {
    return kind == Kind::Transceive ? hasRoutine(table, &MONITOR2::pfnAddPort)
                                    : (kind == Kind::NT ? nt.pfnAddPort != nullptr : win9x.pfnAddPort != nullptr);
  }
  BOOL addPort() {
    std::u16string wideName = wide(name);
    std::string narrowName = name;
    if (kind == Kind::Transceive) return table.pfnAddPort(handle, nullptr, nullptr, wideName.data());
    if (kind == Kind::NT) return nt.pfnAddPort(nullptr, nullptr, wideName.data());
    return win9x.pfnAddPort(nullptr, nullptr, narrowName.data());
  }
};

SpoolerProcess::SpoolerProcess() {
  localPorts_ = std::make_shared<Monitor>();
  localPorts_->name = kLocalPortMonitorName;
  localPorts_->table = localPortMonitorTable();
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    wakePipeRead_.reset(fds[0]);
    wakePipeWrite_.reset(fds[1]);
  }
  despoolStop_.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
}

SpoolerProcess::~SpoolerProcess() {
  setHost(nullptr);
  stopDespoolers();
  reapConnections(true);
  std::map<DWORD, XcvChannel> channels;
  {
    std::lock_guard<std::mutex> guard(monitorsLock_);
    channels.swap(xcvChannels_);
  }
  // Transceive channels that their callers left open are closed with their
  // monitors, which own what each channel holds.
  for (const auto& [id, channel] : channels)
    if (channel.monitor && hasRoutine(channel.monitor->table, &MONITOR2::pfnXcvClosePort))
      channel.monitor->table.pfnXcvClosePort(channel.handle);
  std::lock_guard<std::mutex> guard(monitorsLock_);
  monitors_.clear();
}

int SpoolerProcess::run(const std::function<void()>& listening) {
  const std::string folder = processFolder();
  ScopedFd lock(::open((folder + "/spoolsv.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!lock || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) return 1;
  // Held while this process serves, so that a waiter sees the process end
  // (the mutex comes to it abandoned when the process died).
  ScopedHandle running(CreateMutexA(nullptr, FALSE, kRunningMutexName));
  bool holdsRunning = false;
  if (running) {
    const DWORD taken = WaitForSingleObject(running.get(), kRunningMutexWait);
    holdsRunning = taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED;
  }

  // Bound and listening under a name of its own, then put in place at
  // once: a caller never connects to a socket that does not listen yet.
  const std::string path = socketPath();
  const std::string aside = path + "." + std::to_string(::getpid());
  ::unlink(aside.c_str());
  ScopedFd listener(platform::listenLocalSocket(aside, 16));
  if (!listener || ::rename(aside.c_str(), path.c_str()) != 0) {
    ::unlink(aside.c_str());
    return 2;
  }

  ScopedHandle stopped(CreateEventA(nullptr, TRUE, FALSE, kStoppedEventName));
  if (stopped) ResetEvent(stopped.get());
  if (listening) listening();

  {
    std::lock_guard<std::mutex> guard(servingLock_);
    servingStops_ = false;
  }
  setHost(this);
  syncMonitors();
  // Before anything is printed: the jobs the process before this one left.
  wakeForQueuedJobs();

  const DWORD idleExit = printSetting("SpoolerIdleExit", kDefaultIdleExit);
  lastActivity_ = now();
  while (!stopRequested_) {
    pollfd waits[2] = {{listener.get(), POLLIN, 0}, {wakePipeRead_.get(), POLLIN, 0}};
    const int ready_count = ::poll(waits, 2, kPollMilliseconds);
    if (ready_count < 0 && errno != EINTR) break;
    reapConnections(false);
    if ((waits[1].revents & POLLIN) != 0) {
      char drain[64];
      while (::read(wakePipeRead_.get(), drain, sizeof drain) > 0) {
      }
    }
    if ((waits[0].revents & POLLIN) != 0) {
      const int fd = ::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        lastActivity_ = now();
        dispatch(fd);
      }
    }
    if (!rootExists()) break;
    if (ready_count == 0 && !serving()) {
      // Idle only without a job waiting or printing.
      bool busy = false;
      for (const JobRecord& job : readJobs()) busy = busy || !jobHasEnded(job.status);
      if (busy) lastActivity_ = now();
      if (now() - lastActivity_ > idleExit) break;
    }
  }

  listener.reset();
  ::unlink(path.c_str());
  reapConnections(true);
  stopDespoolers();
  setHost(nullptr);
  {
    std::lock_guard<std::mutex> guard(monitorsLock_);
    xcvChannels_.clear();
    monitors_.clear();
  }
  if (holdsRunning) ReleaseMutex(running.get());
  if (stopped) SetEvent(stopped.get());
  return 0;
}

void SpoolerProcess::requestStop() {
  stopRequested_ = true;
  if (wakePipeWrite_) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wakePipeWrite_.get(), &byte, 1);
  }
}

// A connection goes to a serving thread that waits for one; a new thread is
// made only when none waits. Starting a thread per request made a caller
// wait for a new thread to be scheduled, which on a busy machine took longer
// than the request.
void SpoolerProcess::dispatch(int fd) {
  std::lock_guard<std::mutex> guard(servingLock_);
  pending_.push_back(fd);
  if (idleServers_ > static_cast<int>(pending_.size()) - 1) {
    servingChanged_.notify_one();
    return;
  }
  Connection& connection = connections_.emplace_back();
  connection.thread = std::thread(&SpoolerProcess::serveLoop, this, &connection);
}

void SpoolerProcess::serveLoop(Connection* connection) {
  {
    std::unique_lock<std::mutex> guard(servingLock_);
    for (;;) {
      ++idleServers_;
      servingChanged_.wait_for(guard, std::chrono::milliseconds(kServerIdleMilliseconds),
                               [&] { return servingStops_ || !pending_.empty(); });
      --idleServers_;
      // Stopping, or idle for a while: what was accepted is served first.
      if (pending_.empty()) break;
      const int fd = pending_.front();
      pending_.pop_front();
      ++busyServers_;
      guard.unlock();
      serve(fd);
      guard.lock();
      --busyServers_;
    }
  }
  connection->done = true;
  if (wakePipeWrite_) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(wakePipeWrite_.get(), &byte, 1);
  }
}

void SpoolerProcess::serve(int fd) {
  ScopedFd socket(fd);
  Message request;
  if (receiveMessage(socket.get(), request)) {
    Message reply;
    handle(request, reply);
    sendMessage(socket.get(), reply);
  }
}

bool SpoolerProcess::serving() {
  std::lock_guard<std::mutex> guard(servingLock_);
  return busyServers_ > 0 || !pending_.empty();
}

void SpoolerProcess::reapConnections(bool all) {
  if (all) {
    std::lock_guard<std::mutex> guard(servingLock_);
    servingStops_ = true;
    servingChanged_.notify_all();
  }
  for (auto it = connections_.begin(); it != connections_.end();) {
    if (all || it->done) {
      if (it->thread.joinable()) it->thread.join();
      it = connections_.erase(it);
    } else {
      ++it;
    }
  }
}

void SpoolerProcess::handle(Message& request, Message& reply) {
  lastActivity_ = now();
  switch (static_cast<Request>(request.number())) {
    case Request::Ping:
      reply.put(ERROR_SUCCESS).put(static_cast<DWORD>(::getpid()));
      return;
    case Request::XcvOpen:
      xcvOpen(request, reply);
      return;
    case Request::XcvData:
      xcvData(request, reply);
      return;
    case Request::XcvClose:
      xcvClose(request, reply);
      return;
    case Request::RefreshPorts:
      refreshPorts();
      reply.put(ERROR_SUCCESS);
      return;
    case Request::JobQueued:
      wakeForJob(request.number());
      reply.put(ERROR_SUCCESS);
      return;
    case Request::MonitorsChanged:
      syncMonitors();
      reply.put(ERROR_SUCCESS);
      return;
    case Request::AddPort:
      addPort(request, reply);
      return;
    case Request::Stop:
      requestStop();
      reply.put(ERROR_SUCCESS);
      return;
  }
  reply.put(ERROR_INVALID_FUNCTION);
}

// ------------------------------------------------------------- monitors

void SpoolerProcess::syncMonitors() {
  const std::vector<MonitorRecord> records = readMonitors();
  std::vector<std::shared_ptr<Monitor>> loaded;
  std::vector<std::shared_ptr<Monitor>> dropped;
  {
    std::lock_guard<std::mutex> guard(monitorsLock_);
    for (auto it = monitors_.begin(); it != monitors_.end();) {
      bool kept = false;
      for (const MonitorRecord& record : records) kept = kept || toUpperAscii(record.name) == it->first;
      if (kept) {
        ++it;
      } else {
        dropped.push_back(it->second);
        it = monitors_.erase(it);
      }
    }
  }
  // Dropped monitors are freed when their last call returns.
  dropped.clear();
  for (const MonitorRecord& record : records) {
    if (monitorNamed(record.name)) continue;
    std::shared_ptr<Monitor> monitor = loadMonitor(record.name, record.library);
    if (!monitor) continue;
    {
      std::lock_guard<std::mutex> guard(monitorsLock_);
      monitors_[toUpperAscii(record.name)] = monitor;
    }
    loaded.push_back(monitor);
  }
  for (const auto& monitor : loaded) refreshPorts(*monitor);
  portsChanged();
}

std::shared_ptr<SpoolerProcess::Monitor> SpoolerProcess::loadMonitor(const std::string& name,
                                                                     const std::string& library) {
  auto monitor = std::make_shared<Monitor>();
  monitor->name = name;
  monitor->module = LoadLibraryA(library.c_str());
  if (!monitor->module) {
    std::fprintf(stderr, "spoolsv: monitor \"%s\": %s cannot be loaded (%u)\n", name.c_str(), library.c_str(),
                 GetLastError());
    return nullptr;
  }
  // The entry the running system's spooler calls: the 9x line's, the NT 4
  // spooler's, or from Windows 2000 on the one with the transceive channel
  // (the older NT entry when a monitor lacks it).
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExA(&version);
  const auto entry = [&monitor](const char* symbol) {
    return reinterpret_cast<void*>(GetProcAddress(monitor->module, symbol));
  };
  if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
    auto initialize = reinterpret_cast<InitializeMonitorExFunction>(entry("InitializeMonitorEx"));
    if (!initialize) {
      std::fprintf(stderr, "spoolsv: monitor \"%s\": %s has no InitializeMonitorEx\n", name.c_str(), library.c_str());
      return nullptr;
    }
    std::string root = std::string(kPrintKey) + "\\Monitors\\" + name;
    if (!initialize(root.data(), &monitor->win9x)) {
      std::fprintf(stderr, "spoolsv: monitor \"%s\" refused to start\n", name.c_str());
      return nullptr;
    }
    monitor->kind = Monitor::Kind::Win9x;
    return monitor;
  }
  auto initialize2 = version.dwMajorVersion >= 5
                         ? reinterpret_cast<InitializePrintMonitor2Function>(entry("InitializePrintMonitor2"))
                         : nullptr;
  if (!initialize2) {
    auto initialize = reinterpret_cast<InitializePrintMonitorFunction>(entry("InitializePrintMonitor"));
    if (!initialize) {
      std::fprintf(stderr, "spoolsv: monitor \"%s\": %s has no entry for this system\n", name.c_str(), library.c_str());
      return nullptr;
    }
    std::u16string root = wide(std::string(kPrintKey) + "\\Monitors\\" + name);
    const MONITOREX* table = initialize(root.data());
    if (!table || table->dwMonitorSize == 0) {
      std::fprintf(stderr, "spoolsv: monitor \"%s\" gave no routine table\n", name.c_str());
      return nullptr;
    }
    // Routines past the size the monitor states are absent.
    std::memcpy(&monitor->nt, &table->Monitor, std::min<std::size_t>(table->dwMonitorSize, sizeof(MONITOR)));
    monitor->kind = Monitor::Kind::NT;
    return monitor;
  }
  MONITORINIT init{};
  init.cbSize = sizeof init;
  init.bLocal = TRUE;
  HANDLE handle = nullptr;
  const MONITOR2* table = initialize2(&init, &handle);
  if (!table || table->cbSize < sizeof(DWORD)) {
    std::fprintf(stderr, "spoolsv: monitor \"%s\" gave no routine table\n", name.c_str());
    return nullptr;
  }
  // Routines past the size the monitor states are absent.
  std::memcpy(&monitor->table, table, std::min<std::size_t>(table->cbSize, sizeof(MONITOR2)));
  monitor->table.cbSize = std::min<DWORD>(table->cbSize, sizeof(MONITOR2));
  monitor->handle = handle;
  return monitor;
}

std::shared_ptr<SpoolerProcess::Monitor> SpoolerProcess::monitorNamed(const std::string& name) {
  std::lock_guard<std::mutex> guard(monitorsLock_);
  auto it = monitors_.find(toUpperAscii(name));
  return it == monitors_.end() ? nullptr : it->second;
}

void SpoolerProcess::refreshPorts() {
  std::vector<std::shared_ptr<Monitor>> all;
  {
    std::lock_guard<std::mutex> guard(monitorsLock_);
    for (const auto& [key, monitor] : monitors_) all.push_back(monitor);
  }
  for (const auto& monitor : all) refreshPorts(*monitor);
}

// The size query first, then the list, as the monitors expect.
void SpoolerProcess::refreshPorts(Monitor& monitor) {
  if (!monitor.canEnumPorts()) return;
  DWORD needed = 0;
  DWORD returned = 0;
  if (!monitor.enumPorts(nullptr, 0, &needed, &returned) && GetLastError() != ERROR_INSUFFICIENT_BUFFER) return;
  std::vector<PortRecord> ports;
  if (needed > 0) {
    std::vector<BYTE> buffer(needed);
    if (!monitor.enumPorts(buffer.data(), needed, &needed, &returned)) return;
    const bool ansi = monitor.kind == Monitor::Kind::Win9x;
    const std::size_t recordSize = ansi ? sizeof(PORT_INFO_2A) : sizeof(PORT_INFO_2W);
    if (static_cast<std::size_t>(returned) * recordSize > buffer.size()) return;
    for (DWORD i = 0; i < returned; ++i) {
      PortRecord port;
      if (ansi) {
        const auto& record = reinterpret_cast<const PORT_INFO_2A*>(buffer.data())[i];
        port.name = record.pPortName ? record.pPortName : "";
        port.description = record.pDescription ? record.pDescription : "";
        port.type = record.fPortType;
      } else {
        const auto& record = reinterpret_cast<const PORT_INFO_2W*>(buffer.data())[i];
        port.name = narrow(record.pPortName);
        port.description = narrow(record.pDescription);
        port.type = record.fPortType;
      }
      port.monitor = monitor.name;
      if (!port.name.empty()) ports.push_back(std::move(port));
    }
  }
  writePorts(monitor.name, ports);
  // A monitor may change its ports while it lists them.
  portsChanged();
}

// ----------------------------------------------------------- transceive

void SpoolerProcess::xcvOpen(Message& request, Message& reply) {
  const DWORD kind = request.number();
  const std::string name = request.text();
  const DWORD access = request.number();
  if (request.bad()) {
    reply.put(ERROR_INVALID_PARAMETER).put(0u);
    return;
  }
  std::shared_ptr<Monitor> monitor;
  if (kind == 0) {
    monitor = monitorNamed(name);
    // The standard local monitor is the spooler's own; an installed monitor
    // of that name would take its place.
    if (!monitor && equalsIgnoringCase(name, kLocalPortMonitorName)) monitor = localPorts_;
    if (!monitor) {
      reply.put(ERROR_UNKNOWN_PRINT_MONITOR).put(0u);
      return;
    }
  } else {
    PortRecord port;
    if (!findPort(name, port)) {
      refreshPorts();
      if (!findPort(name, port)) {
        reply.put(ERROR_UNKNOWN_PORT).put(0u);
        return;
      }
    }
    monitor = monitorNamed(port.monitor);
    if (!monitor) {
      reply.put(ERROR_UNKNOWN_PORT).put(0u);
      return;
    }
  }
  if (monitor->kind != Monitor::Kind::Transceive || !hasRoutine(monitor->table, &MONITOR2::pfnXcvOpenPort)) {
    reply.put(ERROR_INVALID_FUNCTION).put(0u);
    return;
  }
  const std::u16string object = wide(name);
  HANDLE xcv = nullptr;
  if (!monitor->table.pfnXcvOpenPort(monitor->handle, object.c_str(), access, &xcv)) {
    const DWORD error = GetLastError();
    reply.put(error != 0 ? error : ERROR_GEN_FAILURE).put(0u);
    return;
  }
  DWORD id = 0;
  {
    std::lock_guard<std::mutex> guard(monitorsLock_);
    id = nextXcvHandle_++;
    if (nextXcvHandle_ == 0) nextXcvHandle_ = 1;
    xcvChannels_[id] = {monitor, xcv};
  }
  reply.put(ERROR_SUCCESS).put(id);
}

void SpoolerProcess::xcvData(Message& request, Message& reply) {
  const DWORD id = request.number();
  const std::string nameBytes = request.text();
  std::string input = request.text();
  const DWORD outputSize = request.number();
  if (request.bad() || nameBytes.size() % 2 != 0 || outputSize > (16u << 20)) {
    reply.put(ERROR_INVALID_PARAMETER).put(0u).put(0u).put(std::string());
    return;
  }
  XcvChannel channel;
  {
    std::lock_guard<std::mutex> guard(monitorsLock_);
    auto it = xcvChannels_.find(id);
    if (it != xcvChannels_.end()) channel = it->second;
  }
  if (!channel.monitor || !hasRoutine(channel.monitor->table, &MONITOR2::pfnXcvDataPort)) {
    reply.put(ERROR_INVALID_HANDLE).put(0u).put(0u).put(std::string());
    return;
  }
  std::u16string name(nameBytes.size() / 2, u'\0');
  std::memcpy(name.data(), nameBytes.data(), nameBytes.size());
  std::vector<BYTE> output(outputSize);
  DWORD needed = 0;
  const DWORD status = channel.monitor->table.pfnXcvDataPort(
      channel.handle, name.c_str(), input.empty() ? nullptr : reinterpret_cast<PBYTE>(input.data()),
      static_cast<DWORD>(input.size()), output.empty() ? nullptr : output.data(), outputSize, &needed);
  // A command may have added, changed or deleted a port.
  portsChanged();
  const std::size_t back = std::min<std::size_t>(needed, outputSize);
  reply.put(ERROR_SUCCESS).put(status).put(needed).put(output.data(), back);
}

void SpoolerProcess::xcvClose(Message& request, Message& reply) {
  const DWORD id = request.number();
  XcvChannel channel;
  {
    std::lock_guard<std::mutex> guard(monitorsLock_);
    auto it = xcvChannels_.find(id);
    if (it != xcvChannels_.end()) {
      channel = it->second;
      xcvChannels_.erase(it);
    }
  }
  if (channel.monitor && hasRoutine(channel.monitor->table, &MONITOR2::pfnXcvClosePort))
    channel.monitor->table.pfnXcvClosePort(channel.handle);
  reply.put(channel.monitor ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
}

void SpoolerProcess::addPort(Message& request, Message& reply) {
  const std::string name = request.text();
  std::shared_ptr<Monitor> monitor = monitorNamed(name);
  if (request.bad() || !monitor) {
    reply.put(ERROR_UNKNOWN_PRINT_MONITOR);
    return;
  }
  if (!monitor->canAddPort()) {
    reply.put(ERROR_NOT_SUPPORTED);
    return;
  }
  SetLastError(0);
  const BOOL added = monitor->addPort();
  const DWORD error = GetLastError();
  refreshPorts(*monitor);
  reply.put(added ? ERROR_SUCCESS : (error != 0 ? error : ERROR_GEN_FAILURE));
}

// ---------------------------------------------------------- despooling

void SpoolerProcess::wakeForJob(DWORD jobId) {
  JobRecord job;
  std::string port;
  if (readJob(jobId, job) && printerPort(job.printer, port)) wakeDespooler(port);
}

void SpoolerProcess::wakeForQueuedJobs() {
  const std::vector<JobRecord> jobs = readJobs();
  for (const JobRecord& job : jobs) {
    if ((job.status & JOB_STATUS_PRINTING) == 0) continue;
    updateJob(job.id, &recoverJob);
    JobRecord recovered;
    if (readJob(job.id, recovered) && (recovered.status & JOB_STATUS_DELETED) != 0) ::unlink(job.spoolFile.c_str());
  }
  for (const JobRecord& job : jobs) wakeForJob(job.id);
}

void SpoolerProcess::wakeDespooler(const std::string& port) {
  if (port.empty()) return;
  std::lock_guard<std::mutex> guard(despoolLock_);
  if (stopping_) return;
  std::unique_ptr<Despooler>& despooler = despoolers_[toUpperAscii(port)];
  if (!despooler) {
    despooler = std::make_unique<Despooler>();
    despooler->port = port;
    despooler->thread = std::thread(&SpoolerProcess::despoolLoop, this, despooler.get());
  }
  despooler->wake = true;
  despoolChanged_.notify_all();
}

void SpoolerProcess::stopDespoolers() {
  std::map<std::string, std::unique_ptr<Despooler>> stopped;
  {
    std::lock_guard<std::mutex> guard(despoolLock_);
    stopping_ = true;
    stopped.swap(despoolers_);
  }
  despoolChanged_.notify_all();
  if (despoolStop_) SetEvent(despoolStop_.get());
  for (auto& [port, despooler] : stopped)
    if (despooler->thread.joinable()) despooler->thread.join();
}

void SpoolerProcess::despoolLoop(Despooler* despooler) {
  for (;;) {
    {
      std::unique_lock<std::mutex> guard(despoolLock_);
      if (stopping_) break;
      despooler->wake = false;
    }
    const DWORD jobId = nextJobFor(despooler->port);
    if (jobId != 0) {
      despool(jobId, *despooler);
      continue;
    }
    if (despooler->portOpen && despooler->openGeneration != portsGeneration_) closePort(*despooler);
    std::unique_lock<std::mutex> guard(despoolLock_);
    despoolChanged_.wait(guard, [&] { return stopping_ || despooler->wake; });
    if (stopping_) break;
  }
  closePort(*despooler);
}

void SpoolerProcess::closePort(Despooler& despooler) {
  if (!despooler.portOpen) return;
  despooler.openMonitor->closePort(despooler.openPort);
  despooler.portOpen = false;
  despooler.openPort = nullptr;
  despooler.openMonitor.reset();
}

void SpoolerProcess::portsChanged() {
  ++portsGeneration_;
  std::lock_guard<std::mutex> guard(despoolLock_);
  for (const auto& [port, despooler] : despoolers_) despooler->wake = true;
  despoolChanged_.notify_all();
}

DWORD SpoolerProcess::nextJobFor(const std::string& port) {
  constexpr DWORD kNotReady = kBusy | JOB_STATUS_COMPLETE;
  // The ended jobs stay listed: only the status of each is read.
  for (const JobRecord& job : readJobs([](DWORD status) { return (status & kNotReady) == 0; })) {
    std::string jobPort;
    DWORD attributes = 0;
    if (!printerPort(job.printer, jobPort, nullptr, &attributes) || !equalsIgnoringCase(jobPort, port)) continue;
    if ((job.status & JOB_STATUS_SPOOLING) != 0 && !printsWhileSpooling(job, attributes)) continue;
    return job.id;
  }
  return 0;
}

void SpoolerProcess::despool(DWORD jobId, Despooler& despooler) {
  const std::string& portName = despooler.port;
  JobRecord job;
  if (!readJob(jobId, job)) return;
  if (!isRawDatatype(job.datatype)) {
    processJob(job);
    return;
  }
  PortRecord port;
  if (!findPort(portName, port)) {
    refreshPorts();
    if (!findPort(portName, port)) {
      updateJob(jobId, &failJob, ERROR_UNKNOWN_PORT);
      return;
    }
  }
  std::shared_ptr<Monitor> monitor = monitorNamed(port.monitor);
  if (!monitor || !monitor->canPrint()) {
    updateJob(jobId, &failJob, ERROR_UNKNOWN_PRINT_MONITOR);
    return;
  }
  // Taken only when nothing changed it since it was chosen. The record is
  // read again under the job lock: one read without it may have caught a
  // job being made, before its spool file or state were written; a job
  // still being written is taken only when it was chosen as such.
  bool taken = false;
  const bool chosenWhileSpooling = (job.status & JOB_STATUS_SPOOLING) != 0;
  updateJob(jobId, [&taken, &job, chosenWhileSpooling](JobRecord& record) {
    if (!isRawDatatype(record.datatype) || record.spoolFile.empty()) return taken = false;
    taken = startPrinting(record, DespoolStage::Writing, chosenWhileSpooling);
    if (taken) job = record;
    return taken;
  });
  if (!taken) return;

  ScopedFd file(::open(job.spoolFile.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) {
    updateJob(jobId, &failJob, ERROR_FILE_NOT_FOUND);
    return;
  }
  // The port kept open since the despooler's last job serves this one
  // while it is the same monitor's and nothing changed the ports since.
  if (despooler.portOpen && (despooler.openMonitor != monitor || despooler.openGeneration != portsGeneration_))
    closePort(despooler);
  if (!despooler.portOpen) {
    const unsigned generation = portsGeneration_;
    HANDLE opened = nullptr;
    if (!monitor->openPort(port.name, &opened)) {
      const DWORD error = GetLastError();
      updateJob(jobId, &failUnanswered, error != 0 ? error : ERROR_UNKNOWN_PORT);
      return;
    }
    despooler.portOpen = true;
    despooler.openMonitor = monitor;
    despooler.openPort = opened;
    despooler.openGeneration = generation;
  }
  HANDLE portHandle = despooler.openPort;
  if (!monitor->startDocPort(portHandle, job.printer, jobId, job.document, job.datatype)) {
    const DWORD error = GetLastError();
    closePort(despooler);
    updateJob(jobId, &failUnanswered, error != 0 ? error : ERROR_GEN_FAILURE);
    return;
  }

  // A cancel shows in the job's record. Reading the record before every
  // write cost about a third of the despooling time of a large job: it is
  // read again only after the job changed. The event is made before the
  // first read, so that no change after that read goes unseen; without it
  // the record is read before every write.
  ScopedHandle changed(CreateEventA(nullptr, FALSE, FALSE, jobDespoolEventName(jobId).c_str()));
  bool readAgain = true;
  // A job still being written is read behind its writer: at the end of
  // what it wrote so far the despooler waits for more, or for the record
  // to tell that the writer closed the job (then the file is read once more
  // to its end). Made before the first read, as the other event.
  ScopedHandle dataWritten(CreateEventA(nullptr, FALSE, FALSE, jobDataEventName(jobId).c_str()));
  bool writerDone = false;

  // Abandoned: the writer's process died before it closed the job.
  enum class Outcome { Sent, Failed, Cancelled, Abandoned, Stopped } outcome = Outcome::Sent;
  DWORD error = 0;
  bool portFailed = false;
  const auto pages = std::make_unique_for_overwrite<ChunkPages>();
  BYTE* const buffer = pages->bytes + ChunkPages::kStart;
  const unsigned long long stallLimit = printSetting("PortStallLimit", kDefaultPortStallLimit);
  unsigned long long lastProgress = now();
  // A page counts as printed once the port has taken all of its data and
  // begun on what follows; the last one once the job is printed (a port
  // may take the whole of a job, and end its document, before a lost
  // device shows).
  DWORD sent = 0;
  DWORD pagesSent = job.pagesPrinted;
  auto countPages = [&](bool ended) {
    auto pages = static_cast<DWORD>(std::count_if(job.pageEnds.begin(), job.pageEnds.end(), [&](DWORD end) {
      return end < sent || (ended && end <= sent);
    }));
    // What follows the last page (the end-of-job commands) does not make
    // it printed either.
    if (!ended && pages > 0 && pages == job.pageEnds.size()) --pages;
    if (pages <= pagesSent) return;
    pagesSent = pages;
    updateJob(jobId, [pages](JobRecord& record) {
      if (record.pagesPrinted >= pages) return false;
      record.pagesPrinted = pages;
      return true;
    });
  };
  while (outcome == Outcome::Sent) {
    const ssize_t got = ::read(file.get(), buffer, kWriteChunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      outcome = Outcome::Failed;
      error = ERROR_GEN_FAILURE;
      break;
    }
    if (got == 0) {
      if (writerDone) break;
      // The writer gives its lock up only after its record tells the end.
      const bool writerPresent = spoolFileWriterPresent(file.get());
      JobRecord current;
      if (!readJob(jobId, current) || (current.status & (JOB_STATUS_DELETING | JOB_STATUS_DELETED)) != 0) {
        outcome = Outcome::Cancelled;
        break;
      }
      // A page that ended after the port took its data counts now.
      job.pageEnds = current.pageEnds;
      countPages(false);
      if ((current.status & JOB_STATUS_SPOOLING) == 0) {
        writerDone = true;
        continue;
      }
      if (!writerPresent) {
        outcome = Outcome::Abandoned;
        break;
      }
      {
        std::lock_guard<std::mutex> guard(despoolLock_);
        if (stopping_) outcome = Outcome::Stopped;
      }
      if (outcome != Outcome::Sent) break;
      // Bounded, so that a writer that died is seen by its lock.
      std::vector<HANDLE> wakes;
      for (const ScopedHandle* event : {&dataWritten, &changed, &despoolStop_})
        if (*event) wakes.push_back(event->get());
      const DWORD woke =
          WaitForMultipleObjects(static_cast<DWORD>(wakes.size()), wakes.data(), FALSE, kPollMilliseconds);
      // The record is read again at the next end of data, and before the
      // next write when the change came now.
      if (woke != WAIT_TIMEOUT) readAgain = true;
      lastProgress = now();
      continue;
    }
    DWORD offset = 0;
    const DWORD size = static_cast<DWORD>(got);
    while (offset < size) {
      if (readAgain || !changed || WaitForSingleObject(changed.get(), 0) == WAIT_OBJECT_0) {
        readAgain = false;
        JobRecord current;
        if (!readJob(jobId, current) || (current.status & (JOB_STATUS_DELETING | JOB_STATUS_DELETED)) != 0) {
          outcome = Outcome::Cancelled;
          break;
        }
        // Pages the writer ended since.
        job.pageEnds = current.pageEnds;
      }
      {
        std::lock_guard<std::mutex> guard(despoolLock_);
        if (stopping_) outcome = Outcome::Stopped;
      }
      if (outcome != Outcome::Sent) break;
      DWORD written = 0;
      SetLastError(0);
      if (!monitor->writePort(portHandle, buffer + offset, size - offset, &written)) {
        error = GetLastError();
        if (error == 0) error = ERROR_GEN_FAILURE;
        outcome = Outcome::Failed;
        portFailed = true;
        break;
      }
      if (written == 0) {
        if (now() - lastProgress > stallLimit) {
          error = ERROR_TIMEOUT;
          outcome = Outcome::Failed;
          portFailed = true;
        }
        continue;
      }
      lastProgress = now();
      const DWORD took = std::min(written, size - offset);
      offset += took;
      sent += took;
      countPages(false);
    }
  }
  // A failure is recorded before the monitor ends the document, so that a
  // last page it reports then does not make the job printed.
  // A port that failed without taking anything did not reach its device
  // (a read of the spool file that failed is no port's).
  if (outcome == Outcome::Failed) updateJob(jobId, sent == 0 && portFailed ? &failUnanswered : &failJob, error);
  // All of it went: a process after this one does not print it again.
  if (outcome == Outcome::Sent)
    updateJob(jobId, [](JobRecord& record) {
      record.stage = DespoolStage::Ending;
      return true;
    });
  SetLastError(0);
  if (!monitor->endDocPort(portHandle) && outcome == Outcome::Sent) {
    error = GetLastError();
    if (error == 0) error = ERROR_GEN_FAILURE;
    outcome = Outcome::Failed;
  }
  if (outcome == Outcome::Sent && monitor->kind == Monitor::Kind::Win9x) countPages(true);
  // The port stays open for the next job only after one that went whole.
  if (outcome != Outcome::Sent) closePort(despooler);
  // A cancel that came after the last write ends the job all the same.
  JobRecord last;
  if (outcome == Outcome::Sent && readJob(jobId, last) && (last.status & JOB_STATUS_DELETING) != 0)
    outcome = Outcome::Cancelled;

  switch (outcome) {
    case Outcome::Sent: {
      // The job stays printing until the monitor reports its last page
      // (which it may have done while the document ended); a monitor of
      // the 9x line reports none, its spooler ends the job here.
      const bool endsHere = monitor->kind == Monitor::Kind::Win9x;
      bool printed = false;
      updateJob(jobId, [endsHere, &printed](JobRecord& record) {
        record.stage = DespoolStage::None;
        if ((endsHere || lastPageReported(record)) &&
            (record.status & (JOB_STATUS_ERROR | JOB_STATUS_DELETED | JOB_STATUS_DELETING)) == 0) {
          record.status = (record.status & ~JOB_STATUS_PRINTING) | JOB_STATUS_PRINTED;
          countAllPagesPrinted(record);
          printed = true;
        }
        return true;
      });
      if (printed) ::unlink(job.spoolFile.c_str());
      break;
    }
    case Outcome::Failed:
      if (error != 0) updateJob(jobId, &failJob, error);
      break;
    case Outcome::Cancelled:
    case Outcome::Abandoned: {
      // The part of a document whose writer died is given up, as the
      // writer's own ClosePrinter would have; a living writer still ends
      // its spooling. Its data go before the job is seen ended.
      const DWORD cleared = JOB_STATUS_PRINTING | JOB_STATUS_DELETING | JOB_STATUS_PRINTED |
                            (outcome == Outcome::Abandoned ? JOB_STATUS_SPOOLING : 0);
      ::unlink(job.spoolFile.c_str());
      updateJob(jobId, [cleared](JobRecord& record) {
        record.status = (record.status & ~cleared) | JOB_STATUS_DELETED;
        record.stage = DespoolStage::None;
        return true;
      });
      break;
    }
    case Outcome::Stopped:
      // The next spooler process prints it again from its first byte.
      updateJob(jobId, [](JobRecord& record) {
        record.status &= ~(JOB_STATUS_PRINTING | JOB_STATUS_COMPLETE);
        record.controls = 0;
        record.stage = DespoolStage::None;
        return true;
      });
      break;
  }
  // The job's file may be gone by now (printed or cancelled): freeing its
  // blocks does not hold the port's next job.
  spoolFileCloser_.close(std::move(file));
}

// A job of another datatype goes through its print processor, in this
// thread: the processor's own printing makes raw jobs of the printer, which
// this port's despooler takes after it.
void SpoolerProcess::processJob(const JobRecord& job) {
  bool taken = false;
  // Without a stage: the pages of a journal whose replay died with its
  // process may have printed as jobs of their own, so it is not replayed
  // again (recoverJob).
  updateJob(job.id, [&taken](JobRecord& record) { return taken = startPrinting(record, DespoolStage::None); });
  if (!taken) return;
  std::string library;
  if (!printProcessorFor(job.printer, job.datatype, library)) {
    updateJob(job.id, &failJob, ERROR_UNKNOWN_PRINTPROCESSOR);
    return;
  }
  DWORD error = ERROR_SUCCESS;
  HMODULE module = LoadLibraryA(library.c_str());
  if (!module) {
    updateJob(job.id, &failJob, GetLastError() ? GetLastError() : ERROR_MOD_NOT_FOUND);
    return;
  }
  auto find = [module](const char* name) { return reinterpret_cast<void (*)()>(GetProcAddress(module, name)); };
  auto open = reinterpret_cast<OpenPrintProcessorFunction>(find("OpenPrintProcessor"));
  auto print = reinterpret_cast<PrintDocumentOnPrintProcessorFunction>(find("PrintDocumentOnPrintProcessor"));
  auto close = reinterpret_cast<ClosePrintProcessorFunction>(find("ClosePrintProcessor"));
  if (!open || !print || !close) {
    error = ERROR_PROC_NOT_FOUND;
  } else {
    auto wide = [](const std::string& text) {
      std::u16string out(text.begin(), text.end());
      return out;
    };
    std::u16string printer = wide(job.printer), datatype = wide(job.datatype), document = wide(job.document);
    PRINTPROCESSOROPENDATA data{};
    data.pDatatype = reinterpret_cast<LPWSTR>(datatype.data());
    data.pDocumentName = reinterpret_cast<LPWSTR>(document.data());
    data.JobId = job.id;
    data.pPrinterName = reinterpret_cast<LPWSTR>(printer.data());
    data.pSpoolFile = job.spoolFile.c_str();
    SetLastError(0);
    HANDLE processor = open(reinterpret_cast<LPWSTR>(printer.data()), &data);
    if (!processor) {
      error = GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
    } else {
      SetLastError(0);
      if (!print(processor, reinterpret_cast<LPWSTR>(document.data())))
        error = GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
      close(processor);
    }
  }
  FreeLibrary(module);
  if (error != ERROR_SUCCESS) {
    updateJob(job.id, &failJob, error);
    return;
  }
  updateJob(
      job.id,
      [](JobRecord& record, DWORD) {
        if ((record.status & (JOB_STATUS_ERROR | JOB_STATUS_DELETED | JOB_STATUS_DELETING)) == 0)
          record.status = (record.status & ~JOB_STATUS_PRINTING) | JOB_STATUS_PRINTED;
        return true;
      },
      0);
  ::unlink(job.spoolFile.c_str());
}

}  // namespace platform::spooler
