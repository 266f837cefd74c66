// The spooler's printers and monitors as registry keys of the root.
#include "platform/spooler/spooler.h"

#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/spooler/SpoolerChannel.h"
#include "platform/spooler/SpoolerState.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace platform::spooler;
using Key = RegistryKeyHandle;

// Serves the printing API from records kept outside the caller: printers and monitors are read
// from and written to registry keys, jobs go through the record helpers, and live work is handed
// to the spooler process as request and reply messages. Callers hold pointers listed in one locked
// table, and most printer and job calls look theirs up there first. A document runs from
// StartDocPrinterA through WritePrinter to EndDocPrinter, which fills a spool file, closes it and
// wakes the despooler. Code at the end waits on named events for jobs to change or end.
constexpr std::size_t kMaxPrinterName = 220;
// Shared limit for registry key names: readPrinters sizes its buffer by it with one more character
// for the terminator, and monitor names and printer data keys longer than this are refused before
// the registry is asked.
constexpr std::size_t kMaxKeyName = 255;
constexpr int kPrinterEventInitialize = 3;
constexpr int kPrinterEventDelete = 4;

// None, "" and "\\" + this computer's name are the local spooler.
bool isLocalServer(LPCSTR serverName) {
  // The server part may be absent. With a computer called PC, "\\PC" and "\\pc" pass, while "PC"
  // without backslashes, or "\\" alone, is a foreign server. If the computer's name can't be read,
  // a named server counts as foreign too.
  if (!serverName || !*serverName) return true;
  const std::string name = serverName;
  if (name.size() < 3 || name[0] != '\\' || name[1] != '\\') return false;
  char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof computer;
  if (!GetComputerNameA(computer, &size)) return false;
  return equalsIgnoringCase(name.substr(2), computer);
}

// One printer as read from its key.
struct PrinterRecord {
  // The index is the meaning here: texts[0] to texts[9] run in step with kTextValues, and
  // EnumPrintersA picks its fields by these numbers. Moving one entry means changing the name
  // table and the arrays in AddPrinterA and SetPrinterA as well.
  std::string texts[11];  // printer, share, port, driver, comment, location, separator, processor, datatype,
                          // parameters, and the name of the key
  DWORD numbers[6] = {};  // attributes, priority, default priority, start, until, status
};

// Registry value names, in the order of PrinterRecord's texts. AddPrinterA writes them from index
// 0; SetPrinterA writes from index 1, so that a change of settings leaves "Name" alone.
constexpr const char* kTextValues[10] = {"Name",        "Share Name", "Port",           "Printer Driver",
                                         "Description", "Location",   "Separator File", "Print Processor",
                                         "Datatype",    "Parameters"};
// In the order of PrinterRecord's numbers. SetPrinterA writes the first five, which leaves the
// stored "Status" as it was.
constexpr const char* kNumberValues[6] = {"Attributes", "Priority",  "Default Priority",
                                          "StartTime",  "UntilTime", "Status"};

// Walks the subkeys of the printers key by index until the enumeration reports anything but
// success. A missing printers key gives an empty list, not an error, so callers can't tell "no
// printers" from "key not readable".
std::vector<PrinterRecord> readPrinters() {
  std::vector<PrinterRecord> printers;
  Key all;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrintersKey, 0, KEY_READ, all.out()) != ERROR_SUCCESS) return printers;
  for (DWORD index = 0;; ++index) {
    char name[kMaxKeyName + 1] = {};
    // RegEnumKeyExA takes the buffer size here and puts the name's length in its place, so the
    // variable has to be set afresh for the next subkey; kept outside the loop, a short name would
    // shrink the room for the following one.
    DWORD length = sizeof name;
    if (RegEnumKeyExA(all.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    Key one;
    // A subkey that can't be opened, for instance one deleted since it was enumerated, is passed
    // over and the rest of the list still comes through.
    if (RegOpenKeyExA(all.get(), name, 0, KEY_READ, one.out()) != ERROR_SUCCESS) continue;
    PrinterRecord record;
    for (int i = 0; i < 10; ++i) record.texts[i] = readString(one.get(), kTextValues[i]);
    // A record without a "Name" value is listed under its key's name, which is also the name
    // AddPrinterA creates the key with.
    if (record.texts[0].empty()) record.texts[0] = name;
    for (int i = 0; i < 6; ++i) record.numbers[i] = readDword(one.get(), kNumberValues[i]);
    printers.push_back(std::move(record));
  }
  return printers;
}

// Printer handles of this process.
std::mutex handlesLock;
// The handles given out and not yet closed. A handle is the address of its PrinterHandle, so
// membership here is what tells a live handle from an arbitrary value; handlesLock guards the set,
// not the objects it points to.
std::set<void*> printerHandles;

// A handle of OpenPrinter or AddPrinterA: a printer (or, without a name,
// the server), or a transceive channel of a monitor in the spooler process.
struct PrinterHandle {
  // Empty for a handle to the server itself and for a transceive channel. The calls that need a
  // printer test for this as well as for xcv.
  std::string printerName;
  // The rights asked for at opening, not rights that were checked there. DeletePrinter looks for
  // DELETE in them and SetPrinterA for PRINTER_ACCESS_ADMINISTER, so a handle opened with the
  // default access can do neither.
  DWORD access = 0;
  bool xcv = false;
  // The number the spooler process gave the channel; XcvDataW and ClosePrinter send it back to
  // name the channel. It has a meaning only while xcv is true.
  DWORD xcvHandle = 0;
  // The document open on the handle (StartDocPrinterA to EndDocPrinter).
  DWORD jobId = 0;
  // Holds the writer's lock on the spool file for as long as the descriptor is open, so closing it
  // is also a signal to others and must come after the record is updated.
  platform::ScopedFd spoolFile;
  // Bytes that reached the spool file so far. EndPagePrinter stores it as a page's end and
  // EndDocPrinter as the job's size, so it has to count partial writes too.
  DWORD spooled = 0;
  // A raw job may print while it is written: its despooler is woken by the
  // first bytes, and told of each write that follows.
  bool printsWhileSpooling = false;
  // Set once the despooler was told of the first bytes, so that later writes signal the event and
  // send no further message.
  bool announced = false;
  platform::ScopedHandle dataWritten;
  // Bytes of the spool file whose way to the disk has been started.
  DWORD writebackStarted = 0;
};

// The disk takes a job's data while it is written, in steps of this size,
// so that EndDocPrinter's flush waits for the last step only.
constexpr DWORD kWritebackStep = 1 << 20;

// Turns a caller's handle into its object, or null if it isn't in the table. The value is compared
// as an address before anything is read through it, so a stale or made-up handle is refused
// without touching its memory. The lock is given up on return: the handle has to stay open for as
// long as the caller uses the pointer.
PrinterHandle* lookup(HANDLE printer) {
  std::lock_guard<std::mutex> guard(handlesLock);
  return printerHandles.count(printer) != 0 ? static_cast<PrinterHandle*>(printer) : nullptr;
}

}  // namespace

// The printer a handle of OpenPrinter names, for the driver calls
// (drivers.cpp); false for another handle or a transceive channel.
bool platform::spooler::printerOfHandle(HANDLE printer, std::string& name) {
  PrinterHandle* handle = lookup(printer);
  if (!handle || handle->xcv || handle->printerName.empty()) return false;
  name = handle->printerName;
  return true;
}

namespace {

// Enters the handle in the table and passes its ownership to the caller, until ClosePrinter takes
// it back. The pointer is released only after the insertion, so an insertion that throws still
// frees the object.
HANDLE addHandle(std::unique_ptr<PrinterHandle> handle) {
  std::lock_guard<std::mutex> guard(handlesLock);
  printerHandles.insert(handle.get());
  return handle.release();
}

// Texts cross the spooler in the system code page, which is Latin-1 here:
// each byte one UTF-16 unit, anything else '?'.
std::string narrow(LPCWSTR text) {
  std::string out;
  for (; text && *text; ++text) out.push_back(*text < 0x100 ? static_cast<char>(*text) : '?');
  return out;
}

// The loop variable is unsigned on purpose: through a signed char the byte 0xE9 would widen to
// 0xFFE9 instead of 0x00E9. One unit comes out for a byte, and enumPorts relies on that when it
// computes sizes from the narrow texts.
std::u16string wide(const std::string& text) {
  std::u16string out;
  for (unsigned char c : text) out.push_back(c);
  return out;
}

// Sends a request with one number and returns one error code for two kinds of failure: the call
// did not get through, or the spooler process answered with an error. The reply is tested after
// the number is read, so a reply too short to hold it counts as an unavailable server and not as
// an answer of zero.
DWORD notifySpooler(Request what, DWORD argument = 0, bool start = true) {
  Message request;
  request.put(static_cast<DWORD>(what)).put(argument);
  Message reply;
  const DWORD result = call(request, reply, start);
  if (result != ERROR_SUCCESS) return result;
  const DWORD answer = reply.number();
  return reply.bad() ? RPC_S_SERVER_UNAVAILABLE : answer;
}

// A job that its despooler holds (printing while it was written) ends
// when the despooler sees the mark and has ended the port's document.
bool markDeleted(JobRecord& job, DWORD) {
  if (job.stage != DespoolStage::None) job.status = (job.status & ~JOB_STATUS_SPOOLING) | JOB_STATUS_DELETING;
  else job.status = (job.status & ~(JOB_STATUS_SPOOLING | JOB_STATUS_PRINTING)) | JOB_STATUS_DELETED;
  return true;
}

// Ends the writer's part of a document: the spool file is closed (and its
// writer's lock given up) only after the record tells how the job went on.
void closeDocument(PrinterHandle& handle) {
  handle.jobId = 0;
  handle.spoolFile.reset();
  handle.dataWritten.reset();
  handle.printsWhileSpooling = false;
  handle.announced = false;
}

// Gives up the open document: the record is marked first, then the spool file's name is removed,
// then the handle is cleared. closeDocument has to come last because it zeroes the job id that the
// earlier steps use. A despooler that has the file open can still read it, since unlink removes
// the name and not the open file.
void abandonDocument(PrinterHandle& handle) {
  updateJob(handle.jobId, &markDeleted, 0);
  JobRecord job;
  if (readJob(handle.jobId, job) && !job.spoolFile.empty()) ::unlink(job.spoolFile.c_str());
  closeDocument(handle);
}

// Lays records and their texts into a caller's buffer as the enumeration
// calls do: the fixed records first, the texts after them.
template <class Record, class Char>
class RecordPacker {
 public:
  // The buffer is divided once, at construction: the records from its start, the texts from right
  // behind the last record. With a null buffer only size() may be used. The class checks no
  // bounds, so the caller compares size() or its own sum with the buffer first, and textBytes must
  // count the terminators.
  RecordPacker(LPBYTE buffer, std::size_t records, std::size_t textBytes)
      : buffer_(buffer),
        texts_(buffer ? buffer + records * sizeof(Record) : nullptr),  // null: a size query
        size_(records * sizeof(Record) + textBytes) {}
  std::size_t size() const { return size_; }
  // Copies a text with its terminator and moves on by that many bytes: "LPT1" takes 5 bytes as
  // char and 10 as char16_t. The returned pointer lies in the caller's buffer, so the records stay
  // valid as long as that buffer does.
  Char* place(const std::basic_string<Char>& text) {
    Char* at = reinterpret_cast<Char*>(texts_);
    std::memcpy(at, text.c_str(), (text.size() + 1) * sizeof(Char));
    texts_ += (text.size() + 1) * sizeof(Char);
    return at;
  }
  // The record is built outside the buffer and copied in as bytes, which works whatever the
  // alignment of the buffer the caller passed.
  void put(std::size_t index, const Record& record) {
    std::memcpy(buffer_ + index * sizeof(Record), &record, sizeof record);
  }

