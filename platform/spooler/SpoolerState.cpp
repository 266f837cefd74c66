/*
 * Keeps the spooler's printers, monitors, ports and jobs in the machine's registry, where several
 * processes read and change them. A job enters through createJob, which picks its number and
 * stores its record, and then moves on through updateJob, which reads, changes and rewrites the
 * record under one named lock. Once that lock is released, updateJob removes a printer that was
 * waiting for its last job, wakes waiters through events named by job id, and trims the oldest
 * ended jobs. Readers take no lock and group their registry calls in read batches. The last
 * functions tell whether a spool file still has a writer, by file locks, and create the spool
 * folders.
 */
#include "platform/spooler/SpoolerState.h"

#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/RegistryReadBatch.h"
#include "platform/registry/RegistryWriteBatch.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::spooler {

namespace {

// Longest name the registry takes for a key; the name buffers add one byte for the terminating
// null, and writePorts leaves out longer port names.
constexpr std::size_t kMaxKeyName = 255;
// Orders the read-modify-write changes of job records and the numbering of
// new jobs between the processes of the root.
constexpr const char* kJobLockName = "PNQTSpoolerJobs";
// In milliseconds, so half a minute. After that createJob, updateJob and deletePrinterRecord
// return ERROR_TIMEOUT, while the clean-up steps are simply skipped.
constexpr DWORD kJobLockWait = 30000;

// Counts the index up until the first call that fails, which is normally the end of the keys. The
// names are copied out first because deleting a subkey during the enumeration would shift the
// indexes of those after it; callers delete from this finished list.
std::vector<std::string> subkeys(HKEY key) {
  std::vector<std::string> names;
  for (DWORD index = 0;; ++index) {
    char name[kMaxKeyName + 1] = {};
    // Goes in as the buffer size and comes back as the name's length, so it has to be set anew on
    // each round.
    DWORD length = sizeof name;
    if (RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name);
  }
  return names;
}

// Local ports are the value names of a single key, not subkeys of their own. A missing key means
// no local ports and is no error.
std::vector<std::string> localPortNames() {
  std::vector<std::string> names;
  RegistryKeyHandle key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kLocalPortsKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS) return names;
  for (DWORD index = 0;; ++index) {
    char name[kMaxKeyName + 1] = {};
    DWORD length = sizeof name;
    if (RegEnumValueA(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name);
  }
  return names;
}

// Pads to eight digits, so job 42 is stored under "00000042". Every access to a record must build
// the name here, as the unpadded "42" would be another key.
std::string jobKeyName(DWORD id) {
  char name[16];
  std::snprintf(name, sizeof name, "%08u", id);
  return name;
}

// The base is given as 10 because automatic detection would read the leading zeros of "00000042"
// as an octal prefix. A name without leading digits gives 0, which createJob never hands out.
DWORD jobIdOf(const std::string& keyName) { return static_cast<DWORD>(std::strtoul(keyName.c_str(), nullptr, 10)); }

// Holds the named job lock for its life; an abandoned lock (its holder
// died) is taken over, since every change it guards is one registry write.
class JobLock {
 public:
  // The mutex is created unowned, so ownership comes only from the wait. Construction reports no
  // error: callers must ask held() before they touch anything the lock guards.
  JobLock() : mutex_(CreateMutexA(nullptr, FALSE, kJobLockName)) {
    if (!mutex_) return;
    const DWORD result = WaitForSingleObject(mutex_.get(), kJobLockWait);
    // Both results make this thread the owner and oblige it to release; a timeout does not.
    held_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
  }
  // Runs before the member handle is closed, and must run on the thread that waited, since a mutex
  // belongs to a thread.
  ~JobLock() {
    if (held_) ReleaseMutex(mutex_.get());
  }
  JobLock(const JobLock&) = delete;
  JobLock& operator=(const JobLock&) = delete;
  bool held() const { return held_; }

