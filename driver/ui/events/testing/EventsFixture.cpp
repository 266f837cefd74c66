/*
 * Builds the surroundings for the event tests and reads back what an installation left behind.
 * SetUpEvents hands the events a set of services: a prefix, a string library, a lock and a devmode
 * reader that is steered by Knobs instead of a real printer; it then registers the test driver.
 * Programs are replaced by one double, which a named semaphore and a log in the root make
 * observable. The handles live in file-level variables, so one set-up can be active at a time, and
 * TearDownEvents must follow it. The remaining helpers report failures as false or as a marker
 * text.
 */
#include "driver/ui/events/testing/EventsFixture.h"

#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/TempRoot.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace driver::ui::testing {
namespace {

// Kept apart from the services, so that tear-down can free the library even after a test has put
// null in its place there.
HMODULE strings = nullptr;
// Non-null only while the section is initialised, which tells tear-down whether there is one to
// delete.
CRITICAL_SECTION* servicesLock = nullptr;
// Held open from set-up on, so that no release of a double that runs before
// the test waits is lost with the last handle.
HANDLE programsRan = nullptr;
constexpr const char* kProgramsRanName = "EventsProgramDouble";

// Takes the place of reading a printer's devmode: it starts from the default record on every call,
// so nothing carries over from an earlier read except the knobs.
bool readTestDevmode(HANDLE, DriverDevmode& record, const char16_t*, const DEVMODEW* input, DWORD flags) {
  const DevmodeKnobs& knobs = Knobs();
  if (knobs.fail) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  record = driver::testing::DefaultDevmode(kModelTitle);
  // Input counts only when the caller also asks for merging, and then only these four fields are
  // taken. The knobs are applied afterwards.
  if (input && (flags & DEVMODE_MERGE_INPUT)) {
    record.pub.dmOrientation = input->dmOrientation;
    record.pub.dmDuplex = input->dmDuplex;
    record.pub.dmPaperSize = input->dmPaperSize;
    record.pub.dmDefaultSource = input->dmDefaultSource;
  }
  record.dmPageCountEscapes = knobs.pageCountEscapes;
  record.dmLifePagesLimit = knobs.lifePagesLimit;
  record.dmUsageLog = knobs.usageLog;
  std::strcpy(record.dmUsageLogFile, "dvstat.ini");
  record.dmTrayList.present = knobs.trayList ? 1 : 0;
  record.dmAutoMediaList.present = knobs.autoMediaList ? 1 : 0;
  record.dmEdgeDetectCap = knobs.edgeDetectCap;
  // An id of 0 keeps the default quality, and then the resolution knob has no effect either.
  if (knobs.qualityId) {
    record.dmQualityId = knobs.qualityId;
    record.dmResolution = knobs.resolution;
  }
  return true;
}

}  // namespace

// One object for the whole process. The reader looks at it on every call, so a change takes effect
// at the next devmode read.
DevmodeKnobs& Knobs() {
  static DevmodeKnobs knobs;
  return knobs;
}

bool SetUpEvents(CRITICAL_SECTION& lock) {
  // The knobs outlive a test, so the settings of the previous one are cleared here.
  Knobs() = DevmodeKnobs{};
  InitializeCriticalSection(&lock);
  servicesLock = &lock;
  strings = LoadLibraryA("driver_events_strings.dll");
  // Starts at zero, so each wait needs a release by a program. The name lets the double, running
  // as its own process, open the same semaphore.
  programsRan = CreateSemaphoreA(nullptr, 0, 1000, kProgramsRanName);
  EventsServices services;
  services.prefix = kPrefix;
  services.stringLibrary = strings;
  services.lock = &lock;
  services.readPrinterDevmode = readTestDevmode;
  SetEventsServices(services);
  const std::string program = driver::testing::ProgramFolder();
  const std::string folder = driver::testing::DriverFolder3();
  if (!CopyFileA((program + "wxhdcfg.so").c_str(), (folder + kPrefix + "cfg.so").c_str(), FALSE)) return false;
  if (!CopyFileA((program + "PNQTPCFG.so").c_str(), (folder + kPrefix + "PCFG.so").c_str(), FALSE)) return false;
  // pConfigFile stays null, so this driver has no interface library for the spooler to call; the
  // tests raise the events themselves.
  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = const_cast<LPSTR>(kModelTitle);
  const std::string renderer = program + "PNQTDR5C.dll";
  driver.pDriverPath = const_cast<LPSTR>(renderer.c_str());
  // A failed library load or semaphore shows only here, after the services were set. The caller
  // must run TearDownEvents after a false result too.
  return strings && programsRan && AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver));
}

