// The entries of PNQTlmpm: Initialize and Uninitialize, the spooler's
// InitializePrintMonitor2, InitializePrintMonitor and InitializeMonitorEx
// with their routine tables (transceive, NT and 9x), the silent
// installation and the transceive exports for hosts other than the
// spooler. The routines are thin adapters: they convert the spooler's
// texts, find the port record and call the PrintMonitor.
#include "export/Common/BasicLogger.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/Localize.h"
#include "export/Common/OsVersion.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryPaths.h"
#include "export/Common/Win32Exception.h"
#include "monitor/core/PowerManager.h"
#include "monitor/core/PrintMonitor.h"
#include "platform/modules/modules.h"
#include "service/model/settings/PropertyText.h"

#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>

namespace {

constexpr const char* kPortnameKey = "<Name>Portname</Name><Type>String</Type><Access>Writeable</Access>";
constexpr const char* kSilentInstallKey = "<Name>SilentInstall</Name><Type>String</Type><Access>Writeable</Access>";
// The answer to a call with no buffer: 8192 bytes for the wide tables and half of it, 4096, for
// the ANSI table. It is an estimate given before the ports are counted.
constexpr DWORD kEmptyBufferNeeded = 8192;

std::string text(DWORD value) { return std::to_string(value); }

// Finds the module by the address of this very function, so the result does not depend on the file
// name the library was loaded under. The reference count stays unchanged, so nobody has to free
// the handle. The static is filled once, on the first call.
HMODULE ownModule() {
  static HMODULE module = [] {
    HMODULE found = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ownModule), &found);
    return found;
  }();
  return module;
}

PrintMonitor& pm() { return PrintMonitor::getInstance(); }

// A port handle is a 32-bit number carried in a HANDLE, not a pointer. handleOf widens it with
// zeros and portHandleOf cuts it back, so the two undo each other on 64-bit systems too.
DWORD portHandleOf(HANDLE handle) { return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(handle)); }
HANDLE handleOf(DWORD port) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(port)); }

void replaceUnderscores(std::string& text) {
  for (char& c : text)
    if (c == '_') c = ' ';
}

// The three tables: the 9x table takes ANSI texts and reaches the devices
// through the client binding; the NT and transceive tables take wide texts
// and enumerate through the service binding.
struct Variant {
  // A variant is recognised by its address: the code below compares &v with &kNt, &kXcv or
  // &kWin9x. Pass these constants on by reference; a copy would match none of them and take the
  // wrong texts.
  const char* name;
  bool ansi;
};
constexpr Variant kWin9x{"PrintMonitor9x", true};
constexpr Variant kNt{"PrintMonitorNT", false};
constexpr Variant kXcv{"PrintMonitorXcv", false};

// getInstance can throw. The routines trace through a null logger then instead of failing before
// they did their work.
BasicLogger* loggerOrNull() {
  try {
    return BasicLogger::getInstance();
  } catch (...) {
    return nullptr;
  }
}