 private:
  ScopedHandle mutex_;
  bool held_ = false;
};

// Ended jobs stay listed for a while, so that whoever waited for one can
// read how it ended; the oldest go beyond this many, or each look at the
// queue (the despooler's, before every job) would read the whole history.
// A failed job stays: it keeps its data and can be restarted; so does one
// a writer or a despooler still holds.
constexpr std::size_t kKeptEndedJobs = 32;

// A record may go when the job was printed or deleted, no holder's bit is set and no despool stage
// is open. PRINTED alone qualifies, PRINTED with PRINTING does not, and neither does ERROR alone.
bool forgettable(HKEY job) {
  constexpr DWORD kHeld = JOB_STATUS_SPOOLING | JOB_STATUS_PRINTING | JOB_STATUS_DELETING;
  const DWORD status = readDword(job, "Status");
  return (status & (JOB_STATUS_PRINTED | JOB_STATUS_DELETED)) != 0 && (status & kHeld) == 0 &&
         static_cast<DespoolStage>(readDword(job, "Despool Stage")) == DespoolStage::None;
}

void forgetOldEndedJobs() {
  JobLock lock;
  // Nothing is lost by giving up here: the surplus records stay and the next job that ends tries
  // again.
  if (!lock.held()) return;
  RegistryKeyHandle jobs;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kJobsKey, 0, KEY_ALL_ACCESS, jobs.out()) != ERROR_SUCCESS) return;
  RegistryKeyHandle print;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrintKey, 0, KEY_READ, print.out()) != ERROR_SUCCESS) return;
  // This can be 65536, since createJob stores the last id plus one and wraps only when it next
  // picks a number.
  const DWORD next = readDword(print.get(), "NextJobId", 1);
  // Newest first: ids count up to 65535 and start again at 1, so a job's
  // age is how far its id lies behind the next one.
  std::vector<std::pair<DWORD, std::string>> ended;
  {
    // The inner block closes the read batch before the deletes open a write batch.
    RegistryReadBatch batch;
    for (const std::string& name : subkeys(jobs.get())) {
      RegistryKeyHandle key;
      if (RegOpenKeyExA(jobs.get(), name.c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS ||
          !forgettable(key.get()))
        continue;
      const DWORD id = jobIdOf(name);
      // With next at 5, job 3 has age 2. Job 65534 lies before the turn and gets 5 + 65535 - 65534
      // = 6, one more than job 65535 and older than jobs 1 to 4.
      ended.emplace_back(id < next ? next - id : next + 0xFFFF - id, name);
    }
  }
  if (ended.size() <= kKeptEndedJobs) return;
  // Pairs sort by age first, so the newest 32 come to the front. With 35 ended jobs, indexes 32 to
  // 34 are the three oldest and are deleted.
  std::sort(ended.begin(), ended.end());
  RegistryWriteBatch batch;
  for (std::size_t i = kKeptEndedJobs; i < ended.size(); ++i) RegDeleteKeyA(jobs.get(), ended[i].second.c_str());
  batch.commit();
}

