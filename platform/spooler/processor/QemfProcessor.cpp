// The print processor of the page-journal datatype "QEMF": it reads a
// spooled job's journal, checks it whole, and replays it page by page into
// a device context of the job's printer made from the journal's devmode,
// whose driver then renders each page directly. The processor makes the
// job's copies (collated or not), its pages per sheet and its posters (each
// page enlarged over a grid of sheets, one tile a sheet), as the job header
// asks: the driver renders each page once. A journal that fails its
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

#include <algorithm>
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

// The words of the job header's item `id` (none when it has no such item).
std::vector<DWORD> jobItem(const JournalReader& journal, DWORD id) {
  std::vector<DWORD> words;
  for (const Record& record : journal.records()) {
    if (record.type != REC_JOBHEADER) continue;
    DWORD pos = sizeof(JobHeaderRecord);
    while (pos + 8 <= record.size) {
      const DWORD item = record.word(pos), size = record.word(pos + 4);
      if (item == ITEM_END || size < 8) break;
      if (item == id) {
        for (DWORD at = pos + 8; at + 4 <= pos + size && at + 4 <= record.size; at += 4)
          words.push_back(record.word(at));
        return words;
      }
      pos += size;
    }
    break;
  }
  return words;
}

// The devmode fields each page's table entry carries (the job header's
// field list): (devmode offset, size) pairs in entry order after the offset.
std::vector<std::pair<DWORD, DWORD>> pageFields(const JournalReader& journal) {
  std::vector<std::pair<DWORD, DWORD>> fields;
  const std::vector<DWORD> words = jobItem(journal, ITEM_FIELDS);
  for (std::size_t i = 1; !words.empty() && i <= words[0] && i < words.size(); ++i)
    fields.emplace_back(words[i] >> 16, words[i] & 0xFFFF);
  return fields;
}

// What the job asks of the processor: its copies, collated or not, and its
// pages per sheet in a grid of columns by rows (the driver lays the grid
// out for the job's orientation), or its poster: each page enlarged to
// poster columns by poster rows sheets, the tiles of the mask's set bits
// left out.
struct Layout {
  DWORD copies = 1;
  bool collate = false;
  DWORD pagesPerSheet = 1;
  DWORD columns = 1;
  DWORD rows = 1;
  DWORD posterColumns = 0;  // 0: no poster
  DWORD posterRows = 0;
  DWORD skippedTiles = 0;
};

// One sheet of the job: the pages from `first` on, or tile `tile` of page
// `first`'s poster.
struct SheetOf {
  std::size_t first = 0;
  int tile = -1;
};

// A job's values are outside input: copies beyond what a devmode holds and
// grids that cannot hold their pages fall back to one of each.
constexpr DWORD kMaxCopies = 0x7FFF;
constexpr DWORD kMaxGrid = 16;
// A poster's tile flags have room for four rows of four.
constexpr DWORD kMaxPosterSide = 4;
constexpr DWORD kMaxTiles = 16;
constexpr DWORD kCollated = 1;  // the devmode's dmCollate

Layout layoutOf(const JournalReader& journal) {
  Layout layout;
  const std::vector<DWORD> copies = jobItem(journal, ITEM_COPIES);
  if (!copies.empty() && copies[0] >= 1) layout.copies = copies[0] > kMaxCopies ? kMaxCopies : copies[0];
  const std::vector<DWORD> collate = jobItem(journal, ITEM_COLLATE);
  layout.collate = !collate.empty() && collate[0] == kCollated;
  const std::vector<DWORD> nup = jobItem(journal, ITEM_NUP);
  if (nup.size() >= 3 && nup[0] > 1 && nup[1] >= 1 && nup[2] >= 1 && nup[1] <= kMaxGrid && nup[2] <= kMaxGrid &&
      nup[0] <= nup[1] * nup[2]) {
    layout.pagesPerSheet = nup[0];
    layout.columns = nup[1];
    layout.rows = nup[2];
  }
  const std::vector<DWORD> poster = jobItem(journal, ITEM_POSTER);
  const std::vector<DWORD> tiles = jobItem(journal, ITEM_TILES);
  if (poster.size() >= 2 && poster[0] >= 1 && poster[1] >= 1 && poster[0] <= kMaxPosterSide &&
      poster[1] <= kMaxPosterSide && poster[0] * poster[1] > 1) {
    layout.posterRows = poster[0];
    layout.posterColumns = poster[1];
    // The mask of a tile count other than the grid's names other tiles:
    // then every tile prints.
    const DWORD count = poster[0] * poster[1];
    if (tiles.size() >= 2 && tiles[0] == count)
      layout.skippedTiles = tiles[1] & (count >= kMaxTiles ? 0xFFFFu : (1u << count) - 1u);
    layout.pagesPerSheet = layout.columns = layout.rows = 1;
  }
  return layout;
}