 private:
  LPBYTE buffer_;
  LPBYTE texts_;
  std::size_t size_;
};

// The ports as both enumerations list them; outside the spooler process the
// monitors are asked again first.
std::vector<PortRecord> currentPorts() {
  // The spooler process must not send a request to itself, so it reads the records directly.
  // Elsewhere a failed refresh is ignored and the ports last recorded are listed.
  if (!inSpoolerProcess()) notifySpooler(Request::RefreshPorts);
  return readPorts();
}

// Serves the narrow and the wide enumeration from one body; convert must keep the number of
// characters, as the sizes are taken from the unconverted texts. The usual two calls are expected:
// the first, with no buffer or a small one, fails with ERROR_INSUFFICIENT_BUFFER and sets needed;
// the second fills the buffer and sets returned.
template <class Char, class Info1, class Info2>
BOOL enumPorts(DWORD level, LPBYTE ports, DWORD bufferSize, LPDWORD needed, LPDWORD returned,
               std::basic_string<Char> (*convert)(const std::string&)) {
  if (!needed || !returned) return fail(ERROR_INVALID_PARAMETER);
  *needed = 0;
  *returned = 0;
  if (level != 1 && level != 2) return fail(ERROR_INVALID_LEVEL);
  const std::vector<PortRecord> list = currentPorts();
  std::size_t textBytes = 0;
  for (const PortRecord& port : list) {
    textBytes += (port.name.size() + 1) * sizeof(Char);
    // The 2 counts the terminators of the monitor and the description. For a wide level 2 record
    // with name "LPT1", monitor "Mon" and no description this gives 10 bytes for the name and (3 +
    // 0 + 2) * 2 = 10 for the rest.
    if (level == 2) textBytes += (port.monitor.size() + port.description.size() + 2) * sizeof(Char);
  }
  const std::size_t recordSize = level == 1 ? sizeof(Info1) : sizeof(Info2);
  const std::size_t size = list.size() * recordSize + textBytes;
  // The sum is made in size_t and tested before the cast, as a cut-off size would tell the caller
  // to pass a buffer that is too small.
  if (size > 0xFFFFFFFFu) return fail(ERROR_NOT_ENOUGH_MEMORY);
  *needed = static_cast<DWORD>(size);
  // No ports at all is a success with zero records, also when the caller passed no buffer.
  if (size == 0) return TRUE;
  if (!ports || bufferSize < size) return fail(ERROR_INSUFFICIENT_BUFFER);
  if (level == 1) {
    RecordPacker<Info1, Char> packer(ports, list.size(), textBytes);
    for (std::size_t i = 0; i < list.size(); ++i) {
      Info1 info{};
      info.pName = packer.place(convert(list[i].name));
      packer.put(i, info);
    }
  } else {
    RecordPacker<Info2, Char> packer(ports, list.size(), textBytes);
    for (std::size_t i = 0; i < list.size(); ++i) {
      Info2 info{};
      info.pPortName = packer.place(convert(list[i].name));
      info.pMonitorName = packer.place(convert(list[i].monitor));
      info.pDescription = packer.place(convert(list[i].description));
      info.fPortType = list[i].type;
      packer.put(i, info);
    }
  }
  *returned = static_cast<DWORD>(list.size());
  return TRUE;
}

std::string sameText(const std::string& text) { return text; }

// Ties a job to the handle it is asked through: the id of another printer's job is treated like an
// unknown one. A server handle has an empty printer name, so it doesn't match a job made by
// StartDocPrinterA.
bool jobOfPrinter(const PrinterHandle& handle, DWORD jobId, JobRecord& job) {
  return readJob(jobId, job) && equalsIgnoringCase(job.printer, handle.printerName);
}

// The bytes of a job record's texts at a level: printer, machine, user,
// document and datatype, and at level 2 one empty text that the unused
// ones share.
std::size_t jobTextBytes(const JobRecord& job, DWORD level) {
  return job.printer.size() + job.machine.size() + job.user.size() + job.document.size() + job.datatype.size() + 5 +
         (level == 2 ? 1 : 0);
}

// What both levels hold, their texts in the order of the records.
template <class Info>
Info jobInfo(const JobRecord& job, RecordPacker<Info, char>& packer) {
  Info info{};
  info.JobId = job.id;
  info.pPrinterName = packer.place(job.printer);
  info.pMachineName = packer.place(job.machine);
  info.pUserName = packer.place(job.user);
  info.pDocument = packer.place(job.document);
  info.pDatatype = packer.place(job.datatype);
  info.Status = job.status;
  info.TotalPages = static_cast<DWORD>(job.pageEnds.size());
  info.PagesPrinted = job.pagesPrinted;
  return info;
}

JOB_INFO_1A jobInfo1(const JobRecord& job, RecordPacker<JOB_INFO_1A, char>& packer) { return jobInfo(job, packer); }

// Adds the level 2 fields. The fields with no value here point to one empty text instead of null,
// so a caller may read them as strings; pStatus is null, which tells the caller to go by the
// Status bits.
JOB_INFO_2A jobInfo2(const JobRecord& job, RecordPacker<JOB_INFO_2A, char>& packer) {
  JOB_INFO_2A info = jobInfo(job, packer);
  char* empty = packer.place(std::string());
  info.pNotifyName = empty;
  info.pPrintProcessor = empty;
  info.pParameters = empty;
  info.pDriverName = empty;
  info.pStatus = nullptr;
  info.Size = job.size;
  return info;
}

}  // namespace

BOOL EnumPrintersA(DWORD flags, LPSTR name, DWORD level, LPBYTE printerEnum, DWORD bufferSize, LPDWORD needed,
                   LPDWORD returned) {
  if (!needed || !returned) return fail(ERROR_INVALID_PARAMETER);
  *needed = 0;
  *returned = 0;
  if (level != 2) return fail(ERROR_INVALID_LEVEL);
  // A remote name is refused even if local printers were asked for too. PRINTER_ENUM_DEFAULT has
  // an effect only when neither flag made the request local; with neither of the three set, the
  // list is empty and the call succeeds.
  const bool local = (flags & PRINTER_ENUM_LOCAL) != 0 || ((flags & PRINTER_ENUM_NAME) != 0 && isLocalServer(name));
  if ((flags & PRINTER_ENUM_NAME) != 0 && !isLocalServer(name)) return fail(RPC_S_SERVER_UNAVAILABLE);
  std::vector<PrinterRecord> printers = local ? readPrinters() : std::vector<PrinterRecord>{};
  if (!local && (flags & PRINTER_ENUM_DEFAULT) != 0) {
    // The user's default printer alone, marked as the default.
    char name[MAX_PATH] = {};
    DWORD length = sizeof name;
    if (GetDefaultPrinterA(name, &length)) {
      // The default's name is looked up among the records, and the loop ends at the first match.
      // The attribute is added to the copy being returned, not to the registry. Without a usable
      // default printer the result is an empty list and a success.
      for (PrinterRecord& printer : readPrinters()) {
        if (!platform::equalsIgnoreCase(printer.texts[0], name)) continue;
        printer.numbers[0] |= PRINTER_ATTRIBUTE_DEFAULT;
        printers.push_back(printer);
        break;
      }
    }
  }

  // Counts what the loop below will place: one record and ten texts with their terminators for a
  // printer. A printer whose texts are all empty still needs 10 bytes beyond its record.
  std::size_t size = printers.size() * sizeof(PRINTER_INFO_2A);
  for (const auto& printer : printers) {
    for (int i = 0; i < 10; ++i) size += printer.texts[i].size() + 1;
  }
  if (size > 0xFFFFFFFFu) return fail(ERROR_NOT_ENOUGH_MEMORY);
  *needed = static_cast<DWORD>(size);
  if (size == 0) return TRUE;
  if (!printerEnum || bufferSize < size) return fail(ERROR_INSUFFICIENT_BUFFER);

  auto* records = reinterpret_cast<PRINTER_INFO_2A*>(printerEnum);
  char* texts = reinterpret_cast<char*>(printerEnum + printers.size() * sizeof(PRINTER_INFO_2A));
  // Works like RecordPacker::place: copies the text with its terminator and moves the shared
  // position on. It checks no bounds, which is why the size was compared with the buffer before.
  auto place = [&texts](const std::string& text) {
    char* at = texts;
    std::memcpy(at, text.c_str(), text.size() + 1);
    texts += text.size() + 1;
    return at;
  };
  for (std::size_t i = 0; i < printers.size(); ++i) {
    const PrinterRecord& printer = printers[i];
    PRINTER_INFO_2A record{};
    record.pServerName = nullptr;
    record.pPrinterName = place(printer.texts[0]);
    record.pShareName = place(printer.texts[1]);
    record.pPortName = place(printer.texts[2]);
    record.pDriverName = place(printer.texts[3]);
    record.pComment = place(printer.texts[4]);
    record.pLocation = place(printer.texts[5]);
    record.pDevMode = nullptr;
    record.pSepFile = place(printer.texts[6]);
    record.pPrintProcessor = place(printer.texts[7]);
    record.pDatatype = place(printer.texts[8]);
    record.pParameters = place(printer.texts[9]);
    record.pSecurityDescriptor = nullptr;
    record.Attributes = printer.numbers[0];
    record.Priority = printer.numbers[1];
    record.DefaultPriority = printer.numbers[2];
    record.StartTime = printer.numbers[3];
    record.UntilTime = printer.numbers[4];
    record.Status = printer.numbers[5];
    std::memcpy(&records[i], &record, sizeof record);
  }
  *returned = static_cast<DWORD>(printers.size());
  return TRUE;
}