// Fails only when the key cannot be opened. A value that is missing or of the wrong type reads as
// its default, which createJob relies on when it leaves such values out. The id comes from the
// key's name, not from a stored value.
bool readJobFrom(HKEY jobs, const std::string& keyName, JobRecord& job) {
  RegistryKeyHandle key;
  if (RegOpenKeyExA(jobs, keyName.c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS) return false;
  job.id = jobIdOf(keyName);
  job.printer = readString(key.get(), "Printer");
  job.document = readString(key.get(), "Document");
  job.machine = readString(key.get(), "Machine");
  job.user = readString(key.get(), "User");
  job.datatype = readString(key.get(), "Datatype");
  job.spoolFile = readString(key.get(), "Spool File");
  job.status = readDword(key.get(), "Status");
  job.size = readDword(key.get(), "Size");
  job.controls = readDword(key.get(), "Controls");
  job.error = readDword(key.get(), "Error");
  job.unanswered = readDword(key.get(), "Unanswered");
  job.stage = static_cast<DespoolStage>(readDword(key.get(), "Despool Stage"));
  const std::vector<BYTE> ends = readBinary(key.get(), "Page Ends");
  // The division drops an incomplete last entry: 10 stored bytes give two page ends.
  job.pageEnds.resize(ends.size() / sizeof(DWORD));
  // An empty vector may hand out a null pointer, which memcpy must not get even for zero bytes.
  if (!job.pageEnds.empty()) std::memcpy(job.pageEnds.data(), ends.data(), job.pageEnds.size() * sizeof(DWORD));
  job.pagesPrinted = readDword(key.get(), "Pages Printed");
  return true;
}

// The values of a job's record; with `stored`, only those that differ.
LONG writeJobValues(const JobRecord& job, const JobRecord* stored) {
  // Creates the jobs key and the job's own key when they are missing. The first failure is
  // returned at once, and writeJob then does not commit its batch.
  RegistryKeyHandle jobs;
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, kJobsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, jobs.out(), nullptr);
  if (result != ERROR_SUCCESS) return result;
  RegistryKeyHandle key;
  result = RegCreateKeyExA(jobs.get(), jobKeyName(job.id).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, key.out(), nullptr);
  if (result != ERROR_SUCCESS) return result;
  // Pairs each value name with its field. These names must match the ones readJobFrom uses, or a
  // field would be written and never read back.
  const std::pair<const char*, std::string JobRecord::*> texts[] = {
      {"Printer", &JobRecord::printer}, {"Document", &JobRecord::document}, {"Machine", &JobRecord::machine},
      {"User", &JobRecord::user},       {"Datatype", &JobRecord::datatype}, {"Spool File", &JobRecord::spoolFile}};
  for (const auto& [name, text] : texts) {
    if (stored && (*stored).*text == job.*text) continue;
    result = writeString(key.get(), name, job.*text);
    if (result != ERROR_SUCCESS) return result;
  }
  const std::pair<const char*, DWORD JobRecord::*> numbers[] = {{"Status", &JobRecord::status},
                                                                 {"Size", &JobRecord::size},
                                                                 {"Controls", &JobRecord::controls},
                                                                 {"Error", &JobRecord::error},
                                                                 {"Unanswered", &JobRecord::unanswered},
                                                                 {"Pages Printed", &JobRecord::pagesPrinted}};
  for (const auto& [name, number] : numbers) {
    if (stored && (*stored).*number == job.*number) continue;
    result = writeDword(key.get(), name, job.*number);
    if (result != ERROR_SUCCESS) return result;
  }
  // Handled apart from the table because the stage is an enum and needs the cast to a DWORD.
  if (!stored || stored->stage != job.stage) {
    result = writeDword(key.get(), "Despool Stage", static_cast<DWORD>(job.stage));
    if (result != ERROR_SUCCESS) return result;
  }
  // The page ends are compared and written as one block, so a single added page rewrites the whole
  // list.
  if (stored && stored->pageEnds == job.pageEnds) return ERROR_SUCCESS;
  return RegSetValueExA(key.get(), "Page Ends", 0, REG_BINARY, reinterpret_cast<const BYTE*>(job.pageEnds.data()),
                        static_cast<DWORD>(job.pageEnds.size() * sizeof(DWORD)));
}

// Writes a job's record as one registry write; with `stored` (the record as
// read under the same job lock) only the values that differ from it.
LONG writeJob(const JobRecord& job, const JobRecord* stored = nullptr) {
  RegistryWriteBatch batch;
  const LONG written = writeJobValues(job, stored);
  return written == ERROR_SUCCESS ? static_cast<LONG>(batch.commit()) : written;
}

// The result of mkdir is left aside because the folder usually exists already. Only the last level
// is created, so the parent has to be there first.
std::string ensureFolder(const std::string& path) {
  ::mkdir(path.c_str(), 0700);
  return path;
}

}  // namespace

// Closing the key may change the thread's last error. It is put back so that a function can set
// its error and return while handles are still open.
RegistryKeyHandle::~RegistryKeyHandle() {
  if (key) {
    const DWORD error = GetLastError();
    RegCloseKey(key);
    SetLastError(error);
  }
}