void TearDownEvents() {
  // The services go first because they point to the lock and the library released below. Each
  // handle is checked and then cleared, so a partial set-up or a second call does no harm.
  ResetEventsServices();
  if (servicesLock) DeleteCriticalSection(servicesLock);
  servicesLock = nullptr;
  if (strings) FreeLibrary(strings);
  strings = nullptr;
  if (programsRan) CloseHandle(programsRan);
  programsRan = nullptr;
}

bool AddTestPrinter(const std::string& name, const std::string& port, DWORD attributes, const char* processor,
                    const char* datatype, const std::string& driver) {
  PRINTER_INFO_2A info{};
  info.pPrinterName = const_cast<LPSTR>(name.c_str());
  info.pPortName = const_cast<LPSTR>(port.c_str());
  info.pDriverName = const_cast<LPSTR>(driver.c_str());
  info.pPrintProcessor = const_cast<LPSTR>(processor);
  info.pDatatype = const_cast<LPSTR>(datatype);
  info.Attributes = attributes;
  // The printer stays installed after its handle is closed. On failure the spooler's last error is
  // left for the caller.
  HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!printer) return false;
  ClosePrinter(printer);
  return true;
}

bool PrinterExists(const std::string& name) {
  HANDLE printer = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(name.c_str()), &printer, nullptr)) return false;
  ClosePrinter(printer);
  return true;
}

// One executable stands in under every name, and the first name that cannot be registered ends the
// loop.
bool RegisterProgramDoubles(const std::vector<std::string>& names) {
  const std::string path = platform::testing::programFolder() + "/driver_events_programdouble";
  for (const std::string& name : names)
    if (!platform::registerProgram(name, path)) return false;
  return true;
}

// The count is the number of programs started since the last call, but the result is the whole
// log: waiting for 4 and later for 1 returns five lines. A wait that times out ends the waiting,
// and the caller then sees too few lines.
std::vector<std::string> ProgramsRan(int count) {
  for (int i = 0; programsRan && i < count; ++i)
    if (WaitForSingleObject(programsRan, 30000) != WAIT_OBJECT_0) break;
  std::ifstream in(platform::rootPath() + "/programs.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Without a log file the text is empty, which is what a test without any message box expects.
std::string MessageBoxLog() {
  std::ifstream in(platform::rootPath() + "/user/messageboxes.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool KeyExists(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// True only for a REG_DWORD. A value of another type that fits can still overwrite the output, so
// callers should use it only after a true result.
bool ReadMachineDword(const std::string& path, const char* name, DWORD& value) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  DWORD size = sizeof value;
  const LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && type == REG_DWORD;
}

std::string ReadMachineText(const std::string& path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  char text[1024] = {};
  DWORD size = sizeof text - 1;
  const LONG result = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(text), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(text) : "<no value>";
}

// Creates the key and any parents that are absent, so tests also use it just to make a key exist.
void WriteMachineDword(const std::string& path, const char* name, DWORD value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// The stored type is not checked, so this suits only data known to be text. The zeroed last byte
// keeps the result terminated.
std::string PrinterText(const std::string& printer, const char* name) {
  HANDLE handle = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(printer.c_str()), &handle, nullptr)) return "<no printer>";
  char text[1024] = {};
  DWORD type = 0;
  DWORD needed = 0;
  const DWORD result =
      GetPrinterDataA(handle, const_cast<LPSTR>(name), &type, reinterpret_cast<LPBYTE>(text), sizeof text - 1, &needed);
  ClosePrinter(handle);
  return result == ERROR_SUCCESS ? std::string(text) : "<no value>";
}

}  // namespace driver::ui::testing