// Creates the printer's key, fills it, lets the driver initialise it and returns an open handle
// with full access, which the caller closes with ClosePrinter. A failure after the key was made
// takes the key away again, so that a later attempt with the same name isn't answered with
// "already exists".
HANDLE AddPrinterA(LPSTR serverName, DWORD level, LPBYTE printer) {
  if (!isLocalServer(serverName)) {
    SetLastError(RPC_S_SERVER_UNAVAILABLE);
    return nullptr;
  }
  if (level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return nullptr;
  }
  if (!printer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(printer);
  const std::string name = info->pPrinterName ? info->pPrinterName : "";
  // A backslash would make the name a path of several registry keys. A comma would break the
  // "Device" value, which GetDefaultPrinterA cuts at its first comma, and could make a name look
  // like one of OpenPrinterA's ",Xcv" objects.
  if (name.empty() || name.size() > kMaxPrinterName || name.find_first_of("\\,") != std::string::npos) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  if (!info->pPortName || !*info->pPortName || !info->pDriverName || !*info->pDriverName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Key all;
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPrintersKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, all.out(), nullptr);
  if (result != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(result));
    return nullptr;
  }
  Key one;
  DWORD disposition = 0;
  result = RegCreateKeyExA(all.get(), name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           one.out(), &disposition);
  if (result != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(result));
    return nullptr;
  }
  // Creation also opens a key that is already there, so the disposition is what finds a duplicate.
  // The return comes before any value is written and leaves the existing printer unchanged.
  if (disposition != REG_CREATED_NEW_KEY) {
    SetLastError(ERROR_PRINTER_ALREADY_EXISTS);
    return nullptr;
  }
  // Follows the order of kTextValues. Null texts are stored as empty ones, except that the print
  // processor and the datatype have defaults of their own.
  const LPCSTR texts[10] = {name.c_str(),
                            info->pShareName,
                            info->pPortName,
                            info->pDriverName,
                            info->pComment,
                            info->pLocation,
                            info->pSepFile,
                            info->pPrintProcessor ? info->pPrintProcessor : "WinPrint",
                            info->pDatatype ? info->pDatatype : "RAW",
                            info->pParameters};
  const DWORD numbers[6] = {info->Attributes | PRINTER_ATTRIBUTE_LOCAL,
                            info->Priority,
                            info->DefaultPriority,
                            info->StartTime,
                            info->UntilTime,
                            0};
  // Both loops stop at the first failed write and keep its error in result, so a failure among the
  // texts also skips the numbers.
  for (int i = 0; i < 10 && result == ERROR_SUCCESS; ++i)
    result = writeString(one.get(), kTextValues[i], texts[i] ? texts[i] : "");
  for (int i = 0; i < 6 && result == ERROR_SUCCESS; ++i) result = writeDword(one.get(), kNumberValues[i], numbers[i]);
  if (result != ERROR_SUCCESS) {
    // A half-written printer is not left behind.
    RegDeleteKeyA(all.get(), name.c_str());
    SetLastError(static_cast<DWORD>(result));
    return nullptr;
  }
  // The driver finishes the printer's installation; a printer it refuses is
  // not kept.
  if (!printerEvent(name, info->pDriverName, kPrinterEventInitialize)) {
    // Saved before the record is deleted, since the deletion may set an error of its own. If the
    // driver left no error, a general one is reported, so that a null handle doesn't come with
    // ERROR_SUCCESS.
    const DWORD error = GetLastError();
    deletePrinterRecord(name);
    SetLastError(error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE);
    return nullptr;
  }
  auto* handle = new PrinterHandle;
  handle->printerName = name;
  handle->access = PRINTER_ALL_ACCESS;
  std::lock_guard<std::mutex> guard(handlesLock);
  printerHandles.insert(handle);
  return handle;
}

// Takes the handle out of the table before anything else, so a second close of the same value
// finds nothing and fails instead of freeing the object twice. The object itself is freed at the
// end of the function, by the unique_ptr.
BOOL ClosePrinter(HANDLE printer) {
  std::unique_ptr<PrinterHandle> handle;
  {
    std::lock_guard<std::mutex> guard(handlesLock);
    // Only this step needs the lock. The message to the spooler process and the job's clean-up
    // below can take time and run without it, so other handles stay usable meanwhile.
    if (printerHandles.erase(printer) == 0) return fail(ERROR_INVALID_HANDLE);
    handle.reset(static_cast<PrinterHandle*>(printer));
  }
  if (handle->xcv) {
    Message request;
    request.put(static_cast<DWORD>(Request::XcvClose)).put(handle->xcvHandle);
    Message reply;
    // The reply isn't looked at and no spooler process is started for it: the handle is gone for
    // the caller either way, and the call still returns TRUE.
    call(request, reply, false);
  }
  // A document left open is given up: its job is deleted.
  if (handle->jobId != 0) abandonDocument(*handle);
  return TRUE;
}

// Needs a printer handle opened with DELETE access. The handle isn't closed here, so the caller
// still passes it to ClosePrinter afterwards.
BOOL DeletePrinter(HANDLE printer) {
  PrinterHandle* handle = lookup(printer);
  if (!handle || handle->xcv || handle->printerName.empty()) return fail(ERROR_INVALID_HANDLE);
  if ((handle->access & DELETE) == 0) return fail(ERROR_ACCESS_DENIED);
  {
    // The driver's name is read from the record, so the event has to be sent before the record is
    // deleted. The block closes the key before deletePrinterRecord runs.
    Key key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kPrintersKey) + "\\" + handle->printerName).c_str(), 0, KEY_READ,
                      key.out()) != ERROR_SUCCESS)
      return fail(ERROR_INVALID_PRINTER_NAME);
    // The driver's answer does not keep the printer.
    printerEvent(handle->printerName, readString(key.get(), "Printer Driver"), kPrinterEventDelete);
  }
  const DWORD result = deletePrinterRecord(handle->printerName);
  if (result != ERROR_SUCCESS) return fail(result);
  return TRUE;
}

// Registers a monitor as a key with its library and environment, then tells the spooler process.
// The new key is removed again if a value can't be written, and an existing monitor is left as it
// is.
BOOL AddMonitorA(LPSTR serverName, DWORD level, LPBYTE monitors) {
  if (!isLocalServer(serverName)) return fail(RPC_S_SERVER_UNAVAILABLE);
  if (level != 2) return fail(ERROR_INVALID_LEVEL);
  if (!monitors) return fail(ERROR_INVALID_PARAMETER);
  const auto* info = reinterpret_cast<const MONITOR_INFO_2A*>(monitors);
  if (!info->pName || !*info->pName || !info->pDLLName || !*info->pDLLName) return fail(ERROR_INVALID_PARAMETER);
  const std::string name = info->pName;
  if (name.size() > kMaxKeyName || name.find('\\') != std::string::npos) return fail(ERROR_INVALID_NAME);
  Key all;
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, kMonitorsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, all.out(), nullptr);
  if (result != ERROR_SUCCESS) return fail(static_cast<DWORD>(result));
  Key one;
  DWORD disposition = 0;
  result = RegCreateKeyExA(all.get(), name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           one.out(), &disposition);
  if (result != ERROR_SUCCESS) return fail(static_cast<DWORD>(result));
  if (disposition != REG_CREATED_NEW_KEY) return fail(ERROR_PRINT_MONITOR_ALREADY_INSTALLED);
  result = writeString(one.get(), "Driver", info->pDLLName);
  if (result == ERROR_SUCCESS)
    result = writeString(one.get(), "Environment", info->pEnvironment ? info->pEnvironment : "");
  if (result != ERROR_SUCCESS) {
    RegDeleteKeyA(all.get(), name.c_str());
    return fail(static_cast<DWORD>(result));
  }
  // A running spooler process loads it now; a later one at its start.
  notifySpooler(Request::MonitorsChanged, 0, false);
  return TRUE;
}

// Checks, then takes apart in a fixed order: the ports, the "Ports" subkey, the monitor's key, and
// last the message to the spooler process. The unnamed argument isn't used.
BOOL DeleteMonitorA(LPSTR serverName, LPSTR, LPSTR monitorName) {
  if (!isLocalServer(serverName)) return fail(RPC_S_SERVER_UNAVAILABLE);
  if (!monitorName || !*monitorName) return fail(ERROR_INVALID_PARAMETER);
  MonitorRecord monitor;
  if (!findMonitor(monitorName, monitor)) return fail(ERROR_UNKNOWN_PRINT_MONITOR);
  // A monitor whose port a printer prints to stays.
  const std::vector<PortRecord> ports = currentPorts();
  // Goes from the printers to their ports and from there to the port's owner. If "Office" prints
  // to LPT1: and the port list gives LPT1: to this monitor, the deletion is refused. A printer
  // whose port can't be read doesn't hold the monitor.
  for (const std::string& printer : printerNames()) {
    std::string port;
    if (!printerPort(printer, port)) continue;
    for (const PortRecord& owner : ports)
      if (equalsIgnoringCase(owner.name, port) && equalsIgnoringCase(owner.monitor, monitor.name))
        return fail(ERROR_PRINT_MONITOR_IN_USE);
  }
  writePorts(monitor.name, {});
  Key all;
  LONG result = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMonitorsKey, 0, KEY_ALL_ACCESS, all.out());
  if (result == ERROR_SUCCESS) {
    Key one;
    // RegDeleteKeyA doesn't remove a key that has subkeys, so "Ports" has to go first. Its result
    // is ignored, as a monitor need not have that key; the deletion of the monitor's key decides.
    if (RegOpenKeyExA(all.get(), monitor.name.c_str(), 0, KEY_ALL_ACCESS, one.out()) == ERROR_SUCCESS)
      RegDeleteKeyA(one.get(), "Ports");
    result = RegDeleteKeyA(all.get(), monitor.name.c_str());
  }
  if (result != ERROR_SUCCESS) return fail(static_cast<DWORD>(result));
  notifySpooler(Request::MonitorsChanged, 0, false);
  return TRUE;
}

