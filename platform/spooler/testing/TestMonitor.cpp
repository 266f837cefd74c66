// A small port monitor for the spooler's tests, loaded by the spooler
// process by name (PNQTtmon.dll). Its ports and misbehaviour come from the
// registry key HKLM "Software\PNQTtmon" that a test writes: "Ports" (names
// joined by ","), "TakeAtMost" (bytes a WritePort takes, 0 all),
// "FailWriteAfter" (bytes taken before every WritePort fails with
// ERROR_DEVICE_NOT_CONNECTED, 0 never), "FailWriteWith" (a Win32 number
// every WritePort fails with at once, as for a device that never answers;
// 0 none), "HoldWriteAt" (bytes taken after
// which the next WritePort sets the event "PNQTtmonHeld" and waits, at most
// 30 s, for the event "PNQTtmonRelease" before it takes its data; 0 never),
// "StallAfter" (bytes taken after which every WritePort takes nothing and
// succeeds, as a monitor holding a job for an absent device; 0 never),
// "HoldLastPage" (1: EndDocPort does not report LAST_PAGE_EJECTED, the
// test does) and "FailEndDoc" (a Win32 number EndDocPort fails with, after
// it reported the last page; 0 none). It appends each port's
// data to "tmon/<port>.out" under the root and every routine called to
// "tmon/calls.log". It has the entries of all three spooler lines: the
// transceive table, the NT table and the 9x table (ANSI texts; its
// EndDocPort reports nothing, the 9x spooler ends the job itself).
#include "platform/base/base.h"
#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Port {
  std::string name;
  std::u16string printer;
  DWORD jobId = 0;
  DWORD taken = 0;
};

std::mutex lock;

std::string folder() {
  const std::string path = platform::rootPath() + "/tmon";
  ::mkdir(path.c_str(), 0700);
  return path;
}

void record(const std::string& line) {
  std::lock_guard<std::mutex> guard(lock);
  std::ofstream(folder() + "/calls.log", std::ios::app) << line << "\n";
}

DWORD setting(const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\PNQTtmon", 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS) value = 0;
  RegCloseKey(key);
  return value;
}

