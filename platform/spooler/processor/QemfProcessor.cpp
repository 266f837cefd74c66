// The print processor of the page-journal datatype "QEMF": it reads a
// spooled job's journal, checks it whole, and replays it page by page into
// a device context of the job's printer made from the journal's devmode,
// whose driver then renders each page directly. A journal that fails its
// check prints nothing and fails the job with ERROR_INVALID_DATA.
#include "platform/base/scoped.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"
#include "platform/spooler/journal/JournalReader.h"
#include "platform/spooler/processor/JournalReplay.h"
#include "platform/spooler/spooler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace platform::spooler::qemf;

constexpr char16_t kDatatype[] = u"QEMF";

struct Processor {
  std::string printer;
  std::string document;
  std::string spoolFile;
  DWORD jobId = 0;
};

bool readFile(const std::string& path, std::vector<BYTE>& bytes) {
  platform::ScopedFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) return false;
  bytes.clear();
  BYTE buffer[65536];
  while (true) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (bytes.size() + static_cast<std::size_t>(got) > kMaxJournal) return false;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
}

// The devmode fields each page's table entry carries (the job header's
// field list): (devmode offset, size) pairs in entry order after the offset.
std::vector<std::pair<DWORD, DWORD>> pageFields(const JournalReader& journal) {
  std::vector<std::pair<DWORD, DWORD>> fields;
  for (const Record& record : journal.records()) {
    if (record.type != REC_JOBHEADER) continue;
    DWORD pos = sizeof(JobHeaderRecord);
    while (pos + 8 <= record.size) {
      const DWORD id = record.word(pos), size = record.word(pos + 4);
      if (id == ITEM_END || size < 8) break;
      if (id == ITEM_FIELDS) {
        const DWORD count = record.word(pos + 8);
        for (DWORD i = 0; i < count; ++i) {
          const DWORD descriptor = record.word(pos + 12 + 4 * i);
          fields.emplace_back(descriptor >> 16, descriptor & 0xFFFF);
        }
      }
      pos += size;
    }
    break;
  }
  return fields;
}

// The devmode in force at the page's start: the last devmode record before
// it or at its head.
bool devmodeFor(const JournalReader& journal, const Page& page, std::vector<BYTE>& devmode) {
  bool found = false;
  for (std::size_t i = 0; i < page.endRecord; ++i) {
    const Record& record = journal.records()[i];
    if (record.type == REC_PAGEHEADER && i >= page.firstRecord) break;
    if (record.type != REC_DEVMODE) continue;
    devmode.assign(record.bytes + sizeof(RecordHeader), record.bytes + record.size);
    found = true;
  }
  return found;
}

void applyPageValues(const JournalReader& journal, const Page& page, std::vector<BYTE>& devmode) {
  const DWORD values[3] = {page.entry.content, page.entry.colorMode, page.entry.halftoning};
  const auto fields = pageFields(journal);
  const std::size_t carried = (journal.entrySize() - 4u) / 4u;
  for (std::size_t i = 0; i < fields.size() && i < carried && i < 3; ++i) {
    const auto [offset, size] = fields[i];
    if (size == 4 && offset + 4u <= devmode.size()) std::memcpy(devmode.data() + offset, &values[i], 4);
  }
}

BOOL failWith(DWORD error) {
  SetLastError(error);
  return FALSE;
}

BOOL replay(const Processor& processor) {
  std::vector<BYTE> bytes;
  if (!readFile(processor.spoolFile, bytes)) return failWith(ERROR_FILE_NOT_FOUND);
  JournalReader journal;
  if (!journal.open(bytes.data(), bytes.size())) {
    std::fprintf(stderr, "QEMF print processor: job %u: %s\n", processor.jobId, journal.problem().c_str());
    return failWith(journal.error());
  }
  if (journal.pages().empty()) return TRUE;
  // The device context takes the first page's settings; every page is
  // played with them.
  std::vector<BYTE> devmode;
  if (!devmodeFor(journal, journal.pages().front(), devmode)) return failWith(ERROR_INVALID_DATA);
  applyPageValues(journal, journal.pages().front(), devmode);
  HDC dc = CreateDCA("WINSPOOL", processor.printer.c_str(), nullptr, reinterpret_cast<const DEVMODEA*>(devmode.data()));
  if (!dc) return FALSE;
  if (!platform::gdi::printerDriverModule(dc)) {
    DeleteDC(dc);
    return failWith(ERROR_UNKNOWN_PRINTER_DRIVER);
  }
  DOCINFOA doc{sizeof(DOCINFOA), processor.document.c_str(), nullptr, nullptr, 0};
  BOOL result = TRUE;
  if (StartDocA(dc, &doc) <= 0) {
    result = FALSE;
  } else {
    DWORD error = ERROR_SUCCESS;
    for (const Page& page : journal.pages()) {
      if (StartPage(dc) <= 0) {
        error = GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
        break;
      }
      {
        platform::spooler::processor::JournalReplay player(dc);
        player.playPage(journal, page);
      }
      if (EndPage(dc) <= 0) {
        error = GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
        break;
      }
    }
    if (error != ERROR_SUCCESS) {
      AbortDoc(dc);
      SetLastError(error);
      result = FALSE;
    } else if (EndDoc(dc) <= 0) {
      result = FALSE;
    }
  }
  const DWORD error = GetLastError();
  DeleteDC(dc);
  if (!result) SetLastError(error ? error : ERROR_GEN_FAILURE);
  return result;
}

std::string narrow(LPCWSTR text) {
  return text ? platform::resources::toAnsi(reinterpret_cast<const char16_t*>(text)) : std::string();
}

}  // namespace

extern "C" BOOL EnumPrintProcessorDatatypesW(LPWSTR, LPWSTR, DWORD level, LPBYTE datatypes, DWORD bufferSize,
                                             LPDWORD needed, LPDWORD returned) {
  if (level != 1) return failWith(ERROR_INVALID_LEVEL);
  if (!needed || !returned) return failWith(ERROR_INVALID_PARAMETER);
  const DWORD size = sizeof(DATATYPES_INFO_1W) + sizeof kDatatype;
  *needed = size;
  *returned = 0;
  if (!datatypes || bufferSize < size) return failWith(ERROR_INSUFFICIENT_BUFFER);
  auto* name = reinterpret_cast<LPWSTR>(datatypes + sizeof(DATATYPES_INFO_1W));
  std::memcpy(name, kDatatype, sizeof kDatatype);
  DATATYPES_INFO_1W record{name};
  std::memcpy(datatypes, &record, sizeof record);
  *returned = 1;
  return TRUE;
}

extern "C" HANDLE OpenPrintProcessor(LPWSTR printerName, PRINTPROCESSOROPENDATA* data) {
  if (!printerName || !data || !data->pSpoolFile || !data->pDatatype ||
      narrow(data->pDatatype) != "QEMF") {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto processor = std::make_unique<Processor>();
  processor->printer = narrow(printerName);
  processor->document = narrow(data->pDocumentName);
  processor->spoolFile = data->pSpoolFile;
  processor->jobId = data->JobId;
  return processor.release();
}

extern "C" BOOL PrintDocumentOnPrintProcessor(HANDLE handle, LPWSTR) {
  if (!handle) return failWith(ERROR_INVALID_HANDLE);
  return replay(*static_cast<Processor*>(handle));
}

extern "C" BOOL ClosePrintProcessor(HANDLE handle) {
  if (!handle) return failWith(ERROR_INVALID_HANDLE);
  delete static_cast<Processor*>(handle);
  return TRUE;
}