BOOL EnumMonitorsA(LPSTR serverName, DWORD level, LPBYTE monitors, DWORD bufferSize, LPDWORD needed, LPDWORD returned) {
  if (!needed || !returned) return fail(ERROR_INVALID_PARAMETER);
  *needed = 0;
  *returned = 0;
  if (!isLocalServer(serverName)) return fail(RPC_S_SERVER_UNAVAILABLE);
  if (level != 2) return fail(ERROR_INVALID_LEVEL);
  const std::vector<MonitorRecord> list = readMonitors();
  std::size_t textBytes = 0;
  // The 3 counts the terminators of the three texts that are placed for a monitor below.
  for (const MonitorRecord& monitor : list)
    textBytes += monitor.name.size() + monitor.environment.size() + monitor.library.size() + 3;
  RecordPacker<MONITOR_INFO_2A, char> packer(monitors, list.size(), textBytes);
  *needed = static_cast<DWORD>(packer.size());
  if (packer.size() == 0) return TRUE;
  if (!monitors || bufferSize < packer.size()) return fail(ERROR_INSUFFICIENT_BUFFER);
  for (std::size_t i = 0; i < list.size(); ++i) {
    MONITOR_INFO_2A info{};
    info.pName = packer.place(list[i].name);
    info.pEnvironment = packer.place(list[i].environment);
    info.pDLLName = packer.place(list[i].library);
    packer.put(i, info);
  }
  *returned = static_cast<DWORD>(list.size());
  return TRUE;
}

// Opens one of three things by the form of the name: the server for an empty name, a transceive
// channel for the ",Xcv" forms, or a printer. The handle is entered in the table as the last step,
// so a failure before that frees it and leaves the caller with null.
BOOL OpenPrinterA(LPSTR printerName, LPHANDLE printer, PRINTER_DEFAULTSA* defaults) {
  if (!printer) return fail(ERROR_INVALID_PARAMETER);
  *printer = nullptr;
  auto handle = std::make_unique<PrinterHandle>();
  handle->access = defaults ? defaults->DesiredAccess : PRINTER_ACCESS_USE;
  std::string name = printerName ? printerName : "";
  // "\\server\" before a printer or transceive object names the spooler.
  if (name.size() > 2 && name[0] == '\\' && name[1] == '\\') {
    // With a computer called PC, "\\PC\Office" is cut at index 4: "\\PC" is tested as the server
    // and "Office" goes on as the name. "\\PC" has no further backslash, so the whole text is the
    // server and the empty name opens the server itself.
    const std::size_t slash = name.find('\\', 2);
    if (!isLocalServer(name.substr(0, slash).c_str())) return fail(RPC_S_SERVER_UNAVAILABLE);
    name = slash == std::string::npos ? std::string() : name.substr(slash + 1);
  }
  static const std::string kMonitorPrefix = ",XcvMonitor ";
  static const std::string kPortPrefix = ",XcvPort ";
  const bool monitor = name.compare(0, kMonitorPrefix.size(), kMonitorPrefix) == 0;
  const bool port = name.compare(0, kPortPrefix.size(), kPortPrefix) == 0;
  if (monitor || port) {
    const std::string object = name.substr(monitor ? kMonitorPrefix.size() : kPortPrefix.size());
    Message request;
    // The channel lives in the spooler process: the request carries the kind (0 for a monitor, 1
    // for a port), the object's name and the access, in the order the other side reads them. The
    // reply holds an error and then the channel's number, and the number is used only if the error
    // is ERROR_SUCCESS.
    request.put(static_cast<DWORD>(Request::XcvOpen)).put(monitor ? 0u : 1u).put(object).put(handle->access);
    Message reply;
    const DWORD result = call(request, reply);
    if (result != ERROR_SUCCESS) return fail(result);
    const DWORD error = reply.number();
    const DWORD xcvHandle = reply.number();
    if (reply.bad()) return fail(RPC_S_SERVER_UNAVAILABLE);
    if (error != ERROR_SUCCESS) return fail(error);
    handle->xcv = true;
    handle->xcvHandle = xcvHandle;
  } else if (!name.empty()) {
    std::string portName;
    std::string stored;
    if (!printerPort(name, portName, &stored)) return fail(ERROR_INVALID_PRINTER_NAME);
    // The name kept is the one printerPort hands back, not the caller's text. Later calls build
    // registry paths from it and compare it with the printer name of jobs.
    handle->printerName = stored;
  }
  *printer = addHandle(std::move(handle));
  return TRUE;
}

// Passes on to OpenPrinterA with a narrowed name. From the defaults just the access is taken over,
// and a missing structure gets the same access that OpenPrinterA would use. A null name stays
// null.
BOOL OpenPrinterW(LPWSTR printerName, LPHANDLE printer, PRINTER_DEFAULTSW* defaults) {
  std::string name = narrow(printerName);
  PRINTER_DEFAULTSA narrowDefaults{nullptr, nullptr, defaults ? defaults->DesiredAccess : PRINTER_ACCESS_USE};
  return OpenPrinterA(printerName ? name.data() : nullptr, printer, &narrowDefaults);
}

// Returns the error code itself, not a BOOL with a last error. The values lie directly in the
// printer's "PrinterDriverData" key, and a key that can't be opened is reported like a missing
// value.
DWORD GetPrinterDataA(HANDLE printer, LPSTR valueName, LPDWORD type, LPBYTE data, DWORD size, LPDWORD needed) {
  PrinterHandle* handle = lookup(printer);
  if (!handle || handle->xcv || handle->printerName.empty()) return ERROR_INVALID_HANDLE;
  if (!valueName || !needed) return ERROR_INVALID_PARAMETER;
  Key key;
  LONG result = RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                              (std::string(kPrintersKey) + "\\" + handle->printerName + "\\PrinterDriverData").c_str(),
                              0, KEY_READ, key.out());
  if (result != ERROR_SUCCESS) return ERROR_FILE_NOT_FOUND;
  // Holds the buffer's size on the way in and the value's size on the way out. On ERROR_MORE_DATA
  // it is the size to come back with, so it goes to needed also when the call fails.
  DWORD valueSize = size;
  result = RegQueryValueExA(key.get(), valueName, nullptr, type, data, &valueSize);
  *needed = valueSize;
  return result == ERROR_MORE_DATA ? ERROR_MORE_DATA : static_cast<DWORD>(result);
}

namespace {

// A key of the printer's data is one plain name below "PrinterDriverData".
bool validDataKey(LPCSTR keyName) {
  if (!keyName || !*keyName) return false;
  const std::string name = keyName;
  return name.size() <= kMaxKeyName && name.find('\\') == std::string::npos;
}

}  // namespace

DWORD GetPrinterDataExA(HANDLE printer, LPCSTR keyName, LPCSTR valueName, LPDWORD type, LPBYTE data, DWORD size,
                        LPDWORD needed) {
  PrinterHandle* handle = lookup(printer);
  if (!handle || handle->xcv || handle->printerName.empty()) return ERROR_INVALID_HANDLE;
  if (!validDataKey(keyName) || !valueName || !needed) return ERROR_INVALID_PARAMETER;
  Key key;
  if (RegOpenKeyExA(
          HKEY_LOCAL_MACHINE,
          (std::string(kPrintersKey) + "\\" + handle->printerName + "\\PrinterDriverData\\" + keyName).c_str(), 0,
          KEY_READ, key.out()) != ERROR_SUCCESS)
    return ERROR_FILE_NOT_FOUND;
  DWORD valueSize = size;
  const LONG result = RegQueryValueExA(key.get(), valueName, nullptr, type, data, &valueSize);
  *needed = valueSize;
  return static_cast<DWORD>(result);
}

// Creates the named data key on its first use, so a value can be set without any preparation. Null
// data is accepted with size 0, which stores an empty value. The error code is the return value.
DWORD SetPrinterDataExA(HANDLE printer, LPCSTR keyName, LPCSTR valueName, DWORD type, LPBYTE data, DWORD size) {
  PrinterHandle* handle = lookup(printer);
  if (!handle || handle->xcv || handle->printerName.empty()) return ERROR_INVALID_HANDLE;
  if (!validDataKey(keyName) || !valueName || (!data && size > 0)) return ERROR_INVALID_PARAMETER;
  Key key;
  const LONG result = RegCreateKeyExA(
      HKEY_LOCAL_MACHINE,
      (std::string(kPrintersKey) + "\\" + handle->printerName + "\\PrinterDriverData\\" + keyName).c_str(), 0, nullptr,
      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.out(), nullptr);
  if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
  return static_cast<DWORD>(RegSetValueExA(key.get(), valueName, 0, type, data, size));
}

// Counterpart of GetPrinterDataA: the value goes directly into "PrinterDriverData", which is
// created if the printer has none yet. The caller's type is stored as given.
DWORD SetPrinterDataA(HANDLE printer, LPSTR valueName, DWORD type, LPBYTE data, DWORD size) {
  PrinterHandle* handle = lookup(printer);
  if (!handle || handle->xcv || handle->printerName.empty()) return ERROR_INVALID_HANDLE;
  if (!valueName || (!data && size > 0)) return ERROR_INVALID_PARAMETER;
  Key key;
  LONG result = RegCreateKeyExA(
      HKEY_LOCAL_MACHINE, (std::string(kPrintersKey) + "\\" + handle->printerName + "\\PrinterDriverData").c_str(), 0,
      nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.out(), nullptr);
  if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
  return static_cast<DWORD>(RegSetValueExA(key.get(), valueName, 0, type, data, size));
}