std::vector<std::string> portNames() {
  HKEY key = nullptr;
  std::vector<std::string> names;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\PNQTtmon", 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  char text[512] = {};
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  if (RegQueryValueExA(key, "Ports", nullptr, &type, reinterpret_cast<LPBYTE>(text), &size) == ERROR_SUCCESS) {
    std::string list = text;
    std::size_t start = 0;
    while (start <= list.size()) {
      const std::size_t comma = list.find(',', start);
      const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (!name.empty()) names.push_back(name);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  RegCloseKey(key);
  return names;
}

std::string narrow(LPCWSTR text) {
  std::string out;
  for (; text && *text; ++text) out.push_back(static_cast<char>(*text));
  return out;
}

std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

BOOL enumPorts(HANDLE, LPWSTR, DWORD level, LPBYTE ports, DWORD size, LPDWORD needed, LPDWORD returned) {
  record(ports ? "EnumPorts" : "EnumPorts size");
  if (level != 2) return fail(ERROR_INVALID_LEVEL);
  const std::vector<std::string> names = portNames();
  const std::u16string monitor = u"TestMon";
  const std::u16string description = u"Test port";
  std::size_t total = names.size() * sizeof(PORT_INFO_2W);
  for (const std::string& name : names) total += (name.size() + monitor.size() + description.size() + 3) * 2;
  *needed = static_cast<DWORD>(total);
  *returned = 0;
  if (!ports || size < total) return fail(ERROR_INSUFFICIENT_BUFFER);
  auto* records = reinterpret_cast<PORT_INFO_2W*>(ports);
  auto* texts = reinterpret_cast<char16_t*>(ports + names.size() * sizeof(PORT_INFO_2W));
  auto place = [&texts](const std::u16string& text) {
    char16_t* at = texts;
    std::memcpy(at, text.c_str(), (text.size() + 1) * 2);
    texts += text.size() + 1;
    return at;
  };
  for (std::size_t i = 0; i < names.size(); ++i) {
    records[i].pPortName = place(wide(names[i]));
    records[i].pMonitorName = place(monitor);
    records[i].pDescription = place(description);
    records[i].fPortType = PORT_TYPE_WRITE;
    records[i].Reserved = 0;
  }
  *returned = static_cast<DWORD>(names.size());
  return TRUE;
}

BOOL openPort(HANDLE, LPWSTR name, PHANDLE port) {
  record("OpenPort " + narrow(name));
  for (const std::string& known : portNames()) {
    if (known == narrow(name)) {
      auto* opened = new Port;
      opened->name = known;
      *port = opened;
      return TRUE;
    }
  }
  return fail(ERROR_UNKNOWN_PORT);
}

BOOL startDocPort(HANDLE handle, LPWSTR printer, DWORD jobId, DWORD, LPBYTE) {
  auto* port = static_cast<Port*>(handle);
  record("StartDocPort " + std::to_string(jobId));
  port->printer = printer ? printer : u"";
  port->jobId = jobId;
  return TRUE;
}

BOOL writePort(HANDLE handle, LPBYTE buffer, DWORD size, LPDWORD written) {
  auto* port = static_cast<Port*>(handle);
  record("WritePort");
  *written = 0;
  if (const DWORD failure = setting("FailWriteWith"); failure != 0) return fail(failure);
  const DWORD failAfter = setting("FailWriteAfter");
  if (failAfter != 0 && port->taken >= failAfter) return fail(ERROR_DEVICE_NOT_CONNECTED);
  const DWORD holdAt = setting("HoldWriteAt");
  if (holdAt != 0 && port->taken >= holdAt) {
    platform::ScopedHandle held(CreateEventA(nullptr, TRUE, FALSE, "PNQTtmonHeld"));
    platform::ScopedHandle release(CreateEventA(nullptr, TRUE, FALSE, "PNQTtmonRelease"));
    if (held) SetEvent(held.get());
    if (release) WaitForSingleObject(release.get(), 30000);
  }
  const DWORD stallAfter = setting("StallAfter");
  if (stallAfter != 0 && port->taken >= stallAfter) return TRUE;
  DWORD take = size;
  const DWORD atMost = setting("TakeAtMost");
  if (atMost != 0 && take > atMost) take = atMost;
  if (failAfter != 0 && take > failAfter - port->taken) take = failAfter - port->taken;
  if (stallAfter != 0 && take > stallAfter - port->taken) take = stallAfter - port->taken;
  {
    std::lock_guard<std::mutex> guard(lock);
    std::ofstream(folder() + "/" + port->name + ".out", std::ios::app | std::ios::binary)
        .write(reinterpret_cast<const char*>(buffer), take);
  }
  port->taken += take;
  *written = take;
  return TRUE;
}

BOOL endDocPort(HANDLE handle) {
  auto* port = static_cast<Port*>(handle);
  record("EndDocPort");
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  std::u16string name = port->printer;
  if (OpenPrinterW(name.data(), &printer, &defaults)) {
    SetJobA(printer, port->jobId, 0, nullptr, JOB_CONTROL_SENT_TO_PRINTER);
    if (setting("HoldLastPage") == 0) SetJobA(printer, port->jobId, 0, nullptr, JOB_CONTROL_LAST_PAGE_EJECTED);
    ClosePrinter(printer);
  }
  port->taken = 0;
  const DWORD failure = setting("FailEndDoc");
  return failure != 0 ? fail(failure) : TRUE;
}

BOOL closePort(HANDLE handle) {
  record("ClosePort");
  delete static_cast<Port*>(handle);
  return TRUE;
}

BOOL xcvOpenPort(HANDLE, LPCWSTR object, DWORD access, PHANDLE xcv) {
  record("XcvOpenPort " + narrow(object) + " " + std::to_string(access));
  *xcv = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(access) + 1);
  return TRUE;
}

DWORD xcvDataPort(HANDLE xcv, LPCWSTR name, PBYTE input, DWORD inputSize, PBYTE output, DWORD outputSize,
                  PDWORD needed) {
  const std::string command = narrow(name);
  record("XcvDataPort " + command);
  if (command == "Echo") {
    *needed = inputSize;
    if (outputSize < inputSize) return ERROR_INSUFFICIENT_BUFFER;
    if (inputSize > 0) std::memcpy(output, input, inputSize);
    return ERROR_SUCCESS;
  }
  if (command == "Access") {
    *needed = sizeof(DWORD);
    if (outputSize < sizeof(DWORD)) return ERROR_INSUFFICIENT_BUFFER;
    const DWORD access = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(xcv) - 1);
    std::memcpy(output, &access, sizeof access);
    return ERROR_SUCCESS;
  }
  return ERROR_INVALID_PARAMETER;
}

BOOL xcvClosePort(HANDLE) {
  record("XcvClosePort");
  return TRUE;
}

void shutdown(HANDLE) { record("Shutdown"); }