// Fills the buffer from both ends: fixed records from the front, in the order of the ports, and
// their texts from the back. The spooler usually calls twice, first to learn the size and then
// with a buffer of that size, so both calls have to count the same way.
BOOL enumPortsFor(const Variant& v, DWORD level, LPBYTE ports, DWORD size, LPDWORD needed, LPDWORD returned) {
  if (!needed || !returned) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Answered before any discovery or enumeration, so the sizing call stays cheap. The real size is
  // worked out only when a buffer is given.
  if (size == 0) {
    *returned = 0;
    *needed = v.ansi ? kEmptyBufferNeeded / 2 : kEmptyBufferNeeded;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const std::string entry =
      &v == &kWin9x ? "PrintMonitor9x::enumPorts(level=" + text(level) + ", portListSize=" + text(size) + ")"
      : &v == &kNt  ? "PrintMonitorNT::enumPorts() level=" + text(level) + " portListSize=" + text(size)
                    : "PrintMonitorXcv::enumPorts(level=" + text(level) + " portListSize=" + text(size) + ")";
  FunctionTrace scope(loggerOrNull(), &printMonitorChannel, entry, 2, isLogEnabled(printMonitorChannel, 2));
  try {
    MonitorState& state = monitorState();
    // The exchange lets a single caller through, so spooler threads that list ports at the same
    // time start one discovery between them. The flag is set for the laser brand as well, which
    // skips discovery. Initialize clears it again.
    if (!state.discoveryDone.exchange(true) && !state.laserBrand) {
      monitorLog(8, std::string(v.name) + "::enumPorts() calling discovery");
      if (v.ansi) pm().clientDiscovery("ALL_TRANSPORT");
      else pm().discovery("ALL_TRANSPORT");
    }
    // Local devices have no port monitor of the system here to own their
    // ports: every transport's devices are listed, not only the network's.
    if (v.ansi) pm().clientEnumPrinters("ALL_TRANSPORT");
    else pm().enumeratePrinters("ALL_TRANSPORT");
  } catch (...) {
    // An exception must not reach the spooler. The listing goes on with the port records known so
    // far.
    monitorLog(
        1, v.ansi ? std::string("Exception in enumPorts()") : std::string(v.name) + "::enumPorts() caught exception");
  }
  const MonitorState& state = monitorState();
  std::vector<PortPointer> listed;
  for (DWORD handle : pm().portHandles()) {
    // The handles are a list taken earlier, so each one is looked up again and may have no record.
    // Ports of another monitor are left out here, because the OpenPortEx routines set `listed` to
    // false for them.
    PortPointer port = pm().findPort(handle);
    if (port && port->listed && !port->portName.empty()) listed.push_back(port);
  }
  // Texts in characters of the table's width; records of this build's size.
  const std::size_t unit = v.ansi ? 1 : 2;
  const std::size_t record1 = v.ansi ? sizeof(PORT_INFO_1A) : sizeof(PORT_INFO_1W);
  const std::size_t record2 = v.ansi ? sizeof(PORT_INFO_2A) : sizeof(PORT_INFO_2W);
  // Level 2 counts three texts and their three terminators. With wide texts, a port name of 4, a
  // monitor name of 10 and a description of 18 characters take 2 * (4 + 10 + 18 + 3) = 70 bytes,
  // plus the record. This must agree with what `place` uses up below, or texts would run into
  // records.
  std::size_t total = 0;
  const std::size_t m = state.monitorName.size();
  const std::size_t d = state.portDescription.size();
  for (const PortPointer& port : listed) {
    const std::size_t n = port->portName.size();
    if (level == 1) total += record1 + unit * (n + 1);
    if (level == 2) total += record2 + unit * (n + m + d + 3);
  }
  *needed = static_cast<DWORD>(total);
  // A null buffer is treated like one that is too small: the needed size is already stored, and no
  // part of the list is written.
  if (!ports || size < total) {
    *returned = 0;
    scope.setResult("FALSE, insufficient buffer, sizeNeeded=" + text(*needed));
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  *returned = 0;
  // For a level other than 1 and 2 the total is 0 as well; the loop does not run and the call
  // succeeds with no ports.
  const std::size_t recordSize = level == 1 ? record1 : level == 2 ? record2 : 0;
  LPBYTE end = ports + size;
  // Texts from the end of the buffer downwards, each with its terminator.
  auto place = [&end, &v](const std::string& narrow) -> void* {
    if (v.ansi) {
      end -= narrow.size() + 1;
      std::memcpy(end, narrow.c_str(), narrow.size() + 1);
      return end;
    }
    const std::u16string wide = wideText(narrow);
    end -= (wide.size() + 1) * 2;
    std::memcpy(end, wide.c_str(), (wide.size() + 1) * 2);
    return end;
  };
  for (std::size_t i = 0; i < listed.size() && recordSize != 0; ++i) {
    if (level == 1 && v.ansi) {
      // The record is built in a local and copied, because the caller's byte buffer need not be
      // aligned for a structure with pointers.
      PORT_INFO_1A info{};
      info.pName = static_cast<LPSTR>(place(listed[i]->portName));
      std::memcpy(ports + i * recordSize, &info, sizeof info);
    } else if (level == 1) {
      PORT_INFO_1W info{};
      info.pName = static_cast<LPWSTR>(place(listed[i]->portName));
      std::memcpy(ports + i * recordSize, &info, sizeof info);
    } else if (v.ansi) {
      PORT_INFO_2A info{};
      info.pPortName = static_cast<LPSTR>(place(listed[i]->portName));
      info.pMonitorName = static_cast<LPSTR>(place(state.monitorName));
      info.pDescription = static_cast<LPSTR>(place(state.portDescription));
      info.fPortType = PORT_TYPE_WRITE | PORT_TYPE_READ;
      std::memcpy(ports + i * recordSize, &info, sizeof info);
    } else {
      PORT_INFO_2W info{};
      info.pPortName = static_cast<LPWSTR>(place(listed[i]->portName));
      info.pMonitorName = static_cast<LPWSTR>(place(state.monitorName));
      info.pDescription = static_cast<LPWSTR>(place(state.portDescription));
      info.fPortType = PORT_TYPE_WRITE | PORT_TYPE_READ;
      std::memcpy(ports + i * recordSize, &info, sizeof info);
    }
    ++*returned;
  }
  scope.setResult("TRUE, portsReturned=" + text(*returned));
  SetLastError(0);
  return TRUE;
}

// The own path of a document on the NT and transceive tables.
BOOL startOwnDocument(const Variant& v, DWORD portHandle, PortInformation& portRecord, LPWSTR printerName,
                      DWORD jobId) {
  PortInformation* port = &portRecord;
  {
    // The job is entered before the document starts, since endDocument finds the printer's name
    // through it. The lock covers the map alone and is released before the spooler is called. A
    // job with the same id is replaced.
    auto job = std::make_unique<JobInfo>();
    job->jobId = jobId;
    job->printerNameW = printerName ? printerName : u"";
    std::lock_guard<std::mutex> guard(port->lock);
    port->jobs[jobId] = std::move(job);
  }
  // OpenPrinterW takes a pointer to writable text, hence a copy of its own. A null name becomes an
  // empty one.
  std::u16string name = printerName ? printerName : u"";
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) {
    monitorLog(
        1, std::string(v.name) + "::startDocPort(handle=" + text(portHandle) + ") returned rc=" + text(GetLastError()));
    return FALSE;
  }
  const BOOL started = pm().startDocPort(portHandle, jobId, printer);
  // ClosePrinter may change the last error, so the one of startDocPort is kept and put back for
  // the spooler. The printer handle is valid only during startDocPort.
  const DWORD error = GetLastError();
  ClosePrinter(printer);
  SetLastError(error);
  return started;
}

// The end of a document on the NT and transceive tables: the spooler job is
// sent to the printer, and its last page ejected unless the device's true
// end is awaited. `own` is false for a port of another monitor, which
// ended the document itself.
BOOL endDocument(const Variant& v, DWORD portHandle, const PortPointer& port, bool own) {
  const DWORD jobId = port->currentJobId;
  std::u16string printerName;
  {
    // The name is copied out so that the device and spooler calls below run without the port's
    // lock.
    std::lock_guard<std::mutex> guard(port->lock);
    auto it = port->jobs.find(jobId);
    if (it == port->jobs.end()) {
      monitorLog(1, std::string(v.name) + "::endDocPort fails, Don't have jobInfo for spoolerJobId: " + text(jobId));
      return FALSE;
    }
    printerName = it->second->printerNameW;
  }
  if (own) pm().endDocPort(portHandle);
  // Read after endDocPort, so that a loss noticed while the document ends is counted too. For
  // another monitor's port there is no failure of this monitor to report, and 0 is used.
  const DWORD failure = own ? port->jobFailure : 0;
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  if (OpenPrinterW(printerName.data(), &printer, &defaults)) {
    if (!SetJobA(printer, jobId, 0, nullptr, JOB_CONTROL_SENT_TO_PRINTER)) {
      monitorLog(8, std::string(v.name) + "::endDocPort() ::SetJob(SENT_TO_PRINTER) for jobId = " + text(jobId) +
                        " failed with error= " + text(GetLastError()));
      ClosePrinter(printer);
      SetLastError(0);
      return TRUE;
    }
    // sentToPrinter is set and teojPending read under one lock, so a thread that takes the same
    // lock sees both steps or neither. The job is searched again because the lock was free since
    // the first lookup and the entry may be gone.
    DWORD pending = 0;
    {
      std::lock_guard<std::mutex> guard(port->lock);
      auto it = port->jobs.find(jobId);
      if (it != port->jobs.end()) it->second->sentToPrinter = true;
      pending = port->teojPending;
    }
    // With no true end awaited, this call finishes the job itself: the last page is reported and
    // the job forgotten. Otherwise the entry stays in the map for whoever handles the true end.
    if (pending == 0) {
      // A document whose data the device lost never reports its last page.
      if (failure == 0) {
        if (SetJobA(printer, jobId, 0, nullptr, JOB_CONTROL_LAST_PAGE_EJECTED))
          monitorLog(8, &v == &kNt
                            ? std::string("PrintMonitorNt::endDocPort() ::SetJob(LAST_PAGE_EJECTED) was successful")
                            : "PrintMonitorXcv::endDocPort() ::SetJob(LAST_PAGE_EJECTED) was successful for jobId = " +
                                  text(jobId));
        else
          monitorLog(8, std::string(v.name) + "::endDocPort() ::SetJob(LAST_PAGE_EJECTED) for jobId = " + text(jobId) +
                            " failed with error= " + text(GetLastError()));
      }
      std::lock_guard<std::mutex> guard(port->lock);
      port->jobs.erase(jobId);
    }
    ClosePrinter(printer);
    // Comes after sentToPrinter was set and with the port's lock released. The job may be finished
    // here if its true end was reported in the meantime.
    if (pending != 0) pm().finishIfTrueEndReported(jobId);
  } else if (&v == &kNt) {
    monitorLog(8, "PrintMonitorNT::endDocPort() ::OpenPrinter() error=" + text(GetLastError()));
  }
  // The spooler job was already marked as sent, but the spooler still has to learn of the loss:
  // FALSE with the device's code as the last error.
  if (failure != 0) {
    monitorLog(1, std::string(v.name) + "::endDocPort() spoolerJobId " + text(jobId) +
                      " lost data at the device, rc=" + text(failure));
    SetLastError(failure);
    return FALSE;
  }
  SetLastError(0);
  return TRUE;
}

// ------------------------------------------- ports of another monitor

// A port that belongs to another monitor: that monitor's handle of it, its
// routines and (transceive table) the monitor's own handle. Each table
// keeps its own map; its lock is held only while an entry is looked up or
// written, never across a call into the other monitor.
template <class Table>
class OtherMonitorPorts {
 public:
  // What portHandle means differs by table. The 9x table keeps it open from OpenPortEx to
  // ClosePort. The NT and transceive tables hold a closed handle here between documents and store
  // a new one at each StartDocPort. The routines are only pointed to, so the other monitor's table
  // must outlive the entry. monitorHandle stays null outside the transceive table.
  struct Entry {
    HANDLE portHandle = nullptr;
    Table* routines = nullptr;
    HANDLE monitorHandle = nullptr;
  };
  // Replaces an entry that exists, which is how a handle reopened for a document takes the place
  // of the former one.
  void put(DWORD handle, const Entry& entry) {
    std::lock_guard<std::mutex> guard(lock_);
    entries_[handle] = entry;
  }
  // Copies the entry out, so the caller can use it after the lock is released. When nothing is
  // found, `entry` is left as it was and its routines must not be used.
  bool find(DWORD handle, Entry& entry) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = entries_.find(handle);
    if (it == entries_.end()) return false;
    entry = it->second;
    return true;
  }

 private:
  std::mutex lock_;
  std::map<DWORD, Entry> entries_;
};