namespace {

// A key of the current user, not of the machine, so the default printer is chosen separately by
// user. SetDefaultPrinterA writes its "Device" value and GetDefaultPrinterA reads it.
constexpr const char* kWindowsKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";

}  // namespace

BOOL SetDefaultPrinterA(LPCSTR printerName) {
  std::string port;
  std::string stored;
  // The printer has to exist, and its stored name and port go into the value: "Office" on LPT1:
  // gives "Office,winspool,LPT1:".
  if (!printerName || !printerPort(printerName, port, &stored)) return fail(ERROR_INVALID_PRINTER_NAME);
  Key key;
  LONG result = RegCreateKeyExA(HKEY_CURRENT_USER, kWindowsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, key.out(), nullptr);
  if (result == ERROR_SUCCESS) result = writeString(key.get(), "Device", stored + ",winspool," + port);
  if (result != ERROR_SUCCESS) return fail(static_cast<DWORD>(result));
  return TRUE;
}

BOOL GetDefaultPrinterA(LPSTR buffer, LPDWORD size) {
  if (!size) return fail(ERROR_INVALID_PARAMETER);
  Key key;
  std::string device;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kWindowsKey, 0, KEY_READ, key.out()) == ERROR_SUCCESS)
    device = readString(key.get(), "Device");
  // Takes the text before the first comma, "Office" from "Office,winspool,LPT1:". Without a comma
  // find gives npos and the whole value is the name.
  std::string name = device.substr(0, device.find(','));
  std::string port;
  // The default may have been deleted since it was chosen, so it is looked up again. A missing
  // value, an empty name and a printer that is gone all give ERROR_FILE_NOT_FOUND.
  if (name.empty() || !printerPort(name, port, &name)) return fail(ERROR_FILE_NOT_FOUND);
  // Counts the terminator: "Office" needs 7. The size is written back on success and when the
  // buffer is too small, so a first call with a null buffer learns what to allocate.
  const DWORD needed = static_cast<DWORD>(name.size() + 1);
  if (!buffer || *size < needed) {
    *size = needed;
    return fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(buffer, name.c_str(), needed);
  *size = needed;
  return TRUE;
}

// Changes an existing printer's record: levels 8 and 9 store its device settings alone, level 2
// rewrites texts and numbers and may store the settings too. The printer's name isn't changed at
// level 2, and pPrinterName isn't read. The write is not undone if a later value fails.
BOOL SetPrinterA(HANDLE printer, DWORD level, LPBYTE info, DWORD command) {
  PrinterHandle* handle = lookup(printer);
  if (!handle || handle->xcv || handle->printerName.empty()) return fail(ERROR_INVALID_HANDLE);
  if (level != 2 && level != 7 && level != 8 && level != 9) return fail(ERROR_INVALID_LEVEL);
  if (!info || command != 0) return fail(ERROR_INVALID_PARAMETER);
  if ((handle->access & PRINTER_ACCESS_ADMINISTER) == 0) return fail(ERROR_ACCESS_DENIED);
  Key key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kPrintersKey) + "\\" + handle->printerName).c_str(), 0,
                    KEY_ALL_ACCESS, key.out()) != ERROR_SUCCESS)
    return fail(ERROR_INVALID_PRINTER_NAME);
  // Level 7 publishes the printer in a directory, which this spooler has not.
  if (level == 7) return TRUE;
  // The printer keeps its settings in the driver's wide form; a narrow
  // record too small to state its sizes is refused.
  auto keepDevmode = [&key](const DEVMODEA* given) -> LONG {
    const std::vector<BYTE> wide = wideDevmode(given);
    if (wide.empty()) return ERROR_INVALID_PARAMETER;
    return RegSetValueExA(key.get(), kPrinterDevmodeValue, 0, REG_BINARY, wide.data(), static_cast<DWORD>(wide.size()));
  };
  if (level == 8 || level == 9) {
    // One cast serves both levels, as PRINTER_INFO_8A and PRINTER_INFO_9A consist of the same
    // single pointer to the settings.
    const DEVMODEA* given = reinterpret_cast<const PRINTER_INFO_8A*>(info)->pDevMode;
    if (!given) return fail(ERROR_INVALID_PARAMETER);
    const LONG kept = keepDevmode(given);
    return kept == ERROR_SUCCESS ? TRUE : fail(static_cast<DWORD>(kept));
  }
  const auto* record = reinterpret_cast<const PRINTER_INFO_2A*>(info);
  if (!record->pPortName || !*record->pPortName || !record->pDriverName || !*record->pDriverName)
    return fail(ERROR_INVALID_PARAMETER);
  // Tested before the first value is written, so that bad settings refuse the call while the
  // record is still untouched. keepDevmode converts them again at the end.
  if (record->pDevMode && wideDevmode(record->pDevMode).empty()) return fail(ERROR_INVALID_PARAMETER);
  const LPCSTR texts[9] = {record->pShareName,      record->pPortName, record->pDriverName,
                           record->pComment,        record->pLocation, record->pSepFile,
                           record->pPrintProcessor, record->pDatatype, record->pParameters};
  LONG result = ERROR_SUCCESS;
  // The index is shifted by one because texts starts with the share name: i = 0 goes to
  // kTextValues[1], "Share Name". A null text is stored as an empty one, so it clears the old
  // value and doesn't keep it.
  for (int i = 0; i < 9 && result == ERROR_SUCCESS; ++i)
    result = writeString(key.get(), kTextValues[i + 1], texts[i] ? texts[i] : "");
  const DWORD numbers[5] = {record->Attributes | PRINTER_ATTRIBUTE_LOCAL, record->Priority, record->DefaultPriority,
                            record->StartTime, record->UntilTime};
  for (int i = 0; i < 5 && result == ERROR_SUCCESS; ++i) result = writeDword(key.get(), kNumberValues[i], numbers[i]);
  // None given keeps the printer's settings.
  if (result == ERROR_SUCCESS && record->pDevMode) result = keepDevmode(record->pDevMode);
  if (result != ERROR_SUCCESS) return fail(static_cast<DWORD>(result));
  return TRUE;
}

// Opens a document on the handle and returns the job's id, or 0 with the last error set. The
// handle is changed only after the job and its spool file exist, so a failure leaves it free for
// another try. A handle carries one document at a time.
DWORD StartDocPrinterA(HANDLE printer, DWORD level, LPBYTE docInfo) {
  PrinterHandle* handle = lookup(printer);
  if (!handle || handle->xcv || handle->printerName.empty()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (level != 1) {
    SetLastError(ERROR_INVALID_LEVEL);
    return 0;
  }
  if (!docInfo || handle->jobId != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto* info = reinterpret_cast<const DOC_INFO_1A*>(docInfo);
  JobRecord job;
  job.printer = handle->printerName;
  job.document = info->pDocName ? info->pDocName : "";
  job.datatype = info->pDatatype && *info->pDatatype ? info->pDatatype : "RAW";
  char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD computerSize = sizeof computer;
  if (GetComputerNameA(computer, &computerSize)) job.machine = std::string("\\\\") + computer;
  const char* user = std::getenv("USER");
  job.user = user ? user : "";
  job.status = JOB_STATUS_SPOOLING;
  // The spool file is made, and its writer's lock taken, while the record
  // is made: one registry write before the job's first byte, not two.
  platform::ScopedFd file;
  // Stays empty until the spool file was really created, so the clean-up after a failed createJob
  // removes just a file that this call made.
  std::string made;
  // The callback is given the new job's id and names the file after it: job 12 gets "12.spl" in
  // the spool folder. It returns an empty text if the file can't be opened or its lock can't be
  // taken.
  const DWORD result = createJob(job, [&file, &made](DWORD id) {
    const std::string path = spoolFolder() + "/" + std::to_string(id) + ".spl";
    // Truncation empties a file left under the same id. The mode gives access to the owner alone,
    // since the file holds the printed document, and O_CLOEXEC keeps programs started meanwhile
    // from inheriting the descriptor and with it the open file.
    file.reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!file) return std::string();
    made = path;
    return holdSpoolFile(file.get()) ? path : std::string();
  });
  if (result != ERROR_SUCCESS) {
    if (!made.empty()) ::unlink(made.c_str());
    SetLastError(result);
    return 0;
  }
  handle->jobId = job.id;
  handle->spoolFile = std::move(file);
  handle->spooled = 0;
  handle->writebackStarted = 0;
  // Only raw data can go to the port as it arrives. Jobs of another datatype are announced first
  // by EndDocPrinter, when the file is complete.
  handle->printsWhileSpooling = isRawDatatype(job.datatype);
  handle->announced = false;
  // An auto-reset event, first unset, whose name comes from the job's id so that the despooler can
  // find it. If it can't be made, WritePrinter finds the handle empty and just doesn't signal.
  if (handle->printsWhileSpooling)
    handle->dataWritten.reset(CreateEventA(nullptr, FALSE, FALSE, jobDataEventName(job.id).c_str()));
  return job.id;
}

// Appends to the spool file, then signals in a fixed order: the count is brought up to date, the
// event is set, the first bytes are announced, and the disk is started last. On a full disk the
// call fails but written still tells how much was taken.
BOOL WritePrinter(HANDLE printer, LPVOID data, DWORD size, LPDWORD written) {
  PrinterHandle* handle = lookup(printer);
  if (!handle || handle->xcv) return fail(ERROR_INVALID_HANDLE);
  if (!written || (!data && size > 0)) return fail(ERROR_INVALID_PARAMETER);
  *written = 0;
  if (handle->jobId == 0) return fail(ERROR_SPL_NO_STARTDOC);
  // Written as a subtraction so that the test itself can't overflow. With 0xFFFFFFF0 bytes
  // spooled, 0xF more are accepted and reach the limit exactly; 0x10 more are refused before
  // anything is written.
  if (handle->spooled > 0xFFFFFFFFu - size) return fail(ERROR_NOT_ENOUGH_MEMORY);
  const BYTE* bytes = static_cast<const BYTE*>(data);
  DWORD left = size;
  bool full = false;
  while (left > 0) {
    const ssize_t put = ::write(handle->spoolFile.get(), bytes, left);
    // A signal that interrupts the write before any byte went is no error, so the same write is
    // tried again. A short write is no error either: the loop goes on with the rest.
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      full = true;
      break;
    }
    bytes += put;
    left -= static_cast<DWORD>(put);
  }
  // What reached the spool file counts even when the rest did not: the
  // despooler may have sent it already, and a caller that writes the rest
  // again must not spool it twice.
  const DWORD put = size - left;
  handle->spooled += put;
  *written = put;
  // Set after the bytes are in the file, so a despooler that it wakes finds them there. An empty
  // write sets nothing.
  if (handle->dataWritten && put > 0) SetEvent(handle->dataWritten.get());
  // The first bytes wake the port's despooler (it may print the job while
  // it is written); whether it can reach the spooler shows at the end.
  if (handle->printsWhileSpooling && !handle->announced && put > 0) {
    // Marked before the message and whatever its result, so a spooler process that can't be
    // reached costs one attempt for a document and not one for a write.
    handle->announced = true;
    notifySpooler(Request::JobQueued, handle->jobId);
  }
  if (handle->spooled - handle->writebackStarted >= kWritebackStep) {
    // Only started, after the despooler heard of the data: a failure
    // shows in the flush of EndDocPrinter.
    ::sync_file_range(handle->spoolFile.get(), handle->writebackStarted, handle->spooled - handle->writebackStarted,
                      SYNC_FILE_RANGE_WRITE);
    handle->writebackStarted = handle->spooled;
  }
  return full ? fail(ERROR_DISK_FULL) : TRUE;
}

