// The spooler's state in the registry of the root: the records of printers,
// monitors, ports and jobs that every process reads and writes, and the
// named lock that orders the read-modify-write changes of jobs between
// processes. Private to the spooler module and its process.
#pragma once

#include "platform/base/base.h"
#include "platform/registry/registry.h"

struct DRIVER_INFO_3A;

#include <functional>
#include <string>
#include <vector>

namespace platform::spooler {

inline constexpr const char* kPrintKey = "SYSTEM\\CurrentControlSet\\Control\\Print";
inline constexpr const char* kPrintersKey = "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";
inline constexpr const char* kMonitorsKey = "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors";
inline constexpr const char* kJobsKey = "SYSTEM\\CurrentControlSet\\Control\\Print\\Jobs";
// The ports of the standard local port monitor: one value each, named after
// the port, where the system keeps them.
inline constexpr const char* kLocalPortsKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Ports";

struct PortRecord {
  std::string name;
  std::string monitor;
  std::string description;
  DWORD type = 0;
};

struct MonitorRecord {
  std::string name;
  std::string library;
  std::string environment;
};

// How far the spooler process took a job's document at its port: set
// when the job is taken, Ending once every byte went to the monitor,
// None again once EndDocPort returned. A spooler process that starts finds
// a stage only on a job whose despooler died with its process.
enum class DespoolStage : DWORD { None = 0, Writing = 1, Ending = 2 };

struct JobRecord {
  DWORD id = 0;
  std::string printer;
  std::string document;
  std::string machine;
  std::string user;
  std::string datatype;
  std::string spoolFile;
  DWORD status = 0;
  DWORD size = 0;
  DWORD controls = 0;  // bit n: SetJob command n arrived
  DWORD error = 0;     // the Win32 number that failed the job
  // The job failed at its port before the port took any of its data: the
  // device did not answer.
  DWORD unanswered = 0;
  DespoolStage stage = DespoolStage::None;
  // Where each page spooled so far ends in the spool file (their count is
  // the job's total), and the pages printed: counted by the spooler process
  // as the port takes them, or reported by a monitor or print processor.
  std::vector<DWORD> pageEnds;
  DWORD pagesPrinted = 0;
};

// A job that became printed has printed every page it spooled.
inline void countAllPagesPrinted(JobRecord& job) {
  if (job.pagesPrinted < job.pageEnds.size()) job.pagesPrinted = static_cast<DWORD>(job.pageEnds.size());
}

// Closes a registry key once; the last error stays as the caller set it.
class RegistryKeyHandle {
 public:
  RegistryKeyHandle() = default;
  ~RegistryKeyHandle();
  RegistryKeyHandle(const RegistryKeyHandle&) = delete;
  RegistryKeyHandle& operator=(const RegistryKeyHandle&) = delete;
  HKEY* out() { return &key; }
  HKEY get() const { return key; }