// The job's sheets in the order a copy prints them.
std::vector<SheetOf> sheetsOf(const JournalReader& journal, const Layout& layout) {
  std::vector<SheetOf> sheets;
  const std::size_t pages = journal.pages().size();
  if (layout.posterColumns) {
    const int tiles = static_cast<int>(layout.posterColumns * layout.posterRows);
    for (std::size_t page = 0; page < pages; ++page)
      for (int tile = 0; tile < tiles; ++tile)
        if (!(layout.skippedTiles & (1u << tile))) sheets.push_back(SheetOf{page, tile});
    return sheets;
  }
  for (std::size_t first = 0; first < pages; first += layout.pagesPerSheet) sheets.push_back(SheetOf{first, -1});
  return sheets;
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

DWORD lastErrorOr(DWORD fallback) { return GetLastError() ? GetLastError() : fallback; }

// A poster's tile: its part of the page, the page enlarged to the poster's
// columns and rows of sheets (tiles numbered along the rows), clipped to
// the sheet.
void playTile(HDC dc, const JournalReader& journal, const Layout& layout, const SheetOf& sheet, int width, int height) {
  const int columns = static_cast<int>(layout.posterColumns), rows = static_cast<int>(layout.posterRows);
  const int column = sheet.tile % columns, row = sheet.tile / columns;
  const int saved = SaveDC(dc);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, width, height, nullptr);
  SetViewportExtEx(dc, width * columns, height * rows, nullptr);
  SetViewportOrgEx(dc, -column * width, -row * height, nullptr);
  HRGN clip = CreateRectRgn(0, 0, width, height);
  {
    platform::spooler::processor::JournalReplay player(dc, clip);
    player.playPage(journal, journal.pages()[sheet.first]);
  }
  DeleteObject(clip);
  RestoreDC(dc, saved);
}

// One sheet: a poster's tile, or the pages from `first` on, as many as it
// holds, each scaled to its cell of the grid (whole, its proportions kept,
// centred) and clipped to it, in order along the rows. One page a sheet
// plays as the page stands.
DWORD playSheet(HDC dc, const JournalReader& journal, const Layout& layout, const SheetOf& sheet) {
  if (StartPage(dc) <= 0) return lastErrorOr(ERROR_GEN_FAILURE);
  const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
  if (sheet.tile >= 0 && width > 0 && height > 0) {
    // A drawing call that fails spoils its sheet, not the job.
    playTile(dc, journal, layout, sheet, width, height);
    if (EndPage(dc) <= 0) return lastErrorOr(ERROR_GEN_FAILURE);
    return ERROR_SUCCESS;
  }
  const std::size_t first = sheet.first;
  const std::size_t end = std::min(journal.pages().size(), first + layout.pagesPerSheet);
  // A drawing call that fails spoils its page, not the job.
  for (std::size_t i = first; i < end; ++i) {
    const Page& page = journal.pages()[i];
    if (layout.pagesPerSheet == 1 || width <= 0 || height <= 0) {
      platform::spooler::processor::JournalReplay player(dc);
      player.playPage(journal, page);
      continue;
    }
    const int slot = static_cast<int>(i - first);
    const int columns = static_cast<int>(layout.columns), rows = static_cast<int>(layout.rows);
    const RECT cell{width * (slot % columns) / columns, height * (slot / columns) / rows,
                    width * (slot % columns + 1) / columns, height * (slot / columns + 1) / rows};
    const int cellWidth = cell.right - cell.left, cellHeight = cell.bottom - cell.top;
    // The scale of the narrower fit, as the fraction cellWidth / width or
    // cellHeight / height.
    const bool byWidth = static_cast<long long>(cellWidth) * height <= static_cast<long long>(cellHeight) * width;
    const int placedWidth = byWidth ? cellWidth : static_cast<int>(static_cast<long long>(width) * cellHeight / height);
    const int placedHeight =
        byWidth ? static_cast<int>(static_cast<long long>(height) * cellWidth / width) : cellHeight;
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, width, height, nullptr);
    SetViewportExtEx(dc, std::max(1, placedWidth), std::max(1, placedHeight), nullptr);
    SetViewportOrgEx(dc, cell.left + (cellWidth - placedWidth) / 2, cell.top + (cellHeight - placedHeight) / 2,
                     nullptr);
    HRGN clip = CreateRectRgn(cell.left, cell.top, cell.right, cell.bottom);
    {
      platform::spooler::processor::JournalReplay player(dc, clip);
      player.playPage(journal, page);
    }
    DeleteObject(clip);
    RestoreDC(dc, saved);
  }
  if (EndPage(dc) <= 0) return lastErrorOr(ERROR_GEN_FAILURE);
  return ERROR_SUCCESS;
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
  // The journal keeps the driver's wide record; the context is asked for
  // with the narrow one, which the driver gets widened again.
  const auto* recorded = reinterpret_cast<const DEVMODEW*>(devmode.data());
  if (devmode.size() < sizeof(DEVMODEW) ||
      static_cast<std::size_t>(recorded->dmSize) + recorded->dmDriverExtra > devmode.size())
    return failWith(ERROR_INVALID_DATA);
  const std::vector<BYTE> settings = platform::spooler::narrowDevmode(devmode.data());
  if (settings.empty()) return failWith(ERROR_INVALID_DATA);
  HDC dc =
      CreateDCA("WINSPOOL", processor.printer.c_str(), nullptr, reinterpret_cast<const DEVMODEA*>(settings.data()));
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
    const Layout layout = layoutOf(journal);
    const std::vector<SheetOf> sheets = sheetsOf(journal, layout);
    // Collated: the whole document once per copy; else each sheet its
    // copies in a row.
    const std::size_t rounds = layout.collate ? layout.copies : 1;
    const std::size_t repeats = layout.collate ? 1 : layout.copies;
    DWORD error = ERROR_SUCCESS;
    for (std::size_t round = 0; round < rounds && error == ERROR_SUCCESS; ++round)
      for (std::size_t sheet = 0; sheet < sheets.size() && error == ERROR_SUCCESS; ++sheet)
        for (std::size_t repeat = 0; repeat < repeats && error == ERROR_SUCCESS; ++repeat)
          error = playSheet(dc, journal, layout, sheets[sheet]);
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
  if (!printerName || !data || !data->pSpoolFile || !data->pDatatype || narrow(data->pDatatype) != "QEMF") {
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