// Records nothing; it only checks that a document is open. Pages are counted by EndPagePrinter.
BOOL StartPagePrinter(HANDLE printer) {
  PrinterHandle* handle = lookup(printer);
  if (!handle || handle->xcv) return fail(ERROR_INVALID_HANDLE);
  if (handle->jobId == 0) return fail(ERROR_SPL_NO_STARTDOC);
  return TRUE;
}

// Stores where the page ends in the spool file. Pages of 300 and 200 bytes give the ends 300 and
// 500, and the number of entries is what jobInfo reports as TotalPages.
BOOL EndPagePrinter(HANDLE printer) {
  PrinterHandle* handle = lookup(printer);
  if (!handle || handle->xcv) return fail(ERROR_INVALID_HANDLE);
  if (handle->jobId == 0) return fail(ERROR_SPL_NO_STARTDOC);
  const DWORD result = updateJob(
      handle->jobId,
      [](JobRecord& job, DWORD end) {
        job.pageEnds.push_back(end);
        return true;
      },
      handle->spooled);
  return result == ERROR_SUCCESS ? TRUE : fail(result);
}

// Finishes the document in an order that matters: the data is flushed, the record loses its
// SPOOLING mark, the file and its lock are given up, and then the despooler is told. Otherwise a
// job could be taken for complete before its data was on the disk.
BOOL EndDocPrinter(HANDLE printer) {
  PrinterHandle* handle = lookup(printer);
  if (!handle || handle->xcv) return fail(ERROR_INVALID_HANDLE);
  if (handle->jobId == 0) return fail(ERROR_SPL_NO_STARTDOC);
  // Copied because closeDocument sets the handle's id to zero, while the message at the end still
  // needs it.
  const DWORD jobId = handle->jobId;
  // EINVAL means that the file's kind doesn't support syncing, which isn't a loss of data. Errors
  // of the writeback that WritePrinter started also come out here.
  const bool flushed = ::fsync(handle->spoolFile.get()) == 0 || errno == EINVAL;
  if (!flushed) {
    updateJob(jobId, &markDeleted, 0);
    closeDocument(*handle);
    return fail(ERROR_DISK_FULL);
  }
  DWORD result = updateJob(
      jobId,
      [](JobRecord& job, DWORD size) {
        job.size = size;
        // A job cancelled while it was written stays deleted; one that its
        // despooler holds ends there.
        if ((job.status & (JOB_STATUS_DELETED | JOB_STATUS_DELETING)) != 0) {
          // A cancelled job that no despooler holds has nobody left to end it, so the writer turns
          // DELETING into DELETED. If a despooler holds it, only SPOOLING is cleared and DELETING
          // stays for the despooler to see.
          if ((job.status & JOB_STATUS_DELETED) != 0 || job.stage == DespoolStage::None)
            job.status = (job.status & ~(JOB_STATUS_SPOOLING | JOB_STATUS_DELETING)) | JOB_STATUS_DELETED;
          else job.status &= ~JOB_STATUS_SPOOLING;
          return true;
        }
        job.status &= ~JOB_STATUS_SPOOLING;
        return true;
      },
      handle->spooled);
  closeDocument(*handle);
  if (result != ERROR_SUCCESS) return fail(result);
  // By now the document is closed and the record written. An error here tells the caller that the
  // spooler process wasn't reached or refused; it doesn't take the job back, and the handle is
  // ready for a new document.
  result = notifySpooler(Request::JobQueued, jobId);
  if (result != ERROR_SUCCESS) return fail(result);
  return TRUE;
}

// Reports one job through the two-call pattern: needed is set as soon as the job is found, also
// when the buffer is missing or too small. Position stays zero here, unlike in EnumJobsA.
BOOL GetJobA(HANDLE printer, DWORD jobId, DWORD level, LPBYTE jobBuffer, DWORD bufferSize, LPDWORD needed) {
  PrinterHandle* handle = lookup(printer);
  if (!handle || handle->xcv) return fail(ERROR_INVALID_HANDLE);
  if (!needed) return fail(ERROR_INVALID_PARAMETER);
  *needed = 0;
  if (level != 1 && level != 2) return fail(ERROR_INVALID_LEVEL);
  JobRecord job;
  if (!jobOfPrinter(*handle, jobId, job)) return fail(ERROR_INVALID_PARAMETER);
  const std::size_t textBytes = jobTextBytes(job, level);
  const std::size_t recordSize = level == 1 ? sizeof(JOB_INFO_1A) : sizeof(JOB_INFO_2A);
  *needed = static_cast<DWORD>(recordSize + textBytes);
  if (!jobBuffer || bufferSize < *needed) return fail(ERROR_INSUFFICIENT_BUFFER);
  if (level == 1) {
    RecordPacker<JOB_INFO_1A, char> packer(jobBuffer, 1, textBytes);
    packer.put(0, jobInfo1(job, packer));
  } else {
    RecordPacker<JOB_INFO_2A, char> packer(jobBuffer, 1, textBytes);
    packer.put(0, jobInfo2(job, packer));
  }
  return TRUE;
}

// Does up to two things in one call: a record at level 1 or 2 reports the pages printed, and a
// command controls the job. A record with command 0 ends after the report; level 0 with command 0
// has nothing to do and is refused as an invalid parameter.
BOOL SetJobA(HANDLE printer, DWORD jobId, DWORD level, LPBYTE info, DWORD command) {
  PrinterHandle* handle = lookup(printer);
  if (!handle || handle->xcv) return fail(ERROR_INVALID_HANDLE);
  if (level > 2) return fail(ERROR_INVALID_LEVEL);
  if (level != 0 && !info) return fail(ERROR_INVALID_PARAMETER);
  JobRecord job;
  if (!jobOfPrinter(*handle, jobId, job)) return fail(ERROR_INVALID_PARAMETER);
  DWORD result = ERROR_SUCCESS;
  if (level != 0) {
    // Of a record only the pages printed are taken: the report of a monitor
    // or print processor that knows how far the device has come.
    const DWORD printed = level == 1 ? reinterpret_cast<const JOB_INFO_1A*>(info)->PagesPrinted
                                     : reinterpret_cast<const JOB_INFO_2A*>(info)->PagesPrinted;
    result = updateJob(
        jobId,
        [](JobRecord& record, DWORD pages) {
          // Returns false if the number is already there, which marks the record as unchanged.
          if (record.pagesPrinted == pages) return false;
          record.pagesPrinted = pages;
          return true;
        },
        printed);
    if (result != ERROR_SUCCESS || command == 0) return result == ERROR_SUCCESS ? TRUE : fail(result);
  }
  // Set by the commands after which a waiting job may be printed again. The message is sent after
  // the switch, and only if the command succeeded.
  bool wake = false;
  switch (command) {
    case JOB_CONTROL_CANCEL:
    case JOB_CONTROL_DELETE:
      result = updateJob(
          jobId,
          [](JobRecord& record, DWORD) {
            // A job that has ended keeps its state, so a late cancel doesn't turn a printed job
            // into a deleted one.
            if (jobHasEnded(record.status)) return false;
            // A job being written or despooled ends when its writer or the
            // spooler process sees this; a waiting one ends now, also one
            // whose data all went and that waits for its last page.
            if ((record.status & JOB_STATUS_SPOOLING) != 0 || record.stage != DespoolStage::None)
              record.status |= JOB_STATUS_DELETING;
            else record.status = (record.status & ~(JOB_STATUS_ERROR | JOB_STATUS_PRINTING)) | JOB_STATUS_DELETED;
            return true;
          },
          0);
      // The record is read again because the callback may have chosen either mark. The file is
      // removed only for DELETED; under DELETING its writer or the despooler is still at work on
      // it.
      if (readJob(jobId, job) && (job.status & JOB_STATUS_DELETED) != 0 && !job.spoolFile.empty())
        ::unlink(job.spoolFile.c_str());
      break;
    case JOB_CONTROL_PAUSE:
      result = updateJob(
          jobId,
          [](JobRecord& record, DWORD) {
            // Sets the mark and wakes nobody. JOB_CONTROL_RESUME clears it and does wake the
            // spooler process, as the job may be next in the queue.
            record.status |= JOB_STATUS_PAUSED;
            return true;
          },
          0);
      break;
    case JOB_CONTROL_RESUME:
      result = updateJob(
          jobId,
          [](JobRecord& record, DWORD) {
            record.status &= ~JOB_STATUS_PAUSED;
            return true;
          },
          0);
      wake = true;
      break;
    case JOB_CONTROL_RESTART: {
      // A queued, paused or failed job is printed again from its first
      // byte. One that is being written, printed or cancelled is busy; a
      // printed or deleted one has no spool file left.
      DWORD refusal = ERROR_SUCCESS;
      result = updateJob(jobId, [&refusal](JobRecord& record) {
        if ((record.status & (JOB_STATUS_PRINTED | JOB_STATUS_DELETED)) != 0) refusal = ERROR_INVALID_PARAMETER;
        else if ((record.status & (JOB_STATUS_SPOOLING | JOB_STATUS_PRINTING | JOB_STATUS_DELETING)) != 0)
          refusal = ERROR_BUSY;
        if (refusal != ERROR_SUCCESS) return false;
        // Clears what the last attempt left behind, so that its reports and error aren't taken for
        // those of the new one. PAUSED isn't cleared: a paused job that is restarted still waits
        // for JOB_CONTROL_RESUME.
        record.status &= ~(JOB_STATUS_ERROR | JOB_STATUS_COMPLETE);
        record.controls = 0;
        record.error = 0;
        record.pagesPrinted = 0;
        return true;
      });
      if (result == ERROR_SUCCESS) result = refusal;
      wake = true;
      break;
    }
    case JOB_CONTROL_SENT_TO_PRINTER:
      result = updateJob(
          jobId,
          [](JobRecord& record, DWORD) {
            // Keeps the command as a bit at its own number, so several reports add up in one
            // field, which jobControls returns. The job isn't ended by this one.
            record.controls |= 1u << JOB_CONTROL_SENT_TO_PRINTER;
            record.status |= JOB_STATUS_COMPLETE;
            return true;
          },
          0);
      break;
    case JOB_CONTROL_LAST_PAGE_EJECTED:
      result = updateJob(
          jobId,
          [](JobRecord& record, DWORD) {
            record.controls |= 1u << JOB_CONTROL_LAST_PAGE_EJECTED;
            // The monitor's report does not make a failed or deleted job
            // printed; while the document is still ending at the port, its
            // end decides (a failure there outweighs the report).
            if (record.stage == DespoolStage::None &&
                (record.status & (JOB_STATUS_ERROR | JOB_STATUS_DELETED | JOB_STATUS_DELETING)) == 0) {
              record.status = (record.status & ~JOB_STATUS_PRINTING) | JOB_STATUS_PRINTED;
              countAllPagesPrinted(record);
            }
            return true;
          },
          0);
      // True only if the job counts as printed by now; then its data isn't needed any more. If the
      // document was still ending at the port, the file stays for the code that ends it.
      if (readJob(jobId, job) && (job.status & JOB_STATUS_PRINTED) != 0 && !job.spoolFile.empty())
        ::unlink(job.spoolFile.c_str());
      break;
    default:
      return fail(ERROR_INVALID_PARAMETER);
  }
  if (result != ERROR_SUCCESS) return fail(result);
  if (wake) notifySpooler(Request::JobQueued, jobId, false);
  return TRUE;
}