// The keys are the numbers from generatePortHandle that the spooler holds, not the other monitor's
// handles.
OtherMonitorPorts<MONITOR> ntOthers;
OtherMonitorPorts<MONITOR2> xcvOthers;
OtherMonitorPorts<MONITOR9X> win9xOthers;

std::string ansiText(LPCSTR text) { return text ? text : ""; }

// Accepts the request and changes nothing.
BOOL setPortTimeOuts(HANDLE, void*, DWORD) {
  monitorLog(8, "setPortTimeOuts()");
  return TRUE;
}

// Shared by all three tables. Reading through a port is refused, and the caller's buffer and count
// are left untouched.
BOOL readPort(HANDLE, LPBYTE, DWORD, LPDWORD) {
  monitorLog(8, "readPort()");
  return FALSE;
}

// AddPort of the older spoolers: during a silent installation no dialog.
BOOL addPortFor(const Variant& v, const std::u16string& server, HWND window, const std::u16string& monitor) {
  // Nt9xSilentInstall stores this value just before it calls AddPortA, which can lead back here
  // through the spooler. Its presence is what counts; the number itself is not looked at. If the
  // settings cannot be read, the normal path with its window is taken.
  try {
    QmxSettings settings;
    DWORD value = 0;
    if (settings.getLong("Settings\\", "SilentInstall", value, 0)) {
      if (&v == &kNt) monitorLog(8, "PrintMonitorNT::addport under spooler.  Silent Install");
      return TRUE;
    }
  } catch (...) {
  }
  return pm().addPort(server, window, monitor);
}

// The lookup of openPortEx and of the NT startDocPort: a port of a device
// the communication system knows.
DWORD lookUpPort(const Variant& v, const std::string& name, DWORD* device) {
  // ERROR_SUCCESS means that `device` holds the handle of a known device. The callers take any
  // other code as a port of another monitor.
  return v.ansi ? pm().clientEnumSpecificPrinter(name, device) : pm().enumerateSpecificPrinter(name, device);
}

void recordOwnPort(const Variant& v, DWORD device, const std::string& name) {
  if (v.ansi) pm().enumCallback(device, false, name);
  else pm().enumerationCallback(device, false, name);
}


// The other monitor's routines as the NT and transceive tables call them:
// a transceive table's OpenPort takes that monitor's handle first, and a
// transceive table handed over may end before a routine (its size says).
template <class Field>
bool present(const MONITOR& table, Field MONITOR::*field) {
  return table.*field != nullptr;
}
template <class Field>
bool present(const MONITOR2& table, Field MONITOR2::*field) {
  // The empty table serves only to work out where the field ends. A field of 8 bytes at offset 16
  // ends at 24, so a table with a cbSize of 16 does not have it. The size is compared before the
  // field is read, which keeps the check itself inside a short table.
  const MONITOR2 probe{};
  const std::size_t end = static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe.*field)) -
                                                   reinterpret_cast<const char*>(&probe)) +
                          sizeof(Field);
  return table.cbSize >= end && table.*field != nullptr;
}
// The two overloads give the templates one way to call either table. The NT form has no monitor
// handle and drops the argument.
BOOL otherOpenPort(MONITOR& table, HANDLE, LPWSTR name, PHANDLE port) { return table.pfnOpenPort(name, port); }
BOOL otherOpenPort(MONITOR2& table, HANDLE monitor, LPWSTR name, PHANDLE port) {
  return table.pfnOpenPort(monitor, name, port);
}

// What OpenPortEx does first in every table: a UNC name is refused and a
// port of this monitor is opened. True when that decided the call (its
// result in `opened`); false for a port of another monitor, with the
// lookup's error in `lookup`.
bool openOwnPort(const Variant& v, const std::string& name, PHANDLE port, FunctionTrace& scope,
                 const char* openedText, BOOL& opened, DWORD& lookup) {
  if (name.compare(0, 2, "\\\\") == 0) {
    *port = nullptr;
    SetLastError(ERROR_UNKNOWN_PORT);
    scope.setResult("FALSE, UNC name");
    opened = FALSE;
    return true;
  }
  // Our own port is known to the spooler by the device's handle itself, while a port of another
  // monitor gets a generated number. The port is recorded before the call reports success, so that
  // the following StartDocPort finds it.
  DWORD device = 0;
  lookup = lookUpPort(v, name, &device);
  if (lookup != ERROR_SUCCESS) return false;
  *port = handleOf(device);
  recordOwnPort(v, device, name);
  scope.setResult(openedText + text(device));
  SetLastError(0);
  opened = TRUE;
  return true;
}