// Asks for the size first, then for the data. A missing value, another type, an empty value or a
// failed second call, for instance because the value grew in between, all give an empty string.
std::string readString(HKEY key, const char* name) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ || size == 0)
    return {};
  // Stored text need not end in a null, so the extra zero byte guarantees an end for the string
  // built from it.
  std::vector<char> text(size + 1, '\0');
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size) != ERROR_SUCCESS)
    return {};
  return std::string(text.data());
}

// The fallback also covers a value of another type and one too large for four bytes, so callers
// cannot tell these from a missing value.
DWORD readDword(HKEY key, const char* name, DWORD fallback) {
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return fallback;
  return value;
}

std::size_t devmodeBytes(const void* devmode) {
  // dmSize and dmDriverExtra follow the 32 wide characters of the device
  // name and the two version words.
  constexpr std::size_t kSizeAt = 68;
  WORD sizes[2] = {};
  // Copied rather than read through a pointer, since the block may be unaligned. The caller must
  // supply at least 72 bytes: the offset of 68 plus these two words.
  std::memcpy(sizes, static_cast<const BYTE*>(devmode) + kSizeAt, sizeof sizes);
  // Widened before the addition, so two 16-bit sizes cannot overflow: 220 and 100 give 320 bytes.
  return static_cast<std::size_t>(sizes[0]) + sizes[1];
}

// An empty result stands for a missing value, another type, a failed read or a value of zero
// length. The final resize follows the size the second call reports, which may be smaller than the
// first.
std::vector<BYTE> readBinary(HKEY key, const char* name) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY) return {};
  std::vector<BYTE> data(size);
  if (size && RegQueryValueExA(key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) return {};
  data.resize(size);
  return data;
}

// The length includes the terminating null, as REG_SZ data should.
LONG writeString(HKEY key, const char* name, const std::string& text) {
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1));
}

LONG writeDword(HKEY key, const char* name, DWORD value) {
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) { return toUpperAscii(a) == toUpperAscii(b); }

// Lets a caller set the last error and return FALSE in one statement.
BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// A null or empty name is accepted as meaning the spooler's own environment.
bool knownEnvironment(LPCSTR environment) {
  return !environment || !*environment || equalsIgnoringCase(environment, kEnvironment);
}

bool printerPort(const std::string& printer, std::string& port, std::string* storedName, DWORD* attributes) {
  // The name is used as a subkey, where a backslash would lead into a nested key and an empty name
  // would open the printers key itself.
  if (printer.empty() || printer.find('\\') != std::string::npos) return false;
  // The printer's values as one read: every job's start and every look at
  // the queue ask for them.
  RegistryReadBatch batch;
  RegistryKeyHandle all;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrintersKey, 0, KEY_READ, all.out()) != ERROR_SUCCESS) return false;
  RegistryKeyHandle key;
  if (RegOpenKeyExA(all.get(), printer.c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS) return false;
  port = readString(key.get(), "Port");
  if (attributes) *attributes = readDword(key.get(), "Attributes");
  // The registry finds keys whatever their case, so the caller's spelling may differ from the
  // stored one. Without a stored name the caller's is returned.
  if (storedName) {
    *storedName = readString(key.get(), "Name");
    if (storedName->empty()) *storedName = printer;
  }
  return true;
}

std::vector<std::string> printerNames() {
  RegistryKeyHandle all;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrintersKey, 0, KEY_READ, all.out()) != ERROR_SUCCESS) return {};
  return subkeys(all.get());
}

std::vector<MonitorRecord> readMonitors() {
  std::vector<MonitorRecord> monitors;
  RegistryReadBatch batch;
  RegistryKeyHandle all;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMonitorsKey, 0, KEY_READ, all.out()) != ERROR_SUCCESS) return monitors;
  for (const std::string& name : subkeys(all.get())) {
    RegistryKeyHandle key;
    if (RegOpenKeyExA(all.get(), name.c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS) continue;
    monitors.push_back({name, readString(key.get(), "Driver"), readString(key.get(), "Environment")});
  }
  return monitors;
}