namespace {

// The records of EnumJobsA at one level, each with its place in the queue.
template <class Info>
BOOL packJobs(const std::vector<JobRecord>& list, DWORD level, DWORD firstJob, LPBYTE jobs, DWORD bufferSize,
              LPDWORD needed, LPDWORD returned, Info (*fill)(const JobRecord&, RecordPacker<Info, char>&)) {
  std::size_t textBytes = 0;
  for (const JobRecord& job : list) textBytes += jobTextBytes(job, level);
  RecordPacker<Info, char> packer(jobs, list.size(), textBytes);
  if (packer.size() > 0xFFFFFFFFu) return fail(ERROR_NOT_ENOUGH_MEMORY);
  *needed = static_cast<DWORD>(packer.size());
  if (packer.size() == 0) return TRUE;
  if (!jobs || bufferSize < packer.size()) return fail(ERROR_INSUFFICIENT_BUFFER);
  for (std::size_t i = 0; i < list.size(); ++i) {
    Info info = fill(list[i], packer);
    // Positions count from 1 over the printer's whole queue, not over the part returned: with
    // firstJob 2 the first record gets 2 + 0 + 1 = 3.
    info.Position = static_cast<DWORD>(firstJob + i + 1);
    packer.put(i, info);
  }
  *returned = static_cast<DWORD>(list.size());
  return TRUE;
}

}  // namespace

// Filters the jobs by the handle's printer first and cuts the range afterwards, so firstJob and
// count refer to this printer's queue and not to the whole spooler.
BOOL EnumJobsA(HANDLE printer, DWORD firstJob, DWORD count, DWORD level, LPBYTE jobs, DWORD bufferSize, LPDWORD needed,
               LPDWORD returned) {
  PrinterHandle* handle = lookup(printer);
  if (!handle || handle->xcv) return fail(ERROR_INVALID_HANDLE);
  if (!needed || !returned) return fail(ERROR_INVALID_PARAMETER);
  *needed = 0;
  *returned = 0;
  if (level != 1 && level != 2) return fail(ERROR_INVALID_LEVEL);
  std::vector<JobRecord> list;
  for (JobRecord& job : readJobs())
    if (equalsIgnoringCase(job.printer, handle->printerName)) list.push_back(std::move(job));
  // The minimum keeps the range within the list: with firstJob 5 and three jobs, three are dropped
  // and the call succeeds with none.
  list.erase(list.begin(), list.begin() + std::min<std::size_t>(firstJob, list.size()));
  if (list.size() > count) list.resize(count);
  if (level == 1) return packJobs<JOB_INFO_1A>(list, level, firstJob, jobs, bufferSize, needed, returned, &jobInfo1);
  return packJobs<JOB_INFO_2A>(list, level, firstJob, jobs, bufferSize, needed, returned, &jobInfo2);
}

BOOL EnumPortsA(LPSTR serverName, DWORD level, LPBYTE ports, DWORD bufferSize, LPDWORD needed, LPDWORD returned) {
  if (!isLocalServer(serverName)) return fail(RPC_S_SERVER_UNAVAILABLE);
  return enumPorts<char, PORT_INFO_1A, PORT_INFO_2A>(level, ports, bufferSize, needed, returned, &sameText);
}

BOOL EnumPortsW(LPWSTR serverName, DWORD level, LPBYTE ports, DWORD bufferSize, LPDWORD needed, LPDWORD returned) {
  // A null name becomes an empty text here, which isLocalServer takes for the local spooler just
  // like null.
  std::string server = narrow(serverName);
  if (!isLocalServer(server.c_str())) return fail(RPC_S_SERVER_UNAVAILABLE);
  return enumPorts<char16_t, PORT_INFO_1W, PORT_INFO_2W>(level, ports, bufferSize, needed, returned, &wide);
}

// The monitor is asked through the spooler process, and the window isn't passed on. The result is
// first the outcome of the call and then the spooler's answer; both must be ERROR_SUCCESS.
BOOL AddPortA(LPSTR serverName, HWND, LPSTR monitorName) {
  if (!isLocalServer(serverName)) return fail(RPC_S_SERVER_UNAVAILABLE);
  if (!monitorName || !*monitorName) return fail(ERROR_INVALID_PARAMETER);
  Message request;
  request.put(static_cast<DWORD>(Request::AddPort)).put(std::string(monitorName));
  Message reply;
  DWORD result = call(request, reply);
  if (result != ERROR_SUCCESS) return fail(result);
  result = reply.number();
  if (reply.bad()) return fail(RPC_S_SERVER_UNAVAILABLE);
  if (result != ERROR_SUCCESS) return fail(result);
  return TRUE;
}

namespace {

// The spooler's table of a monitor's user-interface library.
struct MonitorUiTable {
  DWORD size;
  BOOL (*addPortUi)(LPCWSTR, HWND, LPCWSTR, LPWSTR*);
  BOOL (*configurePortUi)(LPCWSTR, HWND, LPCWSTR);
  BOOL (*deletePortUi)(LPCWSTR, HWND, LPCWSTR);
};

// Runs the port's dialog function of its monitor's user-interface library.
BOOL runPortUi(LPSTR serverName, HWND window, LPSTR portName, bool deleting) {
  if (!isLocalServer(serverName)) return fail(RPC_S_SERVER_UNAVAILABLE);
  if (!portName || !*portName) return fail(ERROR_INVALID_PARAMETER);
  std::string object = std::string(",XcvPort ") + portName;
  PRINTER_DEFAULTSA defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  HANDLE xcv = nullptr;
  if (!OpenPrinterA(object.data(), &xcv, &defaults)) return FALSE;
  WCHAR name[MAX_PATH] = {};
  DWORD needed = 0;
  DWORD status = 0;
  // The size offered leaves out the last character of the zeroed array, so the name is terminated
  // even if the answer fills it: 260 characters are 520 bytes, of which 518 are offered.
  const BOOL reached = XcvDataW(xcv, u"MonitorUI", nullptr, 0, reinterpret_cast<PBYTE>(name),
                                sizeof name - sizeof(WCHAR), &needed, &status);
  ClosePrinter(xcv);
  if (!reached) return FALSE;
  // The question got through, but the monitor gave an error or an empty name; both are taken to
  // mean that the port has no dialogs.
  if (status != ERROR_SUCCESS || !name[0]) return fail(ERROR_NOT_SUPPORTED);
  const std::string library = narrow(name);
  HMODULE module = LoadLibraryA(library.c_str());
  if (!module) return FALSE;
  BOOL result = FALSE;
  auto initialize = reinterpret_cast<const MonitorUiTable* (*)()>(
      reinterpret_cast<void*>(GetProcAddress(module, "InitializePrintMonitorUI")));
  const MonitorUiTable* table = initialize ? initialize() : nullptr;
  // The size is tested before a function pointer is read: a shorter table would end before the
  // fields used below.
  if (!table || table->size < sizeof(MonitorUiTable)) {
    SetLastError(ERROR_NOT_SUPPORTED);
  } else {
    // Both texts are kept in variables so that their pointers stay valid during the call. A null
    // server is passed on as null, not as an empty text.
    const std::u16string server = serverName ? wide(serverName) : std::u16string();
    const std::u16string port = wide(portName);
    auto call = deleting ? table->deletePortUi : table->configurePortUi;
    result = call(serverName ? server.c_str() : nullptr, window, port.c_str());
  }
  // FreeLibrary may change the last error, so the one left by the dialog function is saved and put
  // back. The table belongs to the library and mustn't be used after it is freed.
  const DWORD error = GetLastError();
  FreeLibrary(module);
  SetLastError(error);
  return result;
}

}  // namespace

