/*
 * Carries the spooler's documents to a device and keeps the ports they are printed on. openPort
 * looks a name up through the service binding and records the device. startDocPort only prepares
 * the document; the first writePort opens the device and starts the job through the client
 * binding. endDocPort closes the device or leaves the job queued until the device reports its true
 * end or a time-out thread gives up, and finishTeojJob settles it. The transceive commands share
 * monitorState().selectedDeviceHandle: a search or SetPortType sets it, and AddPort names that
 * device.
 */
#include "monitor/core/PrintMonitor.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/modules/modules.h"
#include "service/model/events/NotificationIds.h"
#include "service/model/settings/PropertyText.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <thread>

LogChannel printMonitorChannel("PrintMonitor", 1);

namespace {

// A key serves two uses unchanged: as the key of a binding call such as getStringPrinter, and as
// the key inside a property text. kAddressKey is used both ways.
constexpr const char* kPortnameKey = "<Name>Portname</Name><Type>String</Type><Access>Writeable</Access>";
constexpr const char* kAddressKey = "<Name>Address</Name><Type>String</Type><Access>Writeable</Access>";
constexpr const char* kDeviceKey = "<Name>Device</Name><Type>String</Type><Access>ReadOnly</Access>";
constexpr const char* kPortTypeKey = "<Name>PortType</Name><Type>String</Type><Access>Writeable</Access>";
constexpr const char* kSilentInstallKey = "<Name>SilentInstall</Name><Type>String</Type><Access>Writeable</Access>";
constexpr const char* kUnverifiedAddressKey =
    "<Name>UnverifiedAddress</Name><Type>String</Type><Access>Writeable</Access>";
constexpr const char* kDiscoveryMethodKey = "<Name>DiscoveryMethod</Name><Type>String</Type><Access>Writeable</Access>";
constexpr const char* kResolveAddressesKey = "<Name>ResolveAddresses</Name><Type>Long</Type><Access>Writeable</Access>";
constexpr const char* kTrueEndOfJobKey = "<Name>TrueEndOfJob</Name><Type>Long</Type><Access>Writeable</Access>";
// Handle, TickCount and TeojTimeoutAsap are not asked of a device here: they make up the text
// entries of teojQueue_.
constexpr const char* kHandleKey = "<Name>Handle</Name><Type>Long</Type><Access>ReadOnly</Access>";
constexpr const char* kTickCountKey = "<Name>TickCount</Name><Type>Long</Type><Access>Writeable</Access>";
constexpr const char* kTeojTimeoutAsapKey = "<Name>TeojTimeoutAsap</Name><Type>Long</Type><Access>Writeable</Access>";
constexpr const char* kIpAddressKey = "<Name>IpAddress</Name><Type>Long</Type><Access>Writeable</Access>";

// Milliseconds. After a failed open, writePort leaves the device alone for this time; busyTimes()
// also uses it as its bound.
constexpr DWORD kStartRetryInterval = 120000;
constexpr DWORD kHoldTime = 5000;
constexpr DWORD kJobRecordSize = 1024;
constexpr DWORD kTeojPassInterval = 10000;
// Layout of the port record that doAddPort accepts, in bytes. The name field runs from 0 up to the
// address field at 144, which is 72 UTF-16 units; the address field holds 128 bytes, or 64 units.
constexpr DWORD kAddPortNameOffset = 0;
constexpr DWORD kAddPortAddressOffset = 144;
constexpr DWORD kAddPortAddressBytes = 128;

std::string text(DWORD value) { return std::to_string(value); }

// A trace object is made even when the logger cannot be had: it then gets a null logger, so that a
// logging problem does not end a spooler call.
FunctionTrace trace(const std::string& name) {
  BasicLogger* logger = nullptr;
  try {
    logger = BasicLogger::getInstance();
  } catch (...) {
  }
  return FunctionTrace(logger, &printMonitorChannel, name, 2, isLogEnabled(printMonitorChannel, 2));
}

// The buffer has one byte more than the size passed on, and that byte stays 0: the text is
// terminated even if the binding fills all of "size". An empty result can mean an empty property
// or a failed read; "read" tells them apart.
std::string readString(QmxClient* binding, DWORD handle, const char* key, bool& read, DWORD size = 260) {
  std::vector<char> buffer(size + 1, '\0');
  DWORD needed = 0;
  read = binding && binding->getStringPrinter(handle, key, buffer.data(), size, &needed) == ERROR_SUCCESS;
  return read ? std::string(buffer.data()) : std::string();
}

// The input text of a transceive command: UTF-16 up to its terminator or
// the end of the input, whichever comes first.
std::string inputText(const BYTE* input, DWORD inputSize) {
  std::u16string wide;
  // Units are low byte first, and an odd last byte is ignored. The six bytes 41 00 42 00 00 00
  // give "AB"; the first four alone give the same, since the end of the input also ends the text.
  // A null input gives an empty text.
  for (DWORD at = 0; input && at + 1 < inputSize; at += 2) {
    const char16_t unit = static_cast<char16_t>(input[at] | (input[at + 1] << 8));
    if (unit == 0) break;
    wide.push_back(unit);
  }
  return narrowText(wide.c_str());
}

// A setting that cannot be read counts as 1, so errors are shown unless the setting says 0.
DWORD showErrorsSetting() {
  QmxSettings settings;
  DWORD value = 1;
  if (!settings.getLongOrDefault("Settings\\", "ShowErrors", value, 1, 0)) return 1;
  return value;
}

// 0xFFFFFFFF stands for no limit: teojTimeoutMilliseconds caps it at 0xFFFFFFFF ms, and an elapsed
// DWORD cannot be greater than that.
DWORD teojTimeoutMinutes() {
  QmxSettings settings;
  DWORD minutes = 0xFFFFFFFFu;
  if (!settings.getLongOrDefault("Ip1\\Settings\\", "TeojTimeout", minutes, 0xFFFFFFFFu, 1)) minutes = 0xFFFFFFFFu;
  return minutes;
}

// A value of 0 is replaced by the default, because the time-out thread would otherwise go round
// its loop without any pause while a job is queued.
DWORD teojPassInterval() {
  QmxSettings settings;
  DWORD value = kTeojPassInterval;
  if (!settings.getLong("Settings\\", "TeojPassInterval", value, 0) || value == 0) return kTeojPassInterval;
  return value;
}

// Holds a spooler printer handle for a scope. A printer that cannot be opened leaves the handle
// null, which the user has to test through get().
class SpoolerPrinter {
 public:
  explicit SpoolerPrinter(const std::u16string& name) {
    // OpenPrinterW takes the name as a writable string, so it gets a copy of its own.
    std::u16string copy = name;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    if (!OpenPrinterW(copy.data(), &handle_, &defaults)) handle_ = nullptr;
  }
  ~SpoolerPrinter() {
    if (handle_) ClosePrinter(handle_);
  }
  // A copy would close the same handle a second time.
  SpoolerPrinter(const SpoolerPrinter&) = delete;
  SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

// The binding takes a plain function pointer, so this entry and the two below pass the call on to
// the one PrintMonitor.
void teojCallback(DWORD handle, DWORD category, DWORD id, const unsigned char* bytes, DWORD length, DWORD) {
  PrintMonitor::getInstance().teojNotification(handle, category, id, bytes, length);
}

void enumCallbackEntry(DWORD, DWORD handle) { PrintMonitor::getInstance().enumCallback(handle, true, ""); }

// Differs from enumCallbackEntry in the binding that reads the device's name and address:
// enumerationCallback uses the service binding, enumCallback the client binding.
void enumerationCallbackEntry(DWORD, DWORD handle) {
  PrintMonitor::getInstance().enumerationCallback(handle, true, "");
}

// Four decimal numbers of 0-255 separated by dots, nothing else; host order.
bool dottedAddress(const std::string& text, DWORD& address) {
  DWORD value = 0;
  int parts = 0;
  std::size_t at = 0;
  while (parts < 4) {
    std::size_t digits = 0;
    DWORD part = 0;
    // At most three digits are taken per part; a fourth digit then stands where a dot or the end
    // is expected, and the text is refused.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 3) {
      part = part * 10 + static_cast<DWORD>(text[at] - '0');
      ++at;
      ++digits;
    }
    if (digits == 0 || part > 255) return false;
    // The first part ends up in the highest byte: the parts 1, 2, 3 and 4 give 0x01020304. The
    // caller's address is written only once the whole text has passed.
    value = (value << 8) | part;
    if (++parts < 4) {
      if (at >= text.size() || text[at] != '.') return false;
      ++at;
    }
  }
  if (at != text.size()) return false;
  address = value;
  return true;
}

// One use of the service binding's library for a scope; without the
// library nothing is held and each call fails as it would alone.
class ServiceUse {
 public:
  ServiceUse() : service(monitorState().service.get()) {
    // A failed acquire clears the pointer, so that the destructor does not give back a use that
    // was not obtained.
    if (service && service->acquire() != ERROR_SUCCESS) service = nullptr;
  }
  ~ServiceUse() {
    if (service) service->release();
  }
  ServiceUse(const ServiceUse&) = delete;
  ServiceUse& operator=(const ServiceUse&) = delete;