MONITOR2 table = [] {
  MONITOR2 routines{};
  routines.cbSize = sizeof routines;
  routines.pfnEnumPorts = enumPorts;
  routines.pfnOpenPort = openPort;
  routines.pfnStartDocPort = startDocPort;
  routines.pfnWritePort = writePort;
  routines.pfnEndDocPort = endDocPort;
  routines.pfnClosePort = closePort;
  routines.pfnXcvOpenPort = xcvOpenPort;
  routines.pfnXcvDataPort = xcvDataPort;
  routines.pfnXcvClosePort = xcvClosePort;
  routines.pfnShutdown = shutdown;
  return routines;
}();

// The NT table: the same routines without the monitor handle.
BOOL ntEnumPorts(LPWSTR name, DWORD level, LPBYTE ports, DWORD size, LPDWORD needed, LPDWORD returned) {
  return enumPorts(nullptr, name, level, ports, size, needed, returned);
}
BOOL ntOpenPort(LPWSTR name, PHANDLE port) { return openPort(nullptr, name, port); }

MONITOREX ntTable = [] {
  MONITOREX routines{};
  routines.dwMonitorSize = sizeof(MONITOR);
  routines.Monitor.pfnEnumPorts = ntEnumPorts;
  routines.Monitor.pfnOpenPort = ntOpenPort;
  routines.Monitor.pfnStartDocPort = startDocPort;
  routines.Monitor.pfnWritePort = writePort;
  routines.Monitor.pfnEndDocPort = endDocPort;
  routines.Monitor.pfnClosePort = closePort;
  return routines;
}();

// The 9x table: ANSI texts and records.
BOOL win9xEnumPorts(LPSTR, DWORD level, LPBYTE ports, DWORD size, LPDWORD needed, LPDWORD returned) {
  record(ports ? "EnumPorts" : "EnumPorts size");
  if (level != 2) return fail(ERROR_INVALID_LEVEL);
  const std::vector<std::string> names = portNames();
  const std::string monitor = "TestMon";
  const std::string description = "Test port";
  std::size_t total = names.size() * sizeof(PORT_INFO_2A);
  for (const std::string& name : names) total += name.size() + monitor.size() + description.size() + 3;
  *needed = static_cast<DWORD>(total);
  *returned = 0;
  if (!ports || size < total) return fail(ERROR_INSUFFICIENT_BUFFER);
  auto* records = reinterpret_cast<PORT_INFO_2A*>(ports);
  char* texts = reinterpret_cast<char*>(ports + names.size() * sizeof(PORT_INFO_2A));
  auto place = [&texts](const std::string& text) {
    char* at = texts;
    std::memcpy(at, text.c_str(), text.size() + 1);
    texts += text.size() + 1;
    return at;
  };
  for (std::size_t i = 0; i < names.size(); ++i) {
    records[i].pPortName = place(names[i]);
    records[i].pMonitorName = place(monitor);
    records[i].pDescription = place(description);
    records[i].fPortType = PORT_TYPE_WRITE;
    records[i].Reserved = 0;
  }
  *returned = static_cast<DWORD>(names.size());
  return TRUE;
}
BOOL win9xOpenPort(LPSTR name, PHANDLE port) {
  std::u16string text = wide(name ? name : "");
  return openPort(nullptr, text.data(), port);
}
BOOL win9xStartDocPort(HANDLE handle, LPSTR printer, DWORD jobId, DWORD, LPBYTE) {
  auto* port = static_cast<Port*>(handle);
  record("StartDocPort " + std::to_string(jobId) + " " + (printer ? printer : ""));
  port->jobId = jobId;
  return TRUE;
}
BOOL win9xEndDocPort(HANDLE handle) {
  record("EndDocPort");
  static_cast<Port*>(handle)->taken = 0;
  return TRUE;
}

}  // namespace

extern "C" MONITOREX* InitializePrintMonitor(LPWSTR) {
  record("InitializePrintMonitor");
  return &ntTable;
}

extern "C" BOOL InitializeMonitorEx(LPSTR, MONITOR9X* table) {
  record("InitializeMonitorEx");
  if (!table) return FALSE;
  *table = MONITOR9X{};
  table->pfnEnumPorts = win9xEnumPorts;
  table->pfnOpenPort = win9xOpenPort;
  table->pfnStartDocPort = win9xStartDocPort;
  table->pfnWritePort = writePort;
  table->pfnEndDocPort = win9xEndDocPort;
  table->pfnClosePort = closePort;
  return TRUE;
}

extern "C" LPMONITOR2 InitializePrintMonitor2(MONITORINIT*, PHANDLE monitor) {
  record("InitializePrintMonitor2");
  *monitor = &table;
  return &table;
}