BOOL ConfigurePortA(LPSTR serverName, HWND window, LPSTR portName) {
  return runPortUi(serverName, window, portName, false);
}

BOOL DeletePortA(LPSTR serverName, HWND window, LPSTR portName) {
  return runPortUi(serverName, window, portName, true);
}

// Sends a named question with its input through an open channel. Two results come back: the return
// value says whether the question got through, and status holds the monitor's own answer. If the
// call fails, status, needed and the output are left unwritten.
BOOL XcvDataW(HANDLE xcv, LPCWSTR dataName, PBYTE input, DWORD inputSize, PBYTE output, DWORD outputSize, PDWORD needed,
              PDWORD status) {
  PrinterHandle* handle = lookup(xcv);
  if (!handle || !handle->xcv) return fail(ERROR_INVALID_HANDLE);
  if (!dataName || !needed || !status || (!input && inputSize > 0) || (!output && outputSize > 0))
    return fail(ERROR_INVALID_PARAMETER);
  std::size_t nameLength = 0;
  while (dataName[nameLength]) ++nameLength;
  Message request;
  // The name travels as bytes without its terminator: "MonitorUI" is 9 units, so 18 bytes. Only
  // the size of the output buffer is sent, as the other process can't write to it.
  request.put(static_cast<DWORD>(Request::XcvData))
      .put(handle->xcvHandle)
      .put(dataName, nameLength * sizeof(WCHAR))
      .put(input, inputSize)
      .put(outputSize);
  Message reply;
  // No spooler process is started for this: the channel's number was given out by the one that was
  // running, and a new one wouldn't know it.
  const DWORD result = call(request, reply, false);
  if (result != ERROR_SUCCESS) return fail(result);
  const DWORD error = reply.number();
  const DWORD answer = reply.number();
  const DWORD size = reply.number();
  const std::string bytes = reply.text();
  // More bytes than the caller's buffer holds are treated as a broken reply, which keeps the copy
  // below within the buffer. The size in needed may well be larger than that buffer: it tells what
  // the monitor wanted to return.
  if (reply.bad() || bytes.size() > outputSize) return fail(RPC_S_SERVER_UNAVAILABLE);
  if (error != ERROR_SUCCESS) return fail(error);
  *status = answer;
  *needed = size;
  if (!bytes.empty()) std::memcpy(output, bytes.data(), bytes.size());
  return TRUE;
}

namespace platform::spooler {

// False means that the job has no readable record, and status is then left as it was.
bool jobStatus(DWORD jobId, DWORD& status) {
  JobRecord job;
  if (!readJob(jobId, job)) return false;
  status = job.status;
  return true;
}

// Zero stands for "no error" as well as for an unknown job; a caller that must tell them apart
// asks jobStatus.
DWORD jobError(DWORD jobId) {
  JobRecord job;
  return readJob(jobId, job) ? job.error : 0;
}

bool jobUnanswered(DWORD jobId) {
  JobRecord job;
  return readJob(jobId, job) && job.unanswered != 0;
}

DWORD jobControls(DWORD jobId) {
  JobRecord job;
  return readJob(jobId, job) ? job.controls : 0;
}

// Checks the state, waits once and checks again, so the result comes from the record and not from
// the event. True means that the job ended, in whichever way; status tells how. A job that had
// ended already is reported even if the event couldn't be made.
bool waitForJobEnd(DWORD jobId, DWORD milliseconds, DWORD& status) {
  // Made before the state is read: an end written after the read sets it.
  ScopedHandle event(CreateEventA(nullptr, TRUE, FALSE, jobEndEventName(jobId).c_str()));
  if (!jobStatus(jobId, status)) return false;
  if (jobHasEnded(status)) return true;
  if (!event) return false;
  WaitForSingleObject(event.get(), milliseconds);
  return jobStatus(jobId, status) && jobHasEnded(status);
}

namespace {

// Waits, at most the given time, until the job's record satisfies `done`;
// false on time-out or for an unknown job.
bool waitForJob(DWORD jobId, DWORD milliseconds, const std::function<bool(const JobRecord&)>& done) {
  ScopedHandle changed(CreateEventA(nullptr, TRUE, FALSE, jobChangedEventName(jobId).c_str()));
  if (!changed) return false;
  const DWORD start = GetTickCount();
  for (;;) {
    // Reset before the read, not after: a change written after the read sets the event again and
    // the wait returns at once. The other way round, a change between the read and the reset would
    // be lost until the time ran out.
    ResetEvent(changed.get());
    JobRecord job;
    if (!readJob(jobId, job)) return false;
    if (done(job)) return true;
    // The subtraction is unsigned and so survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10
    // it gives 32 milliseconds. What remains of the time is computed anew after a wake-up that
    // didn't satisfy the condition.
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= milliseconds) return false;
    WaitForSingleObject(changed.get(), milliseconds - elapsed);
  }
}

}  // namespace

// The bits must be set together in one reading of the record; with bits 0 the first reading is
// enough. A state that comes and goes between two readings isn't seen. After a time-out status
// still holds the last one read.
bool waitForJobStatus(DWORD jobId, DWORD bits, DWORD milliseconds, DWORD& status) {
  return waitForJob(jobId, milliseconds, [&](const JobRecord& job) {
    status = job.status;
    return (status & bits) == bits;
  });
}

// Stops early if the job ends, since no more pages will come: a job that ended after 2 of 3 pages
// returns false at once, with 2 in printed.
bool waitForJobPages(DWORD jobId, DWORD pages, DWORD milliseconds, DWORD& printed) {
  waitForJob(jobId, milliseconds, [&](const JobRecord& job) {
    printed = job.pagesPrinted;
    return printed >= pages || jobHasEnded(job.status);
  });
  return printed >= pages;
}

namespace {

constexpr int kSpoolerPings = 3;

// The process id of the spooler process, started first when `start` is
// set and none listens; 0 when none answers.
DWORD pingSpooler(bool start) {
  Message request;
  request.put(static_cast<DWORD>(Request::Ping));
  Message reply;
  if (call(request, reply, start) != ERROR_SUCCESS) return 0;
  reply.number();
  const DWORD pid = reply.number();
  return reply.bad() ? 0 : pid;
}

}  // namespace

DWORD spoolerProcessId() { return pingSpooler(false); }

// Waits for the job's end and for the spooler process's end together. If the process ends first,
// the caller is told, a new one is started and its id passed on, and the wait goes on within the
// same time limit. If no spooler process holds the mutex at the start, the same path starts one.
bool waitForJobEnd(DWORD jobId, DWORD milliseconds, DWORD& status, const std::function<void()>& spoolerEnded,
                   const std::function<void(DWORD)>& spoolerRunning) {
  // Both made before the state is read: an end written after the read
  // sets the event, and the spooler process holds the mutex from before it
  // takes any job until it ends.
  ScopedHandle end(CreateEventA(nullptr, TRUE, FALSE, jobEndEventName(jobId).c_str()));
  ScopedHandle running(CreateMutexA(nullptr, FALSE, kRunningMutexName));
  if (!end || !running) return false;
  const DWORD start = GetTickCount();
  bool watchSpooler = true;
  for (;;) {
    if (!jobStatus(jobId, status)) return false;
    if (jobHasEnded(status)) return true;
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= milliseconds) return false;
    const HANDLE handles[2] = {end.get(), running.get()};
    // The job's event comes first in the array, so it wins if both are ready. Getting the second
    // handle means owning the mutex, normally or as abandoned, and that is the sign that its
    // holder is gone; an event or a time-out goes back to the checks at the top.
    const DWORD woke = WaitForMultipleObjects(watchSpooler ? 2 : 1, handles, FALSE, milliseconds - elapsed);
    if (woke != WAIT_OBJECT_0 + 1 && woke != WAIT_ABANDONED_0 + 1) continue;
    // The spooler process ended: the next one takes the mutex at its start.
    ReleaseMutex(running.get());
    // The process may have ended the job just before it ended itself; read again, such a job
    // doesn't lead to a needless restart.
    if (!jobStatus(jobId, status)) return false;
    if (jobHasEnded(status)) return true;
    if (spoolerEnded) spoolerEnded();
    // The mutex comes as the process's threads end, while its socket may
    // still take a connection that its end then resets: asked again, it is
    // gone (or its successor answers).
    DWORD pid = 0;
    for (int attempt = 0; attempt < kSpoolerPings && pid == 0; ++attempt) pid = pingSpooler(true);
    if (spoolerRunning) spoolerRunning(pid);
    if (pid == 0) return false;
    // One that could not take the mutex (another waiter held it past the
    // process's wait) is not watched: its end would go unseen, not the job's.
    const DWORD free = WaitForSingleObject(running.get(), 0);
    if (free == WAIT_OBJECT_0 || free == WAIT_ABANDONED) {
      ReleaseMutex(running.get());
      watchSpooler = false;
    }
  }
}

// True means that no spooler process is left to wait for: either it reported its end in time, or
// the request didn't get an answer of success, which is taken as nothing running.
bool stopSpooler(DWORD milliseconds) {
  ScopedHandle stopped(CreateEventA(nullptr, TRUE, FALSE, kStoppedEventName));
  // The event is manual-reset and may still be set from an earlier stop. It has to be cleared
  // before the request is sent: cleared afterwards, it could wipe out the very signal that is
  // awaited.
  if (stopped) ResetEvent(stopped.get());
  if (notifySpooler(Request::Stop, 0, false) != ERROR_SUCCESS) return true;
  return stopped && WaitForSingleObject(stopped.get(), milliseconds) == WAIT_OBJECT_0;
}

}  // namespace platform::spooler