// OpenPortEx of the NT and transceive tables: a language monitor's entry,
// naming the port and the table of the port monitor that owns it. A port
// of another monitor is opened and closed once here (a test) and opened
// again for each document.
template <class Table>
BOOL openPortExNtLine(const Variant& v, OtherMonitorPorts<Table>& others, HANDLE otherMonitor, LPWSTR portName,
                      LPWSTR printerName, PHANDLE port, Table* otherTable) {
  // The variant and the Table type have to match: kXcv goes with MONITOR2 and xcvOthers, kNt with
  // MONITOR and ntOthers. The entry functions further down pair them.
  const bool xcv = &v == &kXcv;
  const std::string name = narrowText(portName);
  FunctionTrace scope(loggerOrNull(), &printMonitorChannel,
                      xcv ? "PrintMonitorXcv::openPortEx  portName= " + name
                          : "PrintMonitorNT::openPortEx() portName=" + name,
                      2, isLogEnabled(printMonitorChannel, 2));
  if (!portName || !printerName || !port || !otherTable) {
    monitorLog(1, "openPortEx: invalid parameter, returning FALSE");
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD lookup = ERROR_SUCCESS;
  // True means the call is decided, which includes a refused UNC name; `opened` then holds the
  // answer. Only false leads on to the other monitor, with the reason in `lookup`.
  if (BOOL opened = FALSE; openOwnPort(v, name, port, scope, "TRUE handle=", opened, lookup)) return opened;
  monitorLog(8, xcv ? "Not our Port Monitor" : "PrintMonitorNT::openPortEx() Not our Port Monitor");
  // The caller gets the new number before the other monitor is tried, so it is stored on failure
  // too. A record for it is made only when the test below opens the port.
  const DWORD fresh = pm().generatePortHandle();
  *port = handleOf(fresh);
  // Nothing is called through an absent entry of the other table.
  if (!present(*otherTable, &Table::pfnOpenPort) || !present(*otherTable, &Table::pfnClosePort)) {
    scope.setResult("FALSE handle=" + text(fresh));
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  HANDLE other = nullptr;
  const BOOL opened = otherOpenPort(*otherTable, otherMonitor, portName, &other);
  monitorLog(8, "OpenPortEx handle = " + text(portHandleOf(other)));
  if (opened) {
    // Open again for each document.
    otherTable->pfnClosePort(other);
    PortPointer record = pm().findOrMakePort(fresh);
    record->portName = name;
    // Keeps the port out of this monitor's own list in enumPortsFor; `ours` sends the later calls
    // to the other monitor.
    record->listed = false;
    record->ours = false;
    if (xcv) record->otherMonitorHandle = portHandleOf(otherMonitor);
    // The handle stored here is closed already. startDocPortNtLine replaces it with the one it
    // opens for the document; the routines and the monitor's handle are what has to be kept.
    others.put(fresh, {other, otherTable, otherMonitor});
  }
  scope.setResult(std::string(opened ? "TRUE" : "FALSE") + " handle=" + text(fresh));
  // The last error is the one of the device lookup, whether the other monitor opened the port or
  // not.
  SetLastError(lookup);
  return opened;
}

// StartDocPort of the NT and transceive tables. A port of another monitor
// becomes the monitor's own when a device with its name is known now;
// otherwise the document goes to the other monitor on a port opened for it.
template <class Table>
BOOL startDocPortNtLine(const Variant& v, OtherMonitorPorts<Table>& others, HANDLE handle, LPWSTR printerName,
                        DWORD jobId, DWORD level, LPBYTE docInfo) {
  const bool xcv = &v == &kXcv;
  const DWORD portHandle = portHandleOf(handle);
  PortPointer port = pm().findPort(portHandle);
  if (!port) {
    monitorLog(1, std::string(v.name) + "::startDocPort(handle=" + text(portHandle) + ") PortInformation not found");
    return FALSE;
  }
  if (!port->ours) {
    DWORD device = 0;
    // Asked again for each document, because the device may have been found since the port was
    // opened. From then on `ours` is true, and the whole path, including write and end, stays with
    // this monitor.
    if (lookUpPort(v, port->portName, &device) == ERROR_SUCCESS) {
      monitorLog(8, "It's now our Port");
      recordOwnPort(v, device, port->portName);
      // The spooler goes on using the number it was given, and portHandle is still what is passed
      // on below. Only the record now names the device.
      port->handle = device;
      port->ours = true;
    } else {
      if (xcv) monitorLog(8, "PrintMonitorXcv::startDocPort -- not our Port Monitor");
      typename OtherMonitorPorts<Table>::Entry other;
      // endDocPortNtLine looks for the job under this id, so it is set before the other monitor is
      // called.
      port->currentJobId = jobId;
      std::u16string name = wideText(port->portName);
      HANDLE reopened = nullptr;
      // The order of the conditions matters: `find` fills `other`, and only then may its routines
      // be looked at. If one of the conditions fails, the document takes the own path at the end.
      if (others.find(portHandle, other) && present(*other.routines, &Table::pfnOpenPort) &&
          otherOpenPort(*other.routines, other.monitorHandle, name.data(), &reopened)) {
        // Stored before the document starts, so that WritePort and EndDocPort use the handle that
        // is open now.
        others.put(portHandle, {reopened, other.routines, other.monitorHandle});
        monitorLog(8, "StartDoc temp handle = " + text(portHandleOf(reopened)));
        if (!present(*other.routines, &Table::pfnStartDocPort) ||
            !other.routines->pfnStartDocPort(reopened, printerName, jobId, level, docInfo)) {
          // Taken before pfnClosePort runs, which could overwrite the last error, and set again
          // after it. A missing StartDocPort counts as a failed one and reports
          // ERROR_INVALID_FUNCTION.
          const DWORD error = present(*other.routines, &Table::pfnStartDocPort) ? GetLastError() : ERROR_INVALID_FUNCTION;
          if (xcv)
            monitorLog(1, "PrintMonitorXcv::startDocPort(handle=" + text(portHandle) + ") returned rc=" + text(error));
          // No EndDocPort follows a document that did not start: the port
          // opened for it is closed here.
          if (present(*other.routines, &Table::pfnClosePort)) other.routines->pfnClosePort(reopened);
          SetLastError(error);
          return FALSE;
        }
        // Entered only after the other monitor accepted the document. A failed start therefore
        // leaves no job behind, and an EndDocPort for it is refused.
        auto job = std::make_unique<JobInfo>();
        job->jobId = jobId;
        job->printerNameW = printerName ? printerName : u"";
        std::lock_guard<std::mutex> guard(port->lock);
        port->jobs[jobId] = std::move(job);
        return TRUE;
      }
    }
  }
  return startOwnDocument(v, portHandle, *port, printerName, jobId);
}

template <class Table>
BOOL writePortNtLine(const Variant& v, OtherMonitorPorts<Table>& others, HANDLE handle, LPBYTE buffer, DWORD size,
                     LPDWORD written) {
  const DWORD portHandle = portHandleOf(handle);
  PortPointer port = pm().findPort(portHandle);
  if (!port) return FALSE;
  typename OtherMonitorPorts<Table>::Entry other;
  // `other.portHandle` is the handle that StartDocPort opened for this document. The other
  // monitor's result, byte count and last error go back to the spooler as they are.
  if (!port->ours && others.find(portHandle, other)) {
    monitorLog(8, std::string(v.name) + "::writePort -- not our Port Monitor");
    if (!present(*other.routines, &Table::pfnWritePort)) {
      SetLastError(ERROR_INVALID_FUNCTION);
      return FALSE;
    }
    return other.routines->pfnWritePort(other.portHandle, buffer, size, written);
  }
  return pm().writePort(portHandle, buffer, size, written);
}

// EndDocPort of the NT and transceive tables: the other monitor's port is
// ended and closed (it was opened for this document); the spooler job is
// set as for an own port.
template <class Table>
BOOL endDocPortNtLine(const Variant& v, OtherMonitorPorts<Table>& others, HANDLE handle) {
  const DWORD portHandle = portHandleOf(handle);
  PortPointer port = pm().findPort(portHandle);
  // A port without a record has nothing left to end, so the spooler is told that all went well.
  if (!port) {
    monitorLog(8, &v == &kXcv ? "PrintMonitorXcv::endDocPort() endDocPort() cannot find information on printer"
                              : "PrintMonitorNT::endDocPort() cannot find information on printer");
    SetLastError(0);
    return TRUE;
  }
  typename OtherMonitorPorts<Table>::Entry other;
  if (!port->ours && others.find(portHandle, other)) {
    {
      std::lock_guard<std::mutex> guard(port->lock);
      // Checked before the other monitor is called: without a job its port is neither ended nor
      // closed here. The lock is released before the calls, since endDocument takes it again and
      // std::mutex cannot be locked twice by one thread.
      if (port->jobs.count(port->currentJobId) == 0) {
        monitorLog(1, std::string(v.name) + "::endDocPort fails, Don't have jobInfo for spoolerJobId: " +
                          text(port->currentJobId));
        return FALSE;
      }
    }
    monitorLog(8, std::string(v.name) + "::endDocPort -- not our Port Monitor");
    // End comes before close, and a missing routine is passed over. Neither result is used; the
    // answer to the spooler comes from endDocument.
    if (present(*other.routines, &Table::pfnEndDocPort)) other.routines->pfnEndDocPort(other.portHandle);
    if (present(*other.routines, &Table::pfnClosePort)) other.routines->pfnClosePort(other.portHandle);
    return endDocument(v, portHandle, port, false);
  }
  return endDocument(v, portHandle, port, true);
}

// The other monitor's port is open only within documents: nothing to pass
// on.
BOOL closePortNtLine(const Variant& v, HANDLE handle) {
  const DWORD portHandle = portHandleOf(handle);
  PortPointer port = pm().findPort(portHandle);
  if (!port) return FALSE;
  // Succeeds without a call, because endDocPortNtLine, or a failed start, has closed the other
  // monitor's handle already.
  if (!port->ours) {
    monitorLog(8, &v == &kXcv ? "PrintMonitorXcv::closePort() -- not our Port Monitor"
                              : "PrintMonitorNT::closePort -- not our Port Monitor");
    return TRUE;
  }
  return pm().closePort(portHandle);
}

// -------------------------------------------------------- transceive table

BOOL xcvEnumPorts(HANDLE, LPWSTR, DWORD level, LPBYTE ports, DWORD size, LPDWORD needed, LPDWORD returned) {
  return enumPortsFor(kXcv, level, ports, size, needed, returned);
}

BOOL xcvOpenPort(HANDLE, LPWSTR name, PHANDLE port) {
  // A null `port` is passed on as null. Otherwise the caller's variable is written in every case,
  // and it gets 0 if openPort stored no handle.
  DWORD handle = 0;
  const BOOL opened = pm().openPort(narrowText(name), port ? &handle : nullptr);
  if (port) *port = handleOf(handle);
  return opened;
}

BOOL xcvOpenPortEx(HANDLE, HANDLE otherMonitor, LPWSTR portName, LPWSTR printerName, PHANDLE port,
                   MONITOR2* otherTable) {
  return openPortExNtLine(kXcv, xcvOthers, otherMonitor, portName, printerName, port, otherTable);
}

BOOL xcvStartDocPort(HANDLE handle, LPWSTR printerName, DWORD jobId, DWORD level, LPBYTE docInfo) {
  return startDocPortNtLine(kXcv, xcvOthers, handle, printerName, jobId, level, docInfo);
}

BOOL xcvWritePort(HANDLE handle, LPBYTE buffer, DWORD size, LPDWORD written) {
  return writePortNtLine(kXcv, xcvOthers, handle, buffer, size, written);
}

BOOL xcvEndDocPort(HANDLE handle) { return endDocPortNtLine(kXcv, xcvOthers, handle); }

BOOL xcvClosePortRoutine(HANDLE handle) { return closePortNtLine(kXcv, handle); }

// Refuses every request with ERROR_INVALID_PARAMETER and leaves the output buffers and the size
// untouched.
BOOL xcvGetPrinterDataFromPort(HANDLE, DWORD, LPWSTR, LPWSTR, DWORD, LPWSTR, DWORD, LPDWORD) {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

BOOL xcvOpen(HANDLE, LPCWSTR object, DWORD access, PHANDLE xcv) {
  return pm().xcvOpenPort(narrowText(object), access, xcv);
}

DWORD xcvData(HANDLE xcv, LPCWSTR name, PBYTE input, DWORD inputSize, PBYTE output, DWORD outputSize, PDWORD needed) {
  return pm().xcvDataPort(xcv, name, input, inputSize, output, outputSize, needed);
}

BOOL xcvClose(HANDLE xcv) { return pm().xcvClosePort(xcv); }

// Declared ahead for xcvShutdown; the definition follows after the routine tables.
extern "C" DWORD Uninitialize();

// The spooler is done with the monitor: the true-end-of-job and power
// window threads are stopped and joined and what Initialize made is given
// back before the library goes (outside the loader's lock).
void xcvShutdown(HANDLE) {
  // Both threads have to end before Uninitialize drops the client and service bindings.
  // Uninitialize does not stop the true-end-of-job thread itself. It calls PowerManager::shutdown
  // once more, so that call has to bear being repeated.
  PowerManager::shutdown();
  pm().stopTeojThread();
  Uninitialize();
}

// Writes a log line and returns 0; the response pointers are left as they came.
DWORD xcvSendRecvBidi(HANDLE, DWORD, LPCWSTR, void*, void**) {
  monitorLog(8, "sendRcvBidiDataFromPort");
  return 0;
}

// Filled when the library is loaded, before an entry can hand it out. Routines not named here stay
// null, which tells the spooler they are absent. The table is not const, because
// InitializePrintMonitor2 may shorten cbSize.
MONITOR2 transceiveTable = [] {
  MONITOR2 table{};
  table.cbSize = sizeof(MONITOR2);
  table.pfnEnumPorts = xcvEnumPorts;
  table.pfnOpenPort = xcvOpenPort;
  table.pfnOpenPortEx = xcvOpenPortEx;
  table.pfnStartDocPort = xcvStartDocPort;
  table.pfnWritePort = xcvWritePort;
  table.pfnReadPort = readPort;
  table.pfnEndDocPort = xcvEndDocPort;
  table.pfnClosePort = xcvClosePortRoutine;
  table.pfnGetPrinterDataFromPort = xcvGetPrinterDataFromPort;
  table.pfnXcvOpenPort = xcvOpen;
  table.pfnXcvDataPort = xcvData;
  table.pfnXcvClosePort = xcvClose;
  table.pfnShutdown = xcvShutdown;
  table.pfnSendRecvBidiDataFromPort = xcvSendRecvBidi;
  return table;
}();

// ---- NT table

BOOL ntEnumPorts(LPWSTR, DWORD level, LPBYTE ports, DWORD size, LPDWORD needed, LPDWORD returned) {
  return enumPortsFor(kNt, level, ports, size, needed, returned);
}

BOOL ntOpenPort(LPWSTR name, PHANDLE port) {
  // Works like xcvOpenPort, without the leading monitor handle.
  DWORD handle = 0;
  const BOOL opened = pm().openPort(narrowText(name), port ? &handle : nullptr);
  if (port) *port = handleOf(handle);
  return opened;
}

BOOL ntOpenPortEx(LPWSTR portName, LPWSTR printerName, PHANDLE port, MONITOR* otherTable) {
  return openPortExNtLine(kNt, ntOthers, nullptr, portName, printerName, port, otherTable);
}

BOOL ntStartDocPort(HANDLE handle, LPWSTR printerName, DWORD jobId, DWORD level, LPBYTE docInfo) {
  return startDocPortNtLine(kNt, ntOthers, handle, printerName, jobId, level, docInfo);
}

BOOL ntWritePort(HANDLE handle, LPBYTE buffer, DWORD size, LPDWORD written) {
  return writePortNtLine(kNt, ntOthers, handle, buffer, size, written);
}

BOOL ntEndDocPort(HANDLE handle) { return endDocPortNtLine(kNt, ntOthers, handle); }

BOOL ntClosePort(HANDLE handle) { return closePortNtLine(kNt, handle); }

BOOL ntAddPort(LPWSTR server, HWND window, LPWSTR monitor) {
  return addPortFor(kNt, server ? server : u"", window, monitor ? monitor : u"");
}

// The level and the port data are not used. Unlike ntAddPort it passes no window and does not look
// at the silent installation value.
BOOL ntAddPortEx(LPWSTR server, DWORD, LPBYTE, LPWSTR monitor) {
  FunctionTrace scope(loggerOrNull(), &printMonitorChannel, "PrintMonitor::addPortEx()", 2,
                      isLogEnabled(printMonitorChannel, 2));
  const BOOL added = pm().addPort(server ? server : u"", nullptr, monitor ? monitor : u"");
  scope.setResult(static_cast<int>(added));
  return added;
}

BOOL ntConfigurePort(LPWSTR server, HWND window, LPWSTR portName) {
  return pm().configurePort(narrowText(server), window, narrowText(portName));
}

BOOL ntDeletePort(LPWSTR server, HWND window, LPWSTR portName) {
  return pm().deletePort(narrowText(server), window, narrowText(portName));
}

BOOL ntGetPrinterDataFromPort(HANDLE, DWORD, LPWSTR, LPWSTR, DWORD, LPWSTR, DWORD, LPDWORD) {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

MONITOREX ntTable = [] {
  MONITOREX table{};
  // The size of the inner MONITOR alone, without the size field that stands before it in
  // MONITOREX.
  table.dwMonitorSize = sizeof(MONITOR);
  MONITOR& r = table.Monitor;
  r.pfnEnumPorts = ntEnumPorts;
  r.pfnOpenPort = ntOpenPort;
  r.pfnOpenPortEx = ntOpenPortEx;
  r.pfnStartDocPort = ntStartDocPort;
  r.pfnWritePort = ntWritePort;
  r.pfnReadPort = readPort;
  r.pfnEndDocPort = ntEndDocPort;
  r.pfnClosePort = ntClosePort;
  r.pfnAddPort = ntAddPort;
  r.pfnAddPortEx = ntAddPortEx;
  r.pfnConfigurePort = ntConfigurePort;
  r.pfnDeletePort = ntDeletePort;
  r.pfnGetPrinterDataFromPort = ntGetPrinterDataFromPort;
  r.pfnSetPortTimeOuts = setPortTimeOuts;
  return table;
}();

// ---- 9x table

BOOL win9xEnumPorts(LPSTR, DWORD level, LPBYTE ports, DWORD size, LPDWORD needed, LPDWORD returned) {
  return enumPortsFor(kWin9x, level, ports, size, needed, returned);
}

BOOL win9xOpenPort(LPSTR name, PHANDLE port) {
  DWORD handle = 0;
  const BOOL opened = pm().openPort(ansiText(name), port ? &handle : nullptr);
  if (port) *port = handleOf(handle);
  return opened;
}

BOOL win9xOpenPortEx(LPSTR portName, LPSTR printerName, PHANDLE port, MONITOR9X* otherTable) {
  // A null name becomes an empty text, so the trace can be written before the parameters are
  // checked.
  const std::string name = ansiText(portName);
  FunctionTrace scope(loggerOrNull(), &printMonitorChannel, "PrintMonitor9x::openPortEx(portName=" + name + ")", 2,
                      isLogEnabled(printMonitorChannel, 2));
  if (!portName || !printerName || !port) {
    monitorLog(1, "openPortEx: invalid parameter, returning FALSE");
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD lookup = ERROR_SUCCESS;
  if (BOOL opened = FALSE; openOwnPort(kWin9x, name, port, scope, "TRUEhandle=", opened, lookup)) return opened;
  monitorLog(8, "Not our Port Monitor");
  const DWORD fresh = pm().generatePortHandle();
  *port = handleOf(fresh);
  // A port of no known device without the owner's routines cannot be
  // opened: nothing is called through an absent table or entry.
  if (!otherTable || !otherTable->pfnOpenPort) {
    // The new number was already stored in the caller's variable, but no record is made for it.
    // The last error tells a missing table (invalid parameter) from a table without OpenPort
    // (invalid function).
    scope.setResult("FALSEhandle=" + text(fresh));
    SetLastError(otherTable ? ERROR_INVALID_FUNCTION : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HANDLE other = nullptr;
  // This table opens the other monitor's port once and keeps it. The same handle serves all
  // documents until win9xClosePort passes the close on.
  const BOOL opened = otherTable->pfnOpenPort(portName, &other);
  if (opened) {
    // Kept open until closePort.
    PortPointer record = pm().findOrMakePort(fresh);
    record->portName = name;
    record->listed = false;
    record->ours = false;
    win9xOthers.put(fresh, {other, otherTable});
  }
  scope.setResult(std::string(opened ? "TRUE" : "FALSE") + "handle=" + text(fresh));
  SetLastError(lookup);
  return opened;
}

BOOL win9xStartDocPort(HANDLE handle, LPSTR printerName, DWORD jobId, DWORD level, LPBYTE docInfo) {
  const DWORD portHandle = portHandleOf(handle);
  PortPointer port = pm().findPort(portHandle);
  if (!port) {
    monitorLog(1, "PrintMonitor9x::startDocPort(handle=" + text(portHandle) + ") PortInformation not found");
    return FALSE;
  }
  {
    // Here the job and the current id are set before it is known whose port it is, because
    // win9xEndDocPort looks for them on both paths. Job and id change under one lock, so they
    // match.
    auto job = std::make_unique<JobInfo>();
    job->jobId = jobId;
    job->printerName = ansiText(printerName);
    std::lock_guard<std::mutex> guard(port->lock);
    port->jobs[jobId] = std::move(job);
    port->currentJobId = jobId;
  }
  OtherMonitorPorts<MONITOR9X>::Entry other;
  if (!port->ours && win9xOthers.find(portHandle, other)) {
    monitorLog(8, "PrintMonitor9x::startDocPort -- not our Port Monitor");
    if (!other.routines->pfnStartDocPort) {
      SetLastError(ERROR_INVALID_FUNCTION);
      return FALSE;
    }
    return other.routines->pfnStartDocPort(other.portHandle, printerName, jobId, level, docInfo);
  }
  std::string name = ansiText(printerName);
  HANDLE printer = nullptr;
  if (!OpenPrinterA(name.data(), &printer, nullptr)) {
    monitorLog(1, "PrintMonitor9x::startDocPort(handle=" + text(portHandle) + ") returned rc=" + text(GetLastError()));
    return FALSE;
  }
  const BOOL started = pm().startDocPort(portHandle, jobId, printer);
  // Kept across ClosePrinter, as in startOwnDocument.
  const DWORD error = GetLastError();
  ClosePrinter(printer);
  SetLastError(error);
  return started;
}

BOOL win9xWritePort(HANDLE handle, LPBYTE buffer, DWORD size, LPDWORD written) {
  const DWORD portHandle = portHandleOf(handle);
  PortPointer port = pm().findPort(portHandle);
  if (!port) return FALSE;
  OtherMonitorPorts<MONITOR9X>::Entry other;
  // No reopened handle is involved here: the entry still holds the one from OpenPortEx.
  if (!port->ours && win9xOthers.find(portHandle, other)) {
    monitorLog(8, "PrintMonitor9x::writePort -- not our Port Monitor");
    if (!other.routines->pfnWritePort) {
      SetLastError(ERROR_INVALID_FUNCTION);
      return FALSE;
    }
    return other.routines->pfnWritePort(other.portHandle, buffer, size, written);
  }
  return pm().writePort(portHandle, buffer, size, written);
}

BOOL win9xEndDocPort(HANDLE handle) {
  const DWORD portHandle = portHandleOf(handle);
  PortPointer port = pm().findPort(portHandle);
  if (!port) return FALSE;
  const DWORD jobId = port->currentJobId;
  {
    std::lock_guard<std::mutex> guard(port->lock);
    // A document that is not known is refused before either monitor is called, so an end cannot be
    // passed on twice for one start.
    if (port->jobs.count(jobId) == 0) {
      monitorLog(1, "PrintMonitor9x::endDocPort fails, Don't have jobInfo for spoolerJobId: " + text(jobId));
      return FALSE;
    }
  }
  BOOL result = FALSE;
  OtherMonitorPorts<MONITOR9X>::Entry other;
  if (!port->ours && win9xOthers.find(portHandle, other)) {
    monitorLog(8, "PrintMonitor9x::endDocPort(handle=" + text(portHandle) + "-- not our Port Monitor");
    // Unlike in the NT line, the other monitor's own result goes back to the spooler, and a
    // missing routine counts as a failure.
    result = other.routines->pfnEndDocPort ? other.routines->pfnEndDocPort(other.portHandle) : FALSE;
  } else {
    result = pm().endDocPort(portHandle);
    // This spooler ends the job when the document ends: data the device
    // lost must not end as printed.
    if (port->jobFailure != 0) {
      monitorLog(1, "PrintMonitor9x::endDocPort() spoolerJobId " + text(jobId) +
                        " lost data at the device, rc=" + text(port->jobFailure));
      // Overrides a good result of endDocPort, so the spooler sees the loss and its code.
      SetLastError(port->jobFailure);
      result = FALSE;
    }
  }
  // The job is forgotten whatever the result was. There is no true end to wait for on this table,
  // so nothing needs the entry later.
  std::lock_guard<std::mutex> guard(port->lock);
  port->jobs.erase(jobId);
  return result;
}

BOOL win9xClosePort(HANDLE handle) {
  const DWORD portHandle = portHandleOf(handle);
  PortPointer port = pm().findPort(portHandle);
  if (!port) return FALSE;
  OtherMonitorPorts<MONITOR9X>::Entry other;
  if (!port->ours && win9xOthers.find(portHandle, other)) {
    monitorLog(8, "PrintMonitor9x::closePort(handle=" + text(portHandle) + "-- not our Port Monitor");
    // Passes the close on, since this table kept the other monitor's port open. Without a
    // ClosePort routine there the answer is FALSE.
    return other.routines->pfnClosePort ? other.routines->pfnClosePort(other.portHandle) : FALSE;
  }
  return pm().closePort(portHandle);
}

BOOL win9xAddPort(LPSTR server, HWND window, LPSTR monitor) {
  // addPortFor takes wide texts for all tables, so the ANSI ones are widened here. Null texts
  // become empty ones.
  return addPortFor(kWin9x, wideText(ansiText(server)), window, wideText(ansiText(monitor)));
}

BOOL win9xConfigurePort(LPSTR server, HWND window, LPSTR portName) {
  return pm().configurePort(ansiText(server), window, ansiText(portName));
}

BOOL win9xDeletePort(LPSTR server, HWND window, LPSTR portName) {
  return pm().deletePort(ansiText(server), window, ansiText(portName));
}

void fillWin9xTable(MONITOR9X& r) {
  // The caller owns this table and may hand it over with old contents. Clearing it first makes
  // every routine not set below null.
  r = MONITOR9X{};
  r.pfnEnumPorts = win9xEnumPorts;
  r.pfnOpenPort = win9xOpenPort;
  r.pfnOpenPortEx = win9xOpenPortEx;
  r.pfnStartDocPort = win9xStartDocPort;
  r.pfnWritePort = win9xWritePort;
  r.pfnReadPort = readPort;
  r.pfnEndDocPort = win9xEndDocPort;
  r.pfnClosePort = win9xClosePort;
  r.pfnAddPort = win9xAddPort;
  r.pfnConfigurePort = win9xConfigurePort;
  r.pfnDeletePort = win9xDeletePort;
  r.pfnSetPortTimeOuts = setPortTimeOuts;
}

// Keeps Initialize and Uninitialize from running at the same time. The mutex is not recursive, so
// neither may call the other while holding it.
std::mutex initializeLock;

}  // namespace

extern "C" {

DWORD Initialize() {
  // The order below matters: Localize first, because the service library's name and the model text
  // come from it, then the logger and the bindings, and the power window last. A repeated call
  // replaces the bindings of the earlier one.
  std::lock_guard<std::mutex> guard(initializeLock);
  // A power window of an earlier Initialize uses the bindings replaced
  // below: it ends first and starts again on the new ones.
  PowerManager::shutdown();
  MonitorState& state = monitorState();
  state.module = ownModule();
  Localize::createInstance(state.module);
  Localize* localize = Localize::getInstance();
  BasicLogger::createInstance();
  OsVersion& version = OsVersion::getInstance();
  state.windows9x = version.isWindows9x();
  // The client binding is given this module. The service binding is given a library name made from
  // the local id: an id of "ab" gives "abserv.dll".
  state.client = std::make_unique<QmxClient>(state.module, "", !state.windows9x);
  state.service = std::make_unique<QmxClient>(localize->getLocalId() + "serv.dll", "", false);
  state.client->install();
  // The next enumPorts runs a discovery again, this time with the new bindings.
  state.discoveryDone = false;
  state.laserBrand = isLaserBrand(state.module) != 0;
  std::string model;
  // A missing model is no reason to fail: the text stays empty and the names below consist of
  // their endings only.
  try {
    model = localize->getDefaultPrinterModelId();
  } catch (...) {
  }
  // A model "X_200" gives the description "X 200 Printer Port", or "X 200 Port" for the laser
  // brand, and the monitor name "X 200 Port". enumPortsFor reports both texts, and
  // Nt9xSilentInstall passes the monitor name to AddPortA.
  state.portDescription = model + (state.laserBrand ? " Port" : " Printer Port");
  state.monitorName = model + " Port";
  replaceUnderscores(state.portDescription);
  replaceUnderscores(state.monitorName);
  // Started last, when the client binding and the logger it uses exist.
  if (!state.laserBrand) PowerManager::getInstance().start();
  return 1;
}

DWORD Uninitialize() {
  std::lock_guard<std::mutex> guard(initializeLock);
  // The power window switches devices off through the client binding and
  // logs through the logger: it ends before they go.
  PowerManager::shutdown();
  MonitorState& state = monitorState();
  // The pointer is null from here on, which Nt9xSilentInstall checks before it uses the client.
  state.client.reset();
  state.service.reset();
  PrintMonitor::getInstance().clearPorts();
  Localize::destroyInstance();
  BasicLogger::destroyInstance();
  return 1;
}

BOOL InitializeMonitorEx(LPSTR, MONITOR9X* table) {
  // No exception may leave through this C interface. A failed Initialize is not reported to the
  // spooler: the table is filled all the same. A null table is refused only after the
  // initialisation ran.
  try {
    Initialize();
    if (isLogEnabled(printMonitorChannel, 8)) monitorLog(8, "InitializeMonitorEx() - Win9x");
  } catch (const std::exception&) {
  } catch (...) {
  }
  if (!table) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  fillWin9xTable(*table);
  return TRUE;
}

MONITOREX* InitializePrintMonitor(LPWSTR) {
  try {
    Initialize();
    if (isLogEnabled(printMonitorChannel, 8)) monitorLog(8, "InitializePrintMonitor() - WinNT");
  } catch (const std::exception&) {
  } catch (...) {
  }
  // The table is static and the same for every call, so the spooler must not free it, and its
  // routines work as long as the library is loaded.
  return &ntTable;
}

LPMONITOR2 InitializePrintMonitor2(MONITORINIT*, PHANDLE) {
  // The spooler's init structure is not read and no monitor handle is stored. The transceive
  // routines take none into account either, as they work on the one PrintMonitor instance.
  try {
    Initialize();
    if (isLogEnabled(printMonitorChannel, 8)) monitorLog(8, "InitializePrintMonitor() - XCV");
  } catch (const std::exception&) {
  } catch (...) {
  }
  // For version 5.0 the size becomes the offset of the last member, so it ends exactly before that
  // one. Version 5.1 and later ones keep the full size. The table is changed in place, before its
  // address is handed out.
  const OsVersion& version = OsVersion::getInstance();
  // Windows 2000's spooler knows the table without its last routine.
  if (version.getMajorVersion() == 5 && version.getMinorVersion() == 0)
    transceiveTable.cbSize = static_cast<DWORD>(offsetof(MONITOR2, pfnSendRecvBidiDataFromPort));
  return &transceiveTable;
}

// Gives hosts other than the spooler the same path as the table's entry. The monitor handle may be
// anything, since xcvOpen ignores it.
BOOL xcvOpenPortExport(HANDLE monitor, LPCWSTR object, DWORD access, PHANDLE xcv) {
  return xcvOpen(monitor, object, access, xcv);
}

DWORD xcvDataPortExport(HANDLE xcv, LPCWSTR name, PBYTE input, DWORD inputSize, PBYTE output, DWORD outputSize,
                        PDWORD needed) {
  return xcvData(xcv, name, input, inputSize, output, outputSize, needed);
}

BOOL xcvClosePortExport(HANDLE xcv) { return xcvClose(xcv); }

// An installer adds a port for a network device without a dialog.
DWORD Nt9xSilentInstall(const char* portName, const char* address) {
  // Null texts become empty. An empty port name is refused below before anything is changed, while
  // an empty address is passed on for validation.
  const std::string name = portName ? portName : "";
  const std::string where = address ? address : "";
  BasicLogger* logger = nullptr;
  try {
    logger = BasicLogger::getInstance();
  } catch (...) {
  }
  FunctionTrace scope(logger, &printMonitorChannel,
                      "PrintMonitor::Nt9xSilentInstall Portname=" + name + " Address=" + where, 2,
                      isLogEnabled(printMonitorChannel, 2));
  if (name.empty()) return ERROR_INVALID_PARAMETER;
  std::string properties;
  // The address travels under the silent installation key in the property text, and
  // validateAndDiscover gets it together with the port name.
  setStringProperty(properties, kSilentInstallKey, where);
  DWORD code = pm().validateAndDiscover(properties, name);
  if (code != ERROR_SUCCESS) return code;
  // Null before Initialize and after Uninitialize. The selected device is read only after
  // validateAndDiscover succeeded.
  QmxClient* client = monitorState().client.get();
  if (!client) return ERROR_MOD_NOT_FOUND;
  // The length includes the terminator: the name "NET1" is sent as 5 bytes.
  code = client->setStringPrinter(monitorState().selectedDeviceHandle, kPortnameKey, name.c_str(),
                                  static_cast<DWORD>(name.size() + 1));
  QmxSettings settings;
  // Must be stored before AddPortA, so that addPortFor answers at once without a window, and
  // deleted right after it. If the value stayed, later requests to add a port would also succeed
  // without doing anything.
  settings.setLong("Settings\\", "SilentInstall", 1, 0);
  // A copy of its own, because AddPortA takes a pointer to writable text.
  std::string monitor = monitorState().monitorName;
  AddPortA(nullptr, nullptr, monitor.data());
  settings.deleteValue("Settings\\", "SilentInstall", 0);
  scope.setResult(code);
  return code;
}

}  // extern "C"