// The list is a temporary, so the match can be moved out of it. On false the caller's record is
// untouched.
bool findMonitor(const std::string& name, MonitorRecord& monitor) {
  for (MonitorRecord& candidate : readMonitors()) {
    if (equalsIgnoringCase(candidate.name, name)) {
      monitor = std::move(candidate);
      return true;
    }
  }
  return false;
}

// Makes the stored ports match the given list: ports no longer in it are deleted first, then the
// others are created or updated. Missing parent keys are created on the way. The first failed
// write ends the work, and what was done before it stays.
DWORD writePorts(const std::string& monitor, const std::vector<PortRecord>& ports) {
  RegistryKeyHandle key;
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string(kMonitorsKey) + "\\" + monitor + "\\Ports").c_str(), 0,
                                nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.out(), nullptr);
  if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
  for (const std::string& old : subkeys(key.get())) {
    // Key names ignore case, so a port that differs only in case is the same key and must not be
    // deleted.
    const bool kept = std::any_of(ports.begin(), ports.end(),
                                  [&](const PortRecord& port) { return equalsIgnoringCase(port.name, old); });
    if (!kept) RegDeleteKeyA(key.get(), old.c_str());
  }
  for (const PortRecord& port : ports) {
    // Such a port is skipped without an error. An empty name would write its values into the Ports
    // key itself, and a backslash would create nested keys.
    if (port.name.empty() || port.name.size() > kMaxKeyName || port.name.find('\\') != std::string::npos) continue;
    RegistryKeyHandle one;
    result = RegCreateKeyExA(key.get(), port.name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                             one.out(), nullptr);
    if (result == ERROR_SUCCESS) result = writeString(one.get(), "Description", port.description);
    if (result == ERROR_SUCCESS) result = writeDword(one.get(), "Type", port.type);
    if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
  }
  return ERROR_SUCCESS;
}

std::vector<PortRecord> readPorts() {
  std::vector<PortRecord> ports;
  // Every monitor's ports as one read: the despooler looks its port up
  // before every job.
  RegistryReadBatch batch;
  for (const MonitorRecord& monitor : readMonitors()) {
    RegistryKeyHandle key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kMonitorsKey) + "\\" + monitor.name + "\\Ports").c_str(), 0,
                      KEY_READ, key.out()) != ERROR_SUCCESS)
      continue;
    for (const std::string& name : subkeys(key.get())) {
      RegistryKeyHandle one;
      if (RegOpenKeyExA(key.get(), name.c_str(), 0, KEY_READ, one.out()) != ERROR_SUCCESS) continue;
      ports.push_back({name, monitor.name, readString(one.get(), "Description"), readDword(one.get(), "Type")});
    }
  }
  // Only the name of a local port is stored, so its description and type are fixed here. Local
  // ports come last, and findPort returns the first match, so a monitor's port wins over a local
  // one of the same name.
  for (const std::string& name : localPortNames())
    ports.push_back({name, "Local Port", "Local Port", PORT_TYPE_WRITE | PORT_TYPE_READ});
  return ports;
}

DWORD addLocalPort(const std::string& name) {
  PortRecord existing;
  // Looks through every monitor's ports as well as the local ones, so a name taken anywhere is
  // refused.
  if (findPort(name, existing)) return ERROR_ALREADY_EXISTS;
  RegistryKeyHandle key;
  const LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, kLocalPortsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      KEY_ALL_ACCESS, nullptr, key.out(), nullptr);
  if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
  // The value's name is the port; its data stays empty.
  return static_cast<DWORD>(writeString(key.get(), name.c_str(), ""));
}

// Searches local ports only, so a port that belongs to a monitor gives ERROR_UNKNOWN_PORT here.
// The value is deleted under its stored spelling.
DWORD deleteLocalPort(const std::string& name) {
  for (const std::string& stored : localPortNames()) {
    if (!equalsIgnoringCase(stored, name)) continue;
    RegistryKeyHandle key;
    LONG result = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kLocalPortsKey, 0, KEY_ALL_ACCESS, key.out());
    if (result == ERROR_SUCCESS) result = RegDeleteValueA(key.get(), stored.c_str());
    return static_cast<DWORD>(result);
  }
  return ERROR_UNKNOWN_PORT;
}