 private:
  QmxClient* service;
};

}  // namespace

// Exceptions end here because logging must not change the outcome of a print call, and because
// destructors such as PortInformation's log through it too.
void monitorLog(unsigned level, const std::string& line) {
  if (!isLogEnabled(printMonitorChannel, level)) return;
  try {
    BasicLogger::getInstance()->log(printMonitorChannel, level, line);
  } catch (...) {
  }
}

// Units below 0x100 keep their value as one byte and others become '?': 0x00E9 stays 0xE9, while
// 0x20AC is lost. A null pointer gives an empty text.
std::string narrowText(const char16_t* wide) {
  std::string out;
  for (; wide && *wide; ++wide) out.push_back(*wide < 0x100 ? static_cast<char>(*wide) : '?');
  return out;
}

std::u16string wideText(const std::string& narrow) {
  std::u16string out;
  // Read as unsigned, so that byte 0xE9 becomes 0x00E9 and not 0xFFE9. Text made by narrowText
  // comes back unchanged, except for the units it had replaced.
  for (unsigned char c : narrow) out.push_back(c);
  return out;
}

MonitorState& monitorState() {
  static MonitorState state;
  return state;
}

PortInformation::~PortInformation() {
  for (const auto& [id, job] : jobs)
    monitorLog(8, "PortInformation Destructor deleting Job Info Struct. SpoolerJobId = " + text(id));
}

// Made at the first use and kept until the library is unloaded.
PrintMonitor& PrintMonitor::getInstance() {
  static PrintMonitor instance;
  return instance;
}

// The time-out thread works on this object's queue, ports and locks, so it is joined before they
// are destroyed.
PrintMonitor::~PrintMonitor() { stopTeojThread(); }

BusyRetry::Times PrintMonitor::busyTimes() {
  BusyRetry::Times times;
  times.longest = std::chrono::milliseconds(kHoldTime);
  times.bound = std::chrono::milliseconds(kStartRetryInterval);
  return times;
}

// ----------------------------------------------------------------- ports

PortPointer PrintMonitor::findPort(DWORD handle) {
  // The caller gets a shared pointer: the port lives on in its hands even if another thread takes
  // it out of ports_ meanwhile. Null means that the handle is not known.
  std::lock_guard<std::mutex> guard(portsLock_);
  auto it = ports_.find(handle);
  return it == ports_.end() ? nullptr : it->second;
}

PortPointer PrintMonitor::findOrMakePort(DWORD handle) {
  std::lock_guard<std::mutex> guard(portsLock_);
  // The lookup puts in an empty pointer for a new handle; it is filled under the same lock, so no
  // other thread can find it empty.
  PortPointer& port = ports_[handle];
  if (!port) {
    port = std::make_shared<PortInformation>();
    port->handle = handle;
  }
  return port;
}

// A port already recorded under the same handle is replaced.
void PrintMonitor::insertPort(const PortPointer& port) {
  std::lock_guard<std::mutex> guard(portsLock_);
  ports_[port->handle] = port;
}

void PrintMonitor::removePort(DWORD handle) {
  // Declared before the guard and so destroyed after it: if this was the last reference, the
  // port's destructor, which logs each remaining job, runs without portsLock_.
  PortPointer removed;
  std::lock_guard<std::mutex> guard(portsLock_);
  auto it = ports_.find(handle);
  if (it == ports_.end()) return;
  removed = it->second;
  ports_.erase(it);
}

// A copy, so that callers can walk the ports while calling methods that take portsLock_
// themselves. A handle may be gone by the time it is looked up, hence the null test after each
// findPort.
std::vector<DWORD> PrintMonitor::portHandles() {
  std::lock_guard<std::mutex> guard(portsLock_);
  std::vector<DWORD> handles;
  for (const auto& [handle, port] : ports_) handles.push_back(handle);
  return handles;
}

// Gives a number from 0x10000000 to 0x10007FFF that no port has, or 0 after 100 taken candidates.
// The number is found free but not reserved: it belongs to a port only once that port is in
// ports_.
DWORD PrintMonitor::generatePortHandle() {
  std::minstd_rand random(GetTickCount());
  for (int i = 0; i < 100; ++i) {
    const DWORD candidate = 0x10000000u + static_cast<DWORD>(random() % 32768);
    std::lock_guard<std::mutex> guard(portsLock_);
    if (ports_.count(candidate) == 0) return candidate;
  }
  monitorLog(1, "Unable to generate handle");
  return 0;
}

void PrintMonitor::clearPorts() {
  // The map is emptied in one step under the lock, and the ports are logged and released after it.
  // A port that another thread still holds lives until that thread lets go of it.
  std::map<DWORD, PortPointer> removed;
  {
    std::lock_guard<std::mutex> guard(portsLock_);
    removed.swap(ports_);
  }
  for (const auto& [handle, port] : removed)
    monitorLog(8, "PrintMonitor::Uninitialize deleted Port Information object, port = " + port->portName);
}