 private:
  HKEY key = nullptr;
};

std::string readString(HKEY key, const char* name);
DWORD readDword(HKEY key, const char* name, DWORD fallback = 0);
LONG writeString(HKEY key, const char* name, const std::string& text);
LONG writeDword(HKEY key, const char* name, DWORD value);
// A printer's own settings, its default devmode as its driver's record,
// and the size of such a record as it states it (the wide public part and
// the driver's private part).
inline constexpr const char* kPrinterDevmodeValue = "Default DevMode";
std::size_t devmodeBytes(const void* devmode);
// A binary value; empty when missing or of another type.
std::vector<BYTE> readBinary(HKEY key, const char* name);
bool equalsIgnoringCase(const std::string& a, const std::string& b);

// Sets the thread's last error and answers FALSE, as a failing spooler call.
BOOL fail(DWORD error);
// The one environment this spooler keeps drivers and print processors for;
// no name, or an empty one, means it too.
inline constexpr const char* kEnvironment = "Windows NT x86";
bool knownEnvironment(LPCSTR environment);

// Printers: the "Port" of a printer; false when the printer does not exist
// (its name as stored goes to *storedName, its "Attributes" to *attributes,
// when given).
bool printerPort(const std::string& printer, std::string& port, std::string* storedName = nullptr,
                 DWORD* attributes = nullptr);
std::vector<std::string> printerNames();
// Deletes the printer's record, or, while jobs of it have not ended, marks
// it PRINTER_STATUS_PENDING_DELETION for the end of its last job (under the
// job lock, so that no job is made for it meanwhile). 0, or
// ERROR_INVALID_PRINTER_NAME when it does not exist.
DWORD deletePrinterRecord(const std::string& printer);

// The events of a printer's driver, in the calling process as the system's
// spooler calls them in its own: DrvPrinterEvent of the driver's interface
// library ("Config File") with the printer's name (TRUE when the driver has
// none), and DrvDriverEvent(DRIVER_EVENT_INITIALIZE, level 2) when the driver
// is added.
BOOL printerEvent(const std::string& printer, const std::string& driver, int event);
void driverEvent(const std::string& driver, const DRIVER_INFO_3A& info);

std::vector<MonitorRecord> readMonitors();
bool findMonitor(const std::string& name, MonitorRecord& monitor);
// Replaces the ports recorded for a monitor.
DWORD writePorts(const std::string& monitor, const std::vector<PortRecord>& ports);
// Every monitor's ports, those of the local port monitor last.
std::vector<PortRecord> readPorts();
// The local port monitor's ports: a name taken already (any case) gives
// ERROR_ALREADY_EXISTS, an unknown one ERROR_UNKNOWN_PORT.
DWORD addLocalPort(const std::string& name);
DWORD deleteLocalPort(const std::string& name);
// The port of that name (any case), with its owning monitor.
bool findPort(const std::string& name, PortRecord& port);

// Jobs. Each change runs under the named job lock, so that a cancel from
// one process and a state change of the spooler process never undo each
// other. A job for a printer marked for deletion (or gone) is not made:
// ERROR_PRINTER_DELETED. With `takeSpoolFile`, the record names its spool
// file from its first write: it runs with the chosen id under the job lock,
// before anything is written, makes the file and takes its writer's lock
// (holdSpoolFile), and answers the file's path, or empty when it could not
// (nothing is made: ERROR_ACCESS_DENIED). On any other failure the caller
// removes the file it made.
DWORD createJob(JobRecord& job, const std::function<std::string(DWORD id)>& takeSpoolFile = nullptr);
bool readJob(DWORD id, JobRecord& job);
// In id order; with `wanted`, only the jobs whose status it accepts (the
// rest of a record is read only for those).
std::vector<JobRecord> readJobs(const std::function<bool(DWORD status)>& wanted = nullptr);
// Applies a change to the stored record under the job lock and writes it
// back; the change answers false to leave the record as it was. Signals the
// job's end event when the change makes the job end, and then deletes its
// printer when that was its last job and the printer is marked for
// deletion.
DWORD updateJob(DWORD id, const std::function<bool(JobRecord& job)>& change);
DWORD updateJob(DWORD id, bool (*change)(JobRecord& job, DWORD argument), DWORD argument);
// A job ends printed, failed or deleted.
bool jobHasEnded(DWORD status);
std::string jobEndEventName(DWORD id);
// Set at every change of the job's record.
std::string jobChangedEventName(DWORD id);
// Also set at every change of the job's record, but auto-reset and waited
// on by the job's despooler alone: it reads the record again (for a cancel)
// only after a change, not before every write.
std::string jobDespoolEventName(DWORD id);
// Set by a job's writer after each WritePrinter; auto-reset, waited on by a
// despooler that has sent all the bytes written so far.
std::string jobDataEventName(DWORD id);
// Datatypes the port takes as they are; any other goes to a print processor.
bool isRawDatatype(const std::string& datatype);
// A spool file's writer holds an exclusive lock on it from before its
// record names the file until after its record says spooled (or deleted):
// the lock coming free while the record still says spooling tells that the
// writing process died. holdSpoolFile takes it on the writer's descriptor;
// spoolFileWriterPresent tries it from another descriptor of the file.
bool holdSpoolFile(int fd);
bool spoolFileWriterPresent(int fd);
// The printer that a printer handle names (spooler.cpp).
bool printerOfHandle(HANDLE printer, std::string& name);
// The folder of the spool files (made when missing).
std::string spoolFolder();
// The folder of the spooler process's socket and lock.
std::string processFolder();

}  // namespace platform::spooler