bool findPort(const std::string& name, PortRecord& port) {
  for (PortRecord& candidate : readPorts()) {
    if (equalsIgnoringCase(candidate.name, name)) {
      port = std::move(candidate);
      return true;
    }
  }
  return false;
}

namespace {

// The printer's "Status"; false when the printer does not exist.
bool printerStatusOf(const std::string& printer, DWORD& status) {
  if (printer.empty() || printer.find('\\') != std::string::npos) return false;
  RegistryKeyHandle all;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrintersKey, 0, KEY_READ, all.out()) != ERROR_SUCCESS) return false;
  RegistryKeyHandle key;
  if (RegOpenKeyExA(all.get(), printer.c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS) return false;
  status = readDword(key.get(), "Status");
  return true;
}

// A job that failed and is no longer printing counts as ended, so it does not hold back the
// removal of its printer.
bool hasOpenJobs(const std::string& printer) {
  for (const JobRecord& job : readJobs())
    if (equalsIgnoringCase(job.printer, printer) && !jobHasEnded(job.status)) return true;
  return false;
}

// Under the job lock: the record goes, or is marked while jobs remain.
DWORD deleteOrMarkPrinterLocked(const std::string& printer, bool onlyWhenMarked) {
  DWORD status = 0;
  if (!printerStatusOf(printer, status)) return ERROR_INVALID_PRINTER_NAME;
  // After a job's end most printers are not marked; they are left alone and this counts as
  // success.
  if (onlyWhenMarked && (status & PRINTER_STATUS_PENDING_DELETION) == 0) return ERROR_SUCCESS;
  RegistryKeyHandle all;
  LONG result = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrintersKey, 0, KEY_ALL_ACCESS, all.out());
  if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
  if (hasOpenJobs(printer)) {
    if ((status & PRINTER_STATUS_PENDING_DELETION) != 0) return ERROR_SUCCESS;
    RegistryKeyHandle key;
    result = RegOpenKeyExA(all.get(), printer.c_str(), 0, KEY_ALL_ACCESS, key.out());
    // Adds the mark to the bits already set. From then on createJob refuses the printer, and the
    // end of its last open job removes it.
    if (result == ERROR_SUCCESS) result = writeDword(key.get(), "Status", status | PRINTER_STATUS_PENDING_DELETION);
    return static_cast<DWORD>(result);
  }
  // With its printer data.
  return static_cast<DWORD>(SHDeleteKeyA(all.get(), printer.c_str()));
}

}  // namespace

// The lock makes the look for open jobs and the removal one step as seen by createJob, which
// checks the printer under the same lock. Otherwise a job could appear between the two.
DWORD deletePrinterRecord(const std::string& printer) {
  JobLock lock;
  if (!lock.held()) return ERROR_TIMEOUT;
  return deleteOrMarkPrinterLocked(printer, false);
}

namespace {

// A printer marked for deletion goes with the end of its last job.
void deletePrinterIfMarked(const std::string& printer) {
  JobLock lock;
  if (lock.held()) deleteOrMarkPrinterLocked(printer, true);
}

}  // namespace