BOOL PrintMonitor::openPort(const std::string& portName, DWORD* handle) {
  FunctionTrace scope = trace("openPort()  portName=" + portName);
  if (portName.empty() || !handle) {
    scope.setResult("FALSE, invalid parameter");
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The literal is two backslashes: names of the form \\server\port are not this monitor's and are
  // refused before any lookup.
  if (portName.compare(0, 2, "\\\\") == 0) {
    *handle = 0;
    SetLastError(ERROR_UNKNOWN_PORT);
    scope.setResult("FALSE, UNC name");
    return FALSE;
  }
  // The service binding does not keep its library: held here, the lookup
  // and the reading of the port's name and address load and initialise it
  // once instead of three times (each about a millisecond and a half of
  // every job's start).
  ServiceUse use;
  DWORD device = 0;
  const DWORD code = enumerateSpecificPrinter(portName, &device);
  if (code != ERROR_SUCCESS) {
    monitorLog(8, "PrintMonitor::openPort() enumSpecificPrinter() error=" + text(code));
    scope.setResult("FALSE");
    *handle = 0;
    return FALSE;
  }
  *handle = device;
  // Makes or refreshes the port record, without which startDocPort and writePort would not find
  // the handle. The empty name makes recordDevice read name and address from the device; "listed"
  // is false because the port was asked for by name and not enumerated.
  enumerationCallback(device, false, "");
  scope.setResult("TRUE, handle=" + text(device));
  SetLastError(0);
  return TRUE;
}

// The port record stays: a job that waits for its true end is finished later through findPort,
// possibly long after the spooler closed the port.
BOOL PrintMonitor::closePort(DWORD handle) {
  FunctionTrace scope = trace("closePort() handle=" + text(handle));
  if (handle == 0) {
    scope.setResult("FALSE, invalid handle");
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  scope.setResult("TRUE");
  return TRUE;
}

// ---------------------------------------------------------- job delivery

BOOL PrintMonitor::startDocPort(DWORD handle, DWORD jobId, HANDLE spoolerPrinter) {
  // Prepares a document without touching the device. The JobInfo of jobId must be in port->jobs
  // already, or the call fails; the device is opened and the job started by the first writePort.
  FunctionTrace scope = trace("startDocPort() handle=" + text(handle));
  PortPointer port = findPort(handle);
  if (!port) {
    monitorLog(1, "StartDocPort fails, Cannot find printer with printerHandle: " + text(handle));
    scope.setResult("FALSE");
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> guard(port->lock);
    if (port->jobs.count(jobId) == 0) {
      monitorLog(1, "startDocPort fails, Don't have jobInfo for spoolerJobId: " + text(jobId));
      scope.setResult("FALSE");
      return FALSE;
    }
  }
  // The state of the previous document on this port is cleared. lastStartAttempt 0 means "not
  // tried yet" and lets the first write start the job at once; a jobFailure left over would make
  // writePort drop the new document's data.
  port->showErrors = showErrorsSetting() != 0;
  port->jobStarted = false;
  port->deviceOpened = false;
  port->lastStartAttempt = 0;
  port->lastStartError = 0;
  port->teojRegistered = false;
  port->jobFailure = 0;
  port->currentJobId = jobId;

  // 1024 bytes are tried first. If the record needs 1500, GetJobA reports that in "needed" and the
  // second call gets a buffer of exactly that size.
  std::vector<BYTE> record(kJobRecordSize);
  DWORD needed = 0;
  BOOL read = GetJobA(spoolerPrinter, jobId, 2, record.data(), kJobRecordSize, &needed);
  DWORD error = read ? 0 : GetLastError();
  if (!read && error == ERROR_INSUFFICIENT_BUFFER) {
    record.assign(needed, 0);
    read = GetJobA(spoolerPrinter, jobId, 2, record.data(), needed, &needed);
    error = read ? 0 : GetLastError();
  }
  {
    std::lock_guard<std::mutex> guard(port->lock);
    // Looked up again, since the lock was released during the spooler calls and the job may be
    // gone. The record's pointers lead into "record", so the texts are copied out. If the job
    // could not be read they are emptied and printing goes on without them.
    auto it = port->jobs.find(jobId);
    if (it != port->jobs.end()) {
      JobInfo& job = *it->second;
      if (read) {
        const auto* info = reinterpret_cast<const JOB_INFO_2A*>(record.data());
        job.machineName = info->pMachineName ? info->pMachineName : "";
        job.documentName = info->pDocument ? info->pDocument : "";
        job.userName = info->pUserName ? info->pUserName : "";
      } else {
        job.machineName.clear();
        job.documentName.clear();
        job.userName.clear();
      }
    }
  }
  scope.setResult("TRUE");
  SetLastError(error);
  return TRUE;
}

// Opens the device, starts the current job and, with true end of job on, registers for its
// notification. Afterwards jobStarted tells whether data may be written, whatever code is
// returned.
DWORD PrintMonitor::callStartJob(PortInformation& port) {
  // The texts are copied so that port.lock is free during the device calls: a start may be
  // repeated for a while, and teojNotification needs the same lock.
  std::string jobName;
  std::string machine;
  std::string document;
  std::string user;
  {
    std::lock_guard<std::mutex> guard(port.lock);
    auto it = port.jobs.find(port.currentJobId);
    if (it == port.jobs.end()) {
      monitorLog(1, "callStartJob fails, Don't have jobInfo for spoolerJobId: " + text(port.currentJobId));
      return ERROR_NOT_FOUND;
    }
    const JobInfo& job = *it->second;
    jobName = job.printerName.empty() ? narrowText(job.printerNameW.c_str()) : job.printerName;
    machine = job.machineName;
    document = job.documentName;
    user = job.userName;
  }
  QmxClient* client = monitorState().client.get();
  if (!client) return ERROR_MOD_NOT_FOUND;
  DWORD code = client->openPrinter(port.handle);
  // Taken after the open, whether or not it worked: writePort measures its retry interval from
  // here.
  port.lastStartAttempt = GetTickCount();
  if (code != ERROR_SUCCESS) {
    monitorLog(8, "PrintMonitor::callStartJob() call to openPrinter() failed, rc = " + text(code));
    return code;
  }
  port.deviceOpened = true;
  // The device busy with another client's job takes this one when that
  // ends: the start is made again rather than the job failed.
  code = busy_.run([&] {
    return client->startJobPrinter(port.handle, port.currentJobId, jobName.c_str(), machine.c_str(), document.c_str(),
                                   user.c_str());
  });
  if (code != ERROR_SUCCESS) {
    monitorLog(8, "PrintMonitor::callStartJob() call to startJobPrinter() failed, rc =" + text(code));
    // Gives back the open made above. deviceOpened stays true, and that lets the next write try
    // the start again without waiting out the retry interval.
    client->closePrinter(port.handle);
    return code;
  }
  port.jobStarted = true;
  const bool teoj = isTeojEnabled(port.handle);
  monitorLog(8, std::string(" teojEnabled=") + (teoj ? "1" : "0"));
  if (!teoj) return ERROR_SUCCESS;
  code = client->registerForNotificationsPrinter(port.handle, 1, &teojCallback);
  if (code == ERROR_SUCCESS) {
    // teojPending counts the port's jobs whose true end is still to come; while it is above 0
    // endDocPort leaves the device open. teojRegistered notes that this document is among them,
    // even if the setting changes while it prints.
    std::lock_guard<std::mutex> guard(port.lock);
    ++port.teojPending;
    port.teojRegistered = true;
  }
  monitorLog(8, "PrintMonitor::StartDocPort Register for Notifications rc=" + text(code));
  return code;
}

// Passes data on and starts the job first if need be. With ShowErrors on, a failure comes back as
// FALSE with its code; with it off the call answers TRUE and the failure goes to the log and to
// the job's record.
BOOL PrintMonitor::writePort(DWORD handle, const BYTE* buffer, DWORD size, DWORD* written) {
  FunctionTrace scope = trace("writePort()  handle=" + text(handle) + "  dataSize=" + text(size));
  PortPointer port = findPort(handle);
  if (!port) {
    SetLastError(ERROR_INVALID_HANDLE);
    scope.setResult(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!written) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The device already lost data of this document: with "ShowErrors" 0 the
  // rest is taken away (and logged) so that the spooler ends the document;
  // the document does not end as printed.
  if (port->jobFailure != 0 && !port->showErrors) {
    monitorLog(1, "writePort() data of spoolerJobId " + text(port->currentJobId) + " lost: " + text(size) +
                      " bytes, device error " + text(port->jobFailure));
    *written = size;
    SetLastError(0);
    return TRUE;
  }
  DWORD code = ERROR_SUCCESS;
  bool held = false;
  if (!port->jobStarted) {
    const DWORD now = GetTickCount();
    // A start is tried on the first write, when an earlier one got past the open, after the
    // interval, or when the tick count has wrapped below the last attempt. If an open failed at
    // tick 500000, writes are held up to 620000.
    if (port->lastStartAttempt == 0 || port->deviceOpened || now > port->lastStartAttempt + kStartRetryInterval ||
        now < port->lastStartAttempt) {
      code = callStartJob(*port);
      if (code != ERROR_SUCCESS) port->lastStartError = code;
    } else {
      held = true;
      // The write is going to be answered TRUE, so the pause slows down a caller that would offer
      // its data again at once. With ShowErrors on the failure is reported without a pause.
      if (!port->showErrors) std::this_thread::sleep_for(std::chrono::milliseconds(kHoldTime));
    }
  }
  if (port->jobStarted) {
    DWORD count = 0;
    QmxClient* client = monitorState().client.get();
    // This result replaces the one of callStartJob: once the job has started, a failed
    // registration for notifications does not keep the data back.
    code = client ? client->writePrinter(port->handle, buffer, size, &count) : ERROR_MOD_NOT_FOUND;
    // Only what the device took counts as written.
    *written = std::min(count, size);
    if (code == ERROR_INSUFFICIENT_BUFFER) {
      // The device cannot take data now: the spooler writes the rest again.
      code = ERROR_SUCCESS;
    } else if (code != ERROR_SUCCESS) {
      // Kept for the rest of the document. With ShowErrors off the following writes are taken away
      // on its account, and endDocPort copies it to the JobInfo so that the job is not reported as
      // printed.
      port->jobFailure = code;
      if (code == ERROR_INVALID_FUNCTION) monitorLog(8, "writePort() throwing away data");
    }
  }
  // A held write has code 0 although no data went out, so it must not pass as a success here.
  if (code == ERROR_SUCCESS && !held) {
    scope.setResult("TRUE, errorCode=0  bytesWritten=" + text(*written));
    return TRUE;
  }
  // For a held write "code" is 0 and the error of the last failed start is reported instead: an
  // open that failed with 5 makes each held write fail with 5 as well.
  if (port->showErrors) {
    // A write held inside the retry interval reports the failed start.
    const DWORD error =
        code != ERROR_SUCCESS ? code : (port->lastStartError != 0 ? port->lastStartError : ERROR_NOT_READY);
    scope.setResult("FALSE " + text(error));
    SetLastError(error);
    return FALSE;
  }
  monitorLog(1, "writePort() spoolerJobId " + text(port->currentJobId) + ": the device did not take the data, rc=" +
                    text(code != ERROR_SUCCESS ? code : port->lastStartError) + " (showErrors=false)");
  // After a device error the whole block counts as taken, so that the spooler does not offer it
  // again.
  if (port->jobFailure != 0) *written = size;
  scope.setResult("TRUE " + text(code) + " (showErrors=false)");
  SetLastError(0);
  return TRUE;
}

BOOL PrintMonitor::endDocPort(DWORD handle) {
  FunctionTrace scope = trace("endDocPort() handle=" + text(handle));
  PortPointer port = findPort(handle);
  if (!port) {
    monitorLog(1, "EndDocPort can't be called, Cannot find printer with printerHandle: " + text(handle));
    return TRUE;
  }
  // Without a started job there is nothing to end: a failed open left nothing open, and a failed
  // start has already closed the device.
  if (!port->jobStarted) {
    monitorLog(1, "EndJob called after failed StartJob, return immediately");
    return TRUE;
  }
  // A job counted in teojPending must be queued, or nothing ever finishes
  // it and the port's later jobs wait behind it: true end of job switched
  // off while it printed does not take it out.
  const bool teoj = port->teojRegistered || isTeojEnabled(port->handle);
  // Recorded before the job is queued: whoever finishes it looks.
  recordJobFailure(*port);
  // Queued before endJobPrinter, because the device may report the true end while that call is
  // still running, and a report for a job not in the queue finishes nothing.
  if (teoj) queueForTeoj(*port);
  QmxClient* client = monitorState().client.get();
  DWORD code = client ? client->endJobPrinter(port->handle) : ERROR_MOD_NOT_FOUND;
  // Called after the job has ended: a start that busy_.run repeats in callStartJob waits for just
  // that.
  busy_.wake();
  if (code != ERROR_SUCCESS) {
    monitorLog(8, "QmxClient::endJobPrinter() failed, rc =" + text(code));
    // The client library hands writes on and reports data that never
    // reached the device only here: the document did not print. (The
    // device's true end may have been reported all the same.)
    if (port->jobFailure == 0) port->jobFailure = code;
    recordJobFailure(*port);
    if (teoj) {
      std::lock_guard<std::mutex> guard(teojLock_);
      // The mark makes the time-out thread finish this job on its next pass, whatever the time-out
      // is. Without it the job would wait for a report that the device may not send.
      std::string entry = teojQueue_[port->currentJobId];
      setLongPropertyIfWriteable(entry, kTeojTimeoutAsapKey, 1);
      teojQueue_[port->currentJobId] = entry;
      monitorLog(8, "endJobPrinter failed, just added modified entry to teojQueue_, spoolerJobId = " +
                        text(port->currentJobId));
      teojWake_.notify_all();
    }
  }
  DWORD pending = 0;
  {
    // While a true end is awaited the device stays open, since the notification comes through it;
    // finishTeojJob then gives back the job's open.
    std::lock_guard<std::mutex> guard(port->lock);
    pending = port->teojPending;
  }
  if (pending == 0) {
    // The time-out thread keeps running while other ports have jobs in
    // the queue; it ends by itself once the queue is empty.
    code = client ? client->closePrinter(port->handle) : ERROR_MOD_NOT_FOUND;
    if (code != ERROR_SUCCESS) monitorLog(8, "QmxClient::closePrinter() failed, rc =" + text(code));
  }
  return TRUE;
}

// Copies the document's error from the port to its JobInfo. The port's fields belong to the
// current document and are reset by the next one, whereas a queued job may be finished much later.
void PrintMonitor::recordJobFailure(PortInformation& port) {
  if (port.jobFailure == 0) return;
  std::lock_guard<std::mutex> guard(port.lock);
  auto it = port.jobs.find(port.currentJobId);
  if (it != port.jobs.end()) it->second->failure = port.jobFailure;
}

// ------------------------------------------------------ true end of job

DWORD PrintMonitor::teojTimeoutMilliseconds(DWORD minutes) {
  // In 64 bits: 71583 minutes and more would wrap in 32 to a short limit.
  return static_cast<DWORD>(std::min<std::uint64_t>(std::uint64_t{minutes} * 60000u, 0xFFFFFFFFu));
}

// Any doubt counts as off: the 9x line, no client binding or a failed read. The document is then
// done when endDocPort closes the device.
bool PrintMonitor::isTeojEnabled(DWORD deviceHandle) {
  if (monitorState().windows9x) return false;
  QmxClient* client = monitorState().client.get();
  LONG value = 0;
  return client && client->getLongPrinter(deviceHandle, kTrueEndOfJobKey, &value) == ERROR_SUCCESS && value != 0;
}

// Takes teojLock_ itself, so it must not be called by a holder of that lock.
bool PrintMonitor::isJobInTeojQueue(DWORD jobId) {
  std::lock_guard<std::mutex> guard(teojLock_);
  return teojQueue_.count(jobId) != 0;
}

// finishTeojJob calls this while it holds a port's lock. The order is therefore port lock first,
// teojLock_ second; taking a port's lock under teojLock_ could deadlock.
void PrintMonitor::removeFromTeojQueue(DWORD jobId) {
  std::lock_guard<std::mutex> guard(teojLock_);
  teojQueue_.erase(jobId);
}

void PrintMonitor::queueForTeoj(PortInformation& port) {
  // Declared before the guard and so destroyed after it: waiting for the old thread happens with
  // teojLock_ released.
  std::unique_ptr<Thread> ended;
  std::lock_guard<std::mutex> guard(teojLock_);
  if (!teojThreadStarted_) {
    // The thread of an earlier run has left its loop: it is joined here.
    ended = std::move(teojThread_);
    teojThreadStarted_ = true;
    teojRunning_ = true;
    teojRunnable_ = std::make_unique<TeojRunnable>(*this);
    teojThread_ = std::make_unique<Thread>(teojRunnable_.get());
    teojThread_->start();
    monitorLog(8, "PrintMonitor::endDocPort, just started controlTeojTimeouts thread");
  }
  teojRunning_ = true;
  // The entry is a property text with the device handle and the time of queueing. The tick count
  // is stored as a LONG and read back as a DWORD: 0x90000000 is negative in between and comes back
  // unchanged.
  std::string entry;
  setLongProperty(entry, kHandleKey, static_cast<LONG>(port.handle));
  setLongPropertyIfWriteable(entry, kTickCountKey, static_cast<LONG>(GetTickCount()));
  teojQueue_[port.currentJobId] = entry;
  monitorLog(8, "Just added entry to teojQueue_, spoolerJobId = " + text(port.currentJobId));
}

DWORD PrintMonitor::TeojRunnable::run() {
  monitor_.controlTeojTimeouts();
  return 0;
}

// Takes teojLock_ to change the flag that the thread's wait looks at, so that the wake-up cannot
// fall between its test and its sleep. The caller must not hold that lock.
void PrintMonitor::TeojRunnable::requestStop() {
  Runnable::requestStop();
  std::lock_guard<std::mutex> guard(monitor_.teojLock_);
  monitor_.teojRunning_ = false;
  monitor_.teojWake_.notify_all();
}

// Thread and runnable are moved out under the lock, but the stop and the join happen without it:
// requestStop takes it, and so does the thread's loop on its way out. The loop also reads an empty
// teojRunnable_ as a stop.
void PrintMonitor::stopTeojThread() {
  std::unique_ptr<Thread> thread;
  std::unique_ptr<TeojRunnable> runnable;
  {
    std::lock_guard<std::mutex> guard(teojLock_);
    thread = std::move(teojThread_);
    runnable = std::move(teojRunnable_);
  }
  if (runnable) runnable->requestStop();
  // Done before "runnable" goes out of scope, because the thread is still running inside that
  // object.
  thread.reset();  // joins
  std::lock_guard<std::mutex> guard(teojLock_);
  // Lets a later queueForTeoj start a new thread.
  teojThreadStarted_ = false;
}

void PrintMonitor::controlTeojTimeouts() {
  monitorLog(8, "+PrintMonitor::controlTeojTimeouts() thread started");
  // Read once per thread, so a changed pass interval takes effect with the next thread. The
  // time-out itself is read again for each job on each pass.
  const DWORD interval = teojPassInterval();
  for (;;) {
    std::vector<DWORD> ids;
    {
      std::unique_lock<std::mutex> guard(teojLock_);
      teojWake_.wait_for(guard, std::chrono::milliseconds(interval),
                         [&] { return !teojRunning_ || (teojRunnable_ && teojRunnable_->isStopRequested()); });
      const bool stop = teojRunnable_ == nullptr || teojRunnable_->isStopRequested();
      // The thread serves every port's queued jobs: it ends only when none
      // is left, not when one port's last document ends.
      if (stop || teojQueue_.empty()) {
        // With an empty queue the flag is cleared under the same lock that queueForTeoj takes, so
        // a job queued right afterwards starts a new thread. On a stop the flag is left to
        // stopTeojThread.
        teojThreadStarted_ = stop ? teojThreadStarted_ : false;
        teojRunning_ = false;
        break;
      }
      for (const auto& [id, entry] : teojQueue_) ids.push_back(id);
    }
    // Works on copied ids and without teojLock_, which finishTeojJob takes itself and which device
    // calls must not hold up.
    for (DWORD id : ids) {
      std::string entry;
      {
        std::lock_guard<std::mutex> guard(teojLock_);
        auto it = teojQueue_.find(id);
        // A notification may have finished the job since the ids were copied.
        if (it == teojQueue_.end()) continue;
        entry = it->second;
      }
      LONG tick = 0;
      LONG asap = 0;
      getLongProperty(entry, kTickCountKey, tick);
      getLongProperty(entry, kTeojTimeoutAsapKey, asap);
      // With TeojTimeout at 1 minute, a job queued at tick 4000 has waited 60500 ms at tick 64500,
      // more than 60000, and is finished. A tick count below the queueing time counts as no time
      // elapsed.
      const DWORD now = GetTickCount();
      DWORD start = static_cast<DWORD>(tick);
      if (now < start) start = now;
      const DWORD elapsed = now - start;
      if (asap != 0) {
        monitorLog(8,
                   "PrintMonitor::controlTeojTimeouts() to recover from an endJob failure, removing spoolerJobId = " +
                       text(id));
      } else if (elapsed > teojTimeoutMilliseconds(teojTimeoutMinutes())) {
        monitorLog(8,
                   "PrintMonitor::controlTeojTimeouts() the timeout period has elapsed for spoolerJobId = " + text(id));
      } else {
        continue;
      }
      finishTeojJob(id, "PrintMonitor::controlTeojTimeouts()");
    }
  }
  monitorLog(8, "-PrintMonitor::controlTeojTimeouts() thread exited");
}

// Sets a queued job's last page, whoever finishes it (time-out thread or
// notification), unless it is no longer queued.
void PrintMonitor::finishTeojJob(DWORD jobId, const char* who) {
  // The entry is only read at first. It is taken out once the port, the job and the spooler's
  // printer are at hand, because from then on no other caller will finish the job.
  std::string entry;
  {
    std::lock_guard<std::mutex> guard(teojLock_);
    auto it = teojQueue_.find(jobId);
    if (it == teojQueue_.end()) return;
    entry = it->second;
  }
  LONG deviceHandle = 0;
  getLongProperty(entry, kHandleKey, deviceHandle);
  PortPointer port = findPort(static_cast<DWORD>(deviceHandle));
  if (!port) return;
  std::u16string printerName;
  DWORD failure = 0;
  {
    std::lock_guard<std::mutex> guard(port->lock);
    auto it = port->jobs.find(jobId);
    if (it == port->jobs.end()) {
      monitorLog(1, "ControlTeojTimeouts JobInfo was not found.  SpoolerId = " + text(jobId));
      // The job's data are gone, so nothing can be set at the spooler; the entry is dropped, or
      // the time-out thread would be kept running for it.
      removeFromTeojQueue(jobId);
      return;
    }
    printerName = it->second->printerNameW;
    failure = it->second->failure;
  }
  SpoolerPrinter printer(printerName);
  // The entry stays queued, so the time-out thread can try again on a later pass when the job is
  // due.
  if (!printer.get()) return;
  {
    // Only one of the two finishers gets the entry.
    std::lock_guard<std::mutex> guard(teojLock_);
    if (teojQueue_.erase(jobId) == 0) return;
  }
  // The device may report the true end of a job it lost, or that went
  // with the device: such a job ended in error at the spooler, not printed.
  if (failure != 0)
    monitorLog(1, std::string(who) + " spoolerJobId " + text(jobId) + " failed at the device, rc=" + text(failure) +
                      ": no ::SetJob(LAST_PAGE_EJECTED)");
  else if (SetJobA(printer.get(), jobId, 0, nullptr, JOB_CONTROL_LAST_PAGE_EJECTED))
    monitorLog(8, std::string(who) + " ::SetJob(LAST_PAGE_EJECTED) was successful for jobId = " + text(jobId));
  else
    monitorLog(8, std::string(who) + " ::SetJob(LAST_PAGE_EJECTED) for jobId = " + text(jobId) +
                      " failed with error= " + text(GetLastError()));
  DWORD pending = 0;
  {
    std::lock_guard<std::mutex> guard(port->lock);
    // The count stops at 0: a DWORD going below it would become 4294967295, and the device would
    // seem to have jobs pending from then on.
    if (port->teojPending > 0) --port->teojPending;
    pending = port->teojPending;
    port->jobs.erase(jobId);
  }
  QmxClient* client = monitorState().client.get();
  if (!client) return;
  if (pending == 0) {
    monitorLog(8, "No more teoj jobs pending, unregister for notifications.");
    // Notifications end with the last pending job only. With two jobs pending the first one to
    // finish leaves the registration in place for the second.
    client->unregisterForNotificationsPrinter(port->handle);
  }
  // Gives back the open that callStartJob made for this job. It is made for each finished job and
  // not just for the last, as each start opened the device once.
  client->closePrinter(port->handle);
}

// Second half of an early report: teojNotification only marks a job that is not yet recorded as
// sent, and this call, made at the document's end, then finishes it. A job without a mark is left
// to the notification or the time-out.
void PrintMonitor::finishIfTrueEndReported(DWORD jobId) {
  bool reported = false;
  for (DWORD handle : portHandles()) {
    PortPointer port = findPort(handle);
    if (!port) continue;
    // Held for one port at a time and released before finishTeojJob, which takes the same lock.
    std::lock_guard<std::mutex> guard(port->lock);
    auto it = port->jobs.find(jobId);
    if (it != port->jobs.end() && it->second->trueEndReported) reported = true;
  }
  if (reported && isJobInTeojQueue(jobId)) finishTeojJob(jobId, "PrintMonitorXcv::endDocPort()");
}

// Handles the device's report that a job has really ended. Other categories and ids, and a payload
// too short for a job id, are ignored with 0.
DWORD PrintMonitor::teojNotification(DWORD deviceHandle, DWORD category, DWORD id, const unsigned char* payload,
                                     DWORD length) {
  if (category != kPrinterNotification || id != kTrueEndOfJob) return 0;
  if (!payload || length < 2) return 0;
  // The job id is in the first two bytes, low byte first: 34 12 gives 0x1234, or 4660.
  const DWORD jobId = static_cast<DWORD>(payload[0] | (payload[1] << 8));
  monitorLog(8, "::teojNotificationCallback() jobId = " + text(jobId));
  PortPointer port = findPort(deviceHandle);
  if (!port) return 0;
  bool sent = false;
  {
    // sentToPrinter is tested and trueEndReported set under one hold of the lock, so the job
    // cannot change in between.
    std::lock_guard<std::mutex> guard(port->lock);
    auto it = port->jobs.find(jobId);
    if (it == port->jobs.end()) {
      monitorLog(1, "teojCallback JobInfo was not found.  SpoolerId = " + text(jobId));
      return ERROR_NOT_FOUND;
    }
    sent = it->second->sentToPrinter;
    // The device may report the end while the document is still ending
    // (its end waits for the device): the end of the document finishes
    // the job then, so that the report is not lost.
    if (!sent) it->second->trueEndReported = true;
  }
  if (!sent) {
    monitorLog(8, "::teojNotificationCallback() can't call ::SetJob(LAST_PAGE_EJECTED) for jobId = " + text(jobId) +
                      " because ::SetJob(SENT_TO_PRINTER) hasn't been called yet.");
    return 0;
  }
  // The time-out thread may have finished the job already; a late report then has no effect.
  if (!isJobInTeojQueue(jobId)) return 0;
  finishTeojJob(jobId, "::teojNotificationCallback()");
  return 0;
}

// ------------------------------------------------------ device lookup

DWORD PrintMonitor::discovery(const char* transport) {
  QmxClient* service = monitorState().service.get();
  if (!service) {
    monitorLog(8, "Discovery() error=126");
    return ERROR_MOD_NOT_FOUND;
  }
  return service->discovery(transport, "");
}

// Uses the service binding. The handle found is also good for the client binding, through which
// callStartJob opens the device of a port recorded this way.
DWORD PrintMonitor::enumerateSpecificPrinter(const std::string& portName, DWORD* handle) {
  QmxClient* service = monitorState().service.get();
  if (!service) {
    monitorLog(8, "EnumerateSpecificPrinter() error=126");
    return ERROR_MOD_NOT_FOUND;
  }
  return service->enumSpecificPrinter(portName.c_str(), handle);
}

DWORD PrintMonitor::enumeratePrinters(const char* transport) {
  QmxClient* service = monitorState().service.get();
  if (!service) {
    monitorLog(8, "EnumeratePrinters() error=126");
    return ERROR_MOD_NOT_FOUND;
  }
  return service->enumPrinters(transport, "", &enumerationCallbackEntry);
}

// This method and the two after it make the same requests through the client binding, which the
// transceive commands use. Without a binding they answer 126, as the service ones do.
DWORD PrintMonitor::clientDiscovery(const char* transport) {
  QmxClient* client = monitorState().client.get();
  return client ? client->discovery(transport, "") : ERROR_MOD_NOT_FOUND;
}

DWORD PrintMonitor::clientEnumSpecificPrinter(const std::string& portName, DWORD* handle) {
  QmxClient* client = monitorState().client.get();
  return client ? client->enumSpecificPrinter(portName.c_str(), handle) : ERROR_MOD_NOT_FOUND;
}

DWORD PrintMonitor::clientEnumPrinters(const char* transport) {
  QmxClient* client = monitorState().client.get();
  return client ? client->enumPrinters(transport, "", &enumCallbackEntry) : ERROR_MOD_NOT_FOUND;
}

DWORD PrintMonitor::enumerationCallback(DWORD deviceHandle, bool listed, const std::string& portName) {
  monitorLog(8, "EnumerationCallback() handle=" + text(deviceHandle));
  if (!monitorState().service) return ERROR_MOD_NOT_FOUND;
  return recordDevice(deviceHandle, listed, portName, monitorState().service.get(), nullptr);
}

// Answers 0 whatever recordDevice did: an enumeration has no use for one device's result.
DWORD PrintMonitor::enumCallback(DWORD deviceHandle, bool listed, const std::string& portName) {
  monitorLog(8, "enumCallback called with handle=" + text(deviceHandle));
  recordDevice(deviceHandle, listed, portName, monitorState().client.get(), "enumCallback");
  return 0;
}

// Makes or updates the port of a device. A name given by the caller is taken as it is, with no
// reading and no model filter. Otherwise name and address are read through "binding", and a
// property that cannot be read keeps its former value.
DWORD PrintMonitor::recordDevice(DWORD deviceHandle, bool listed, const std::string& portName, QmxClient* binding,
                                 const char* logPrefix) {
  PortPointer port = findOrMakePort(deviceHandle);
  port->handle = deviceHandle;
  port->listed = listed;
  if (!portName.empty()) {
    port->portName = portName;
    return 0;
  }
  bool read = false;
  std::string value = readString(binding, deviceHandle, kPortnameKey, read);
  if (read) {
    port->portName = value;
    if (logPrefix)
      monitorLog(8, std::string(logPrefix) + " retrieved portName:" + value + " for handle " + text(deviceHandle));
  }
  value = readString(binding, deviceHandle, kAddressKey, read);
  if (read) port->address = value;
  // Only devices of the edition's own model keep their port. Local ports
  // are named by their USB port number and never carry the model: the
  // filter looks at network devices only.
  if (!monitorState().laserBrand && !port->address.empty()) {
    // Port names carry '_' where the model has spaces: model "AB 12" keeps the port "AB_12_lab"
    // and drops "CD_7". If the model cannot be had it stays empty, and no port is dropped.
    std::string model;
    try {
      model = Localize::getInstance()->getDefaultPrinterModelId();
    } catch (...) {
    }
    for (char& c : model)
      if (c == ' ') c = '_';
    if (!model.empty() && port->portName.find(model) == std::string::npos) removePort(deviceHandle);
  }
  return 0;
}

// Drops the ports of devices that have no port name. discoverPrintServer uses it to clear what
// earlier searches left behind.
void PrintMonitor::removeUnnamedPorts() {
  for (DWORD handle : portHandles()) {
    PortPointer port = findPort(handle);
    if (port && port->portName.empty()) removePort(handle);
  }
}

void PrintMonitor::enumerateNetworkAt(QmxClient& client, const std::string& transport, const std::string& address,
                                      std::set<DWORD>& found) {
  DWORD wanted = 0;
  // A text that is no dotted address, such as a MAC, is compared with the device's Address only.
  const bool byNumber = dottedAddress(address, wanted);
  std::vector<DWORD> handles;
  // The handles are collected first and the devices asked afterwards, outside the enumeration's
  // callback. If it fails, the list brings no device and nothing is added.
  client.collectPrinters(transport.c_str(), "", handles);
  for (DWORD handle : handles) {
    LONG number = 0;
    bool read = false;
    const std::string mac = readString(&client, handle, kAddressKey, read);
    // The number arrives as a LONG, which is negative for an address whose first part is 128 or
    // more; as a DWORD it compares equal to "wanted". MAC texts are compared without regard to
    // case.
    const bool same = (byNumber && client.getLongPrinter(handle, kIpAddressKey, &number) == ERROR_SUCCESS &&
                       static_cast<DWORD>(number) == wanted) ||
                      (read && !mac.empty() && platform::toUpperAscii(mac) == platform::toUpperAscii(address));
    if (!same) continue;
    monitorLog(8, "discoverPrintServer " + transport + " device " + text(handle) + " at " + address);
    enumCallback(handle, true, "");
    found.insert(handle);
  }
}

// Finds the one device at an address and leaves it in selectedDeviceHandle for the AddPort that
// follows. Devices already known are looked at first; a network discovery is made only if none
// matches.
DWORD PrintMonitor::discoverPrintServer(const std::string& properties) {
  std::string parameters;
  std::string address;
  std::string silent;
  if (getStringProperty(properties, kSilentInstallKey, silent) == 0) {
    setStringPropertyIfWriteable(parameters, kUnverifiedAddressKey, silent);
    setStringPropertyIfWriteable(parameters, kDiscoveryMethodKey, "unverifiedDiscoverer");
    setLongPropertyIfWriteable(parameters, kResolveAddressesKey, 0);
    // The text may be "host:type": "lab:Usb" gives the address "lab". Without a colon find() gives
    // npos and substr takes the whole text.
    address = silent.substr(0, silent.find(':'));
  } else {
    getStringProperty(properties, kAddressKey, address);
    setLongPropertyIfWriteable(parameters, kResolveAddressesKey, 0);
    std::string portType;
    if (getStringProperty(properties, kPortTypeKey, portType) == 0) {
      // With a port type the search is for one adapter, as "address:type" and unverified. Without
      // a type the address alone goes to the unicast discoverer.
      setStringPropertyIfWriteable(parameters, kUnverifiedAddressKey, address + ":" + portType);
      setStringPropertyIfWriteable(parameters, kDiscoveryMethodKey, "unverifiedDiscoverer");
    } else {
      setStringPropertyIfWriteable(parameters, kAddressKey, address);
      setStringPropertyIfWriteable(parameters, kDiscoveryMethodKey, "9200UnicastDiscoverer");
    }
  }
  // Done before the enumeration: an unnamed device that is still there comes back with fresh data,
  // and one that is gone cannot count as a match.
  removeUnnamedPorts();
  std::string filter;
  setStringProperty(filter, kAddressKey, address);
  QmxClient* client = monitorState().client.get();
  if (!client) return ERROR_MOD_NOT_FOUND;
  // The network transports of this system (DOV3, DAZ1) keep the device's
  // MAC text as "Address" and its IPv4 address as "IpAddress": a device
  // asked for by its IPv4 address is found among their printers by the
  // latter, besides the printers of "IPv4" whose Address is that text.
  std::string network;
  const bool haveNetwork = QmxSettings().getNetworkTransport(network) == ERROR_SUCCESS && !network.empty();
  std::set<DWORD> atAddress;
  // Run once before a discovery and once after it. The result is that of "IPv4"; the network
  // transport only adds to the ports and to atAddress.
  auto enumerate = [&] {
    const DWORD result = client->enumPrinters("IPv4", filter.c_str(), &enumCallbackEntry);
    if (haveNetwork) enumerateNetworkAt(*client, network, address, atAddress);
    return result;
  };
  DWORD code = enumerate();

  // Counts the matching ports and leaves the highest matching handle in "last", which is of use
  // only when the count is 1.
  auto matches = [&](DWORD& last) {
    int count = 0;
    for (DWORD handle : portHandles()) {
      PortPointer port = findPort(handle);
      if (port &&
          (platform::toUpperAscii(port->address) == platform::toUpperAscii(address) || atAddress.count(handle))) {
        ++count;
        last = handle;
      }
    }
    return count;
  };
  DWORD last = 0;
  const int known = matches(last);
  bool foundByDiscovery = false;
  if (known == 0) {
    // The outcome of the first enumeration is dropped here; from now on the discovery decides.
    code = client->discovery("IPv4", parameters.c_str());
    // A network transport's discovery counts when "IPv4" has none (no such
    // transport registered): its failure is then the result.
    if (haveNetwork) {
      const DWORD networkCode = client->discovery(network.c_str(), parameters.c_str());
      if (code != ERROR_SUCCESS) code = networkCode;
    }
    if (code != ERROR_SUCCESS) return code;
    code = enumerate();
    DWORD found = 0;
    const int count = matches(found);
    // No device after a discovery means that the address is wrong. With several, none is chosen:
    // the caller gets ERROR_NOT_FOUND and the former selection stays.
    if (count == 0) return ERROR_INCORRECT_ADDRESS;
    if (count > 1) return ERROR_NOT_FOUND;
    monitorState().selectedDeviceHandle = found;
    foundByDiscovery = true;
  } else if (known > 1) {
    return ERROR_NOT_FOUND;
  } else {
    // A known device that has a port name is in use already. One without a name is selected as it
    // is, with no discovery.
    PortPointer port = findPort(last);
    if (port && !port->portName.empty()) return ERROR_ALREADY_EXISTS;
    monitorState().selectedDeviceHandle = last;
  }
  // Only a newly discovered device gets true end of job switched on; a known one keeps its
  // setting. The result of that call is then the result of the search.
  if (foundByDiscovery && !monitorState().windows9x)
    return client->setLongPrinter(monitorState().selectedDeviceHandle, kTrueEndOfJobKey, 1);
  return code;
}

// ------------------------------------------------- port administration

DWORD PrintMonitor::callUi(const char* function, const std::u16string& server, HWND window, const std::u16string& name,
                           bool portNameOut) {
  monitorLog(8, "loadPortMonitorUI");
  // Name used when the edition's own prefix cannot be had.
  std::string library = "pnqtpmui.dll";
  try {
    library = Localize::getInstance()->getLocalId() + "pmui.dll";
  } catch (...) {
  }
  // uiLock_ guards the load and the free only: on the 9x line the dialog
  // functions come back through the transceive exports, whose "AddPort"
  // and "DeletePort" take it.
  HMODULE ui = nullptr;
  {
    std::lock_guard<std::mutex> guard(uiLock_);
    ui = LoadLibraryA(library.c_str());
    if (!ui) return GetLastError();
  }
  DWORD result = ERROR_SUCCESS;
  std::u16string serverCopy = server;
  std::u16string nameCopy = name;
  // Chooses the signature: the add function takes a fourth parameter for the new port's name, the
  // other two take three. Null is passed there, as the name is not needed.
  if (portNameOut) {
    using AddPortUi = BOOL (*)(LPCWSTR, HWND, LPCWSTR, LPWSTR*);
    auto call = reinterpret_cast<AddPortUi>(reinterpret_cast<void*>(GetProcAddress(ui, function)));
    // A dialog function that answers FALSE without an error code is reported as ERROR_GEN_FAILURE,
    // since 0 would mean success to the callers.
    if (!call) result = GetLastError();
    else if (!call(serverCopy.c_str(), window, nameCopy.c_str(), nullptr))
      result = GetLastError() != 0 ? GetLastError() : ERROR_GEN_FAILURE;
  } else {
    using PortUi = BOOL (*)(LPCWSTR, HWND, LPCWSTR);
    auto call = reinterpret_cast<PortUi>(reinterpret_cast<void*>(GetProcAddress(ui, function)));
    if (!call) result = GetLastError();
    else if (!call(serverCopy.c_str(), window, nameCopy.c_str()))
      result = GetLastError() != 0 ? GetLastError() : ERROR_GEN_FAILURE;
  }
  monitorLog(8, "unloadPortMonitorUi");
  std::lock_guard<std::mutex> guard(uiLock_);
  FreeLibrary(ui);
  return result;
}

// The name handed to the dialog is the monitor's, as there is no port yet; configurePort and
// deletePort hand over the port's.
BOOL PrintMonitor::addPort(const std::u16string& serverName, HWND window, const std::u16string& monitorName) {
  FunctionTrace scope = trace("PrintMonitor::addPort()");
  const DWORD result = callUi("addPortUi", serverName, window, monitorName, true);
  if (result == ERROR_SUCCESS) return TRUE;
  SetLastError(result);
  return FALSE;
}

BOOL PrintMonitor::configurePort(const std::string& serverName, HWND window, const std::string& portName) {
  if (portName.empty()) {
    monitorLog(8, "configurePort() no portname, rc=FALSE");
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  FunctionTrace scope = trace("PrintMonitor::configurePort()");
  const DWORD result = callUi("configurePortUi", wideText(serverName), window, wideText(portName), false);
  if (result == ERROR_SUCCESS) return TRUE;
  SetLastError(result);
  return FALSE;
}

// Only runs the dialog. The device's port is taken away by the "DeletePort" command in
// doDeletePort.
BOOL PrintMonitor::deletePort(const std::string& serverName, HWND window, const std::string& portName) {
  FunctionTrace scope = trace("deletePort() portName=" + portName);
  const DWORD result = callUi("deletePortUi", wideText(serverName), window, wideText(portName), false);
  if (result == ERROR_SUCCESS) return TRUE;
  SetLastError(result);
  return FALSE;
}

// Hands out a number as the handle and remembers the access granted to it. The handle is no
// pointer and must only come back to xcvDataPort and xcvClosePort.
BOOL PrintMonitor::xcvOpenPort(const std::string&, DWORD grantedAccess, HANDLE* xcv) {
  FunctionTrace scope = trace("xcvOpenPort");
  if (!xcv) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(xcvLock_);
  // The search skips 0, which would look like a null handle, and numbers still open, which matters
  // once the counter has wrapped.
  DWORD handle = nextXcvHandle_;
  while (handle == 0 || xcvHandles_.count(handle) != 0) ++handle;
  nextXcvHandle_ = handle + 1;
  xcvHandles_[handle] = grantedAccess;
  *xcv = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(handle));
  return TRUE;
}

BOOL PrintMonitor::xcvClosePort(HANDLE xcv) {
  const DWORD handle = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(xcv));
  monitorLog(8, "xcvClosePort(handle=" + text(handle) + ")");
  std::lock_guard<std::mutex> guard(xcvLock_);
  // A handle that is not open is no error. After this the number carries no access, so AddPort and
  // DeletePort are refused on it.
  xcvHandles_.erase(handle);
  return TRUE;
}

DWORD PrintMonitor::xcvDataPort(HANDLE xcv, const char16_t* command, const BYTE* input, DWORD inputSize, BYTE* output,
                                DWORD outputSize, DWORD* needed) {
  // The command is chosen by its exact name, upper and lower case included. The result is an error
  // code, 0 for success, and not a BOOL; an unknown command gives ERROR_INVALID_PARAMETER.
  const std::string name = narrowText(command);
  FunctionTrace scope = trace("xcvDataPort, dataName=" + name);
  const DWORD handle = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(xcv));
  DWORD access = 0;
  bool open = false;
  {
    std::lock_guard<std::mutex> guard(xcvLock_);
    auto it = xcvHandles_.find(handle);
    if (it != xcvHandles_.end()) {
      access = it->second;
      open = true;
    }
  }
  // Gives the command methods a place to write to, so that they need not test "needed" themselves.
  DWORD scratch = 0;
  if (!needed) needed = &scratch;
  // Access 1 (server administration) exactly; anything else, or a handle
  // not open, may change nothing.
  const DWORD adminAccess = open ? access : 0;
  if (name == "MonitorUI") return doMonitorUi(output, outputSize, needed);
  if (name == "AddPort") return doAddPort(input, inputSize, adminAccess);
  if (name == "DeletePort") return doDeletePort(input, inputSize, adminAccess);
  if (name == "ValidatePortName") return doValidatePortName(inputText(input, inputSize));
  if (name == "EnumExternalAdapter") return doEnumExternalAdapter(input, inputSize, output, outputSize, needed);
  if (name == "SetPortType") return doSetPortType(input, inputSize);
  if (name == "DiscoverPrintServer") {
    const std::string properties = inputText(input, inputSize);
    FunctionTrace discover = trace("PrintMonitor::doDiscoverPrintServer(" + properties + ")");
    const DWORD result = discoverPrintServer(properties);
    discover.setResult(result);
    return result;
  }
  return ERROR_INVALID_PARAMETER;
}

DWORD PrintMonitor::doMonitorUi(BYTE* output, DWORD outputSize, DWORD* needed) {
  std::string prefix = "pnqt";
  try {
    prefix = Localize::getInstance()->getLocalId();
  } catch (...) {
  }
  const std::u16string name = wideText(prefix + "pmui.dll");
  // Counted in bytes with the terminator: "pnqtpmui.dll" has 12 characters and needs 26 bytes. The
  // size is stored before the buffer is tested, so a caller may ask for it with no buffer at all.
  const DWORD size = static_cast<DWORD>((name.size() + 1) * sizeof(char16_t));
  *needed = size;
  if (!output || outputSize < size) return ERROR_INSUFFICIENT_BUFFER;
  std::memcpy(output, name.c_str(), size);
  return ERROR_SUCCESS;
}

// Takes two forms of input. A bare name goes to the device selected by an earlier
// DiscoverPrintServer or SetPortType; a port record brings its own address and is searched for
// first.
DWORD PrintMonitor::doAddPort(const BYTE* input, DWORD inputSize, DWORD access) {
  FunctionTrace scope = trace("PrintMonitor::doAddPort");
  // Held to the end, so that no second AddPort or DeletePort comes between the choice of the
  // device and its naming.
  std::lock_guard<std::mutex> guard(uiLock_);
  if (access != SERVER_ACCESS_ADMINISTER) return ERROR_ACCESS_DENIED;
  if (!input || inputSize < 2) return ERROR_INVALID_PARAMETER;
  // "USB1" comes as 10 bytes, and (4 + 1) * 2 is 10: a bare name. In a longer record the text ends
  // early, the sizes differ and the input is read as a port record.
  const std::string name = inputText(input, inputSize);
  std::string portName;
  // A bare name: its size with the terminator is the input's size.
  if ((name.size() + 1) * 2 == inputSize) {
    portName = name;
  } else {
    // A port record: the name at its start, the host address at byte 144.
    // An input too short to hold that address is no port record.
    if (inputSize < kAddPortAddressOffset + 2) return ERROR_INVALID_PARAMETER;
    // Both fields are cut at their own length, so a name without a terminator does not run on into
    // the address.
    portName = inputText(input + kAddPortNameOffset, std::min<DWORD>(inputSize, kAddPortAddressOffset));
    const std::string address = inputText(input + kAddPortAddressOffset,
                                          std::min<DWORD>(inputSize - kAddPortAddressOffset, kAddPortAddressBytes));
    std::string properties;
    setStringProperty(properties, kSilentInstallKey, address);
    const DWORD code = validateAndDiscover(properties, portName);
    if (code != ERROR_SUCCESS) return code;
  }
  // An empty name is refused, because setting it would take the device's port away, as
  // doDeletePort does.
  if (portName.empty()) return ERROR_INVALID_PARAMETER;
  QmxClient* client = monitorState().client.get();
  if (!client) return ERROR_MOD_NOT_FOUND;
  // The length passed counts the terminator.
  const DWORD result = client->setStringPrinter(monitorState().selectedDeviceHandle, kPortnameKey, portName.c_str(),
                                                static_cast<DWORD>(portName.size() + 1));
  scope.setResult(result);
  return result;
}

DWORD PrintMonitor::doDeletePort(const BYTE* input, DWORD inputSize, DWORD access) {
  FunctionTrace scope = trace("PrintMonitor::doDeletePort");
  std::lock_guard<std::mutex> guard(uiLock_);
  if (access != SERVER_ACCESS_ADMINISTER) return ERROR_ACCESS_DENIED;
  const std::string portName = inputText(input, inputSize);
  QmxClient* client = monitorState().client.get();
  if (!client) return ERROR_MOD_NOT_FOUND;
  DWORD device = 0;
  DWORD code = client->enumSpecificPrinter(portName.c_str(), &device);
  if (code != ERROR_SUCCESS) return code;
  bool read = false;
  // 11 bytes hold the ten characters of "BpdPrinter" and the terminator. Such a device is deleted;
  // any other one, or one whose kind cannot be read, only loses its port name.
  const std::string kind = readString(client, device, kDeviceKey, read, 11);
  if (read && kind == "BpdPrinter") code = client->deletePrinter(device);
  else code = client->setStringPrinter(device, kPortnameKey, "", 1);
  // The port record goes only after the device has accepted the change, so a failed deletion
  // leaves the port usable.
  if (code == ERROR_SUCCESS) removePort(device);
  return code;
}

// A name must be free in two places: among all ports the spooler lists, of whatever monitor, and
// in the client library, which has the last word.
DWORD PrintMonitor::doValidatePortName(const std::string& portName) {
  FunctionTrace scope = trace("PrintMonitor::doValidatePortName(" + portName + ")");
  DWORD needed = 0;
  DWORD returned = 0;
  // Called without a buffer just to learn the size. If the second call fails, the spooler's list
  // is skipped and the library decides alone.
  EnumPortsA(nullptr, 1, nullptr, 0, &needed, &returned);
  if (needed > 0) {
    std::vector<BYTE> buffer(needed + 5);
    if (EnumPortsA(nullptr, 1, buffer.data(), needed + 5, &needed, &returned)) {
      const auto* ports = reinterpret_cast<const PORT_INFO_1A*>(buffer.data());
      for (DWORD i = 0; i < returned; ++i) {
        // Upper and lower case count as equal: "usb001" is refused when "USB001" exists.
        if (ports[i].pName && platform::toUpperAscii(ports[i].pName) == platform::toUpperAscii(portName)) {
          scope.setResult(ERROR_DUP_NAME);
          return ERROR_DUP_NAME;
        }
      }
    }
  }
  QmxClient* client = monitorState().client.get();
  const DWORD result = client ? client->validatePortName(portName.c_str()) : ERROR_MOD_NOT_FOUND;
  scope.setResult(result);
  return result;
}

// The name is tested first, so that a duplicate is refused before any search of the network
// changes the selected device.
DWORD PrintMonitor::validateAndDiscover(const std::string& properties, const std::string& portName) {
  const DWORD code = doValidatePortName(portName);
  if (code != ERROR_SUCCESS) return code;
  return discoverPrintServer(properties);
}

DWORD PrintMonitor::doEnumExternalAdapter(const BYTE* input, DWORD inputSize, BYTE* output, DWORD outputSize,
                                          DWORD* needed) {
  // The input serves twice: whole as the filter of the enumeration, and by its Address to pick out
  // the matching ports afterwards.
  const std::string properties = inputText(input, inputSize);
  std::string address;
  getStringProperty(properties, kAddressKey, address);
  *needed = 3;
  if (!output || outputSize < 3) return ERROR_INSUFFICIENT_BUFFER;
  {
    // The old list goes before the enumeration, so that after a failure SetPortType cannot choose
    // a device of an earlier adapter. The lock is not kept during the enumeration, whose callback
    // records ports.
    std::lock_guard<std::mutex> guard(xcvLock_);
    adapterPorts_.clear();
  }
  QmxClient* client = monitorState().client.get();
  if (!client) return ERROR_MOD_NOT_FOUND;
  const DWORD code = client->enumPrinters("IPv4", properties.c_str(), &enumCallbackEntry);
  BYTE counts[3] = {0, 0, 0};
  if (code == ERROR_SUCCESS) {
    for (DWORD handle : portHandles()) {
      PortPointer port = findPort(handle);
      if (!port || port->address != address) continue;
      bool read = false;
      const std::string type = readString(client, handle, kPortTypeKey, read);
      // The three bytes count the parallel, serial and USB ports in this order: one "Lpt" and two
      // "Usb" give 1, 0, 2. A type that fits none is not counted but can still be chosen.
      if (type.find("Lpt") != std::string::npos) ++counts[0];
      else if (type.find("Com") != std::string::npos) ++counts[1];
      else if (type.find("Usb") != std::string::npos) ++counts[2];
      std::lock_guard<std::mutex> guard(xcvLock_);
      // Kept for doSetPortType, which finds the device again by this text.
      adapterPorts_[handle] = type;
    }
  }
  // Written after a failed enumeration too, and then holds three zeros.
  std::memcpy(output, counts, 3);
  return code;
}

// Chooses one of the ports that the last EnumExternalAdapter found, so that command has to come
// first. The type must match exactly; if several ports have it, the lowest handle is taken.
DWORD PrintMonitor::doSetPortType(const BYTE* input, DWORD inputSize) {
  const std::string type = inputText(input, inputSize);
  std::lock_guard<std::mutex> guard(xcvLock_);
  for (const auto& [handle, text] : adapterPorts_) {
    if (text == type) {
      monitorState().selectedDeviceHandle = handle;
      return ERROR_SUCCESS;
    }
  }
  return ERROR_INVALID_HANDLE;
}