// The caller fills in the record; the id, and the spool file if a callback is given, are set here.
// The callback runs with the job lock held, so a slow one delays every other job change.
DWORD createJob(JobRecord& job, const std::function<std::string(DWORD id)>& takeSpoolFile) {
  JobLock lock;
  if (!lock.held()) return ERROR_TIMEOUT;
  DWORD printerStatus = 0;
  if (!printerStatusOf(job.printer, printerStatus) || (printerStatus & PRINTER_STATUS_PENDING_DELETION) != 0)
    return ERROR_PRINTER_DELETED;
  // The number and the record in one registry write.
  RegistryWriteBatch batch;
  RegistryKeyHandle print;
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPrintKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, print.out(), nullptr);
  if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
  DWORD id = readDword(print.get(), "NextJobId", 1);
  // Ids stay below 65536: the device reports a job's true end with its id
  // in 16 bits. After the turn of the numbers an id may still belong to a
  // job that is kept (failed with its data, paused, or ended and listed):
  // it is passed over, or the new job would take its record and spool file.
  RegistryKeyHandle jobs;
  const bool anyJobs = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kJobsKey, 0, KEY_READ, jobs.out()) == ERROR_SUCCESS;
  for (DWORD tried = 0;; ++tried) {
    // Catches the stored 65536 that follows job 65535, a stored 0, and the step past the end
    // inside this loop.
    if (id == 0 || id > 0xFFFF) id = 1;
    RegistryKeyHandle existing;
    // A key that does not open means the number is free.
    if (!anyJobs || RegOpenKeyExA(jobs.get(), jobKeyName(id).c_str(), 0, KEY_READ, existing.out()) != ERROR_SUCCESS)
      break;
    // By now 65535 numbers were found taken, which is all of them, and this round has come back to
    // the first.
    if (tried == 0xFFFF) return ERROR_NO_SYSTEM_RESOURCES;
    ++id;
  }
  if (takeSpoolFile) {
    // The file is taken before the number is stored, so a refusal ends the call with neither the
    // counter nor a record written.
    job.spoolFile = takeSpoolFile(id);
    if (job.spoolFile.empty()) return ERROR_ACCESS_DENIED;
  }
  result = writeDword(print.get(), "NextJobId", id + 1);
  if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
  // Must precede writeJob, which names the record's key after this id.
  job.id = id;
  // Its own batch commits with this one. Values at their defaults are left
  // out (a record reads a missing value as its default): half the writes
  // before the job's first byte.
  const JobRecord defaults;
  result = writeJob(job, &defaults);
  if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
  return batch.commit();
}

// Takes no lock, so the result may be out of date at once. Whoever wants to write it back must go
// through updateJob.
bool readJob(DWORD id, JobRecord& job) {
  // The record's thirteen values as one read.
  RegistryReadBatch batch;
  RegistryKeyHandle jobs;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kJobsKey, 0, KEY_READ, jobs.out()) != ERROR_SUCCESS) return false;
  return readJobFrom(jobs.get(), jobKeyName(id), job);
}

std::vector<JobRecord> readJobs(const std::function<bool(DWORD status)>& wanted) {
  std::vector<JobRecord> list;
  // Every record as one read: the queue is looked at whole before each job.
  RegistryReadBatch batch;
  RegistryKeyHandle jobs;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kJobsKey, 0, KEY_READ, jobs.out()) != ERROR_SUCCESS) return list;
  for (const std::string& name : subkeys(jobs.get())) {
    // The filter sees the status alone, which spares reading the other values of unwanted jobs.
    // Without a filter every job is returned.
    if (wanted) {
      RegistryKeyHandle key;
      if (RegOpenKeyExA(jobs.get(), name.c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS ||
          !wanted(readDword(key.get(), "Status")))
        continue;
    }
    JobRecord job;
    if (readJobFrom(jobs.get(), name, job)) list.push_back(std::move(job));
  }
  // This is the order of ids, not of age: after the numbers turn, the newer job 2 comes before job
  // 65530.
  std::sort(list.begin(), list.end(), [](const JobRecord& a, const JobRecord& b) { return a.id < b.id; });
  return list;
}

// Wraps a plain function and its argument for the overload below; both are captured by value.
DWORD updateJob(DWORD id, bool (*change)(JobRecord& job, DWORD argument), DWORD argument) {
  return updateJob(id, [change, argument](JobRecord& job) { return change(job, argument); });
}

DWORD updateJob(DWORD id, const std::function<bool(JobRecord& job)>& change) {
  bool ended = false;
  std::string printer;
  {
    JobLock lock;
    if (!lock.held()) return ERROR_TIMEOUT;
    JobRecord job;
    if (!readJob(id, job)) return ERROR_INVALID_PARAMETER;
    const bool endedBefore = jobHasEnded(job.status);
    // The copy from before the change tells writeJob which values differ, so a change of status
    // writes only that value.
    const JobRecord stored = job;
    // A change that returns false stores nothing and signals nobody, whatever it did to its copy
    // of the record.
    if (!change(job)) return ERROR_SUCCESS;
    const LONG result = writeJob(job, &stored);
    if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
    // Only the step from open to ended counts, so later changes to an ended job do not signal its
    // end again. A failed job that is restarted can end, and signal, a second time.
    ended = !endedBefore && jobHasEnded(job.status);
    if (ended) printer = job.printer;
  }
  // Done after the lock is released, as this takes the lock itself, and before the end event, so
  // that a waiter which wakes up normally finds the marked printer gone.
  if (ended) deletePrinterIfMarked(printer);
  // Waiters made the events before they read the state, so none misses
  // these signals.
  if (ended) {
    // Opened, not created: when no such event exists nobody is waiting, and there is nothing to
    // do.
    ScopedHandle event(OpenEventA(EVENT_MODIFY_STATE, FALSE, jobEndEventName(id).c_str()));
    if (event) SetEvent(event.get());
  }
  // This event and the despooler's are signalled after every stored change, not only at the job's
  // end.
  ScopedHandle changed(OpenEventA(EVENT_MODIFY_STATE, FALSE, jobChangedEventName(id).c_str()));
  if (changed) SetEvent(changed.get());
  ScopedHandle despooler(OpenEventA(EVENT_MODIFY_STATE, FALSE, jobDespoolEventName(id).c_str()));
  if (despooler) SetEvent(despooler.get());
  // Left until last so that the trimming does not delay the waiters.
  if (ended) forgetOldEndedJobs();
  return ERROR_SUCCESS;
}

// An error ends a job only when it is not printing: ERROR with PRINTING is still open, ERROR alone
// has ended. PRINTED or DELETED ends it whatever other bits are set.
bool jobHasEnded(DWORD status) {
  return (status & (JOB_STATUS_PRINTED | JOB_STATUS_DELETED)) != 0 ||
         ((status & JOB_STATUS_ERROR) != 0 && (status & JOB_STATUS_PRINTING) == 0);
}

// Builds the name that waiter and signaller must share across processes. The id is not padded
// here, unlike in the record's key: job 42 gives "PNQTSpoolerJobEnd42".
std::string jobEndEventName(DWORD id) { return "PNQTSpoolerJobEnd" + std::to_string(id); }

std::string jobChangedEventName(DWORD id) { return "PNQTSpoolerJobChanged" + std::to_string(id); }

std::string jobDespoolEventName(DWORD id) { return "PNQTSpoolerJobDespool" + std::to_string(id); }

std::string jobDataEventName(DWORD id) { return "PNQTSpoolerJobData" + std::to_string(id); }

// A job without a datatype counts as raw.
bool isRawDatatype(const std::string& datatype) {
  return datatype.empty() || equalsIgnoringCase(datatype, "RAW") || equalsIgnoringCase(datatype, "RAW [FF appended]") ||
         equalsIgnoringCase(datatype, "RAW [FF auto]");
}

// Takes an exclusive lock without waiting and retries only when a signal interrupts. The lock
// belongs to the open file, so it ends when the last descriptor for it closes, even if the
// writer's process dies.
bool holdSpoolFile(int fd) {
  int result;
  do result = ::flock(fd, LOCK_EX | LOCK_NB);
  while (result != 0 && errno == EINTR);
  return result == 0;
}

// Tries for a shared lock, which fails while a writer holds the exclusive one; two such checks do
// not disturb each other. The descriptor must come from a separate open of the file: on the
// writer's own, the call would turn its lock into a shared one and then drop it.
bool spoolFileWriterPresent(int fd) {
  int result;
  do result = ::flock(fd, LOCK_SH | LOCK_NB);
  while (result != 0 && errno == EINTR);
  // Only a conflicting lock means a writer; other failures count as none.
  if (result != 0) return errno == EWOULDBLOCK;
  ::flock(fd, LOCK_UN);
  return false;
}

std::string spoolFolder() {
  // The parent must exist before "jobs" can be made inside it.
  ensureFolder(processFolder());
  return ensureFolder(processFolder() + "/jobs");
}

std::string processFolder() { return ensureFolder(rootPath() + "/spooler"); }

}  // namespace platform::spooler
