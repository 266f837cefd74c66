/*
 * Asks the spooler and the driver for a printer's records and measures its papers by setting each
 * paper code in the settings record and creating a device context from it. The two public paper
 * questions load this list when `m_pPaperIDs` is still null and then search it in memory. Loading
 * gathers its results in locals and stores them at the very end, so a failure on the way leaves
 * the object unloaded and the next question tries again. Small holder classes close handles and
 * unlock or free blocks on the early returns.
 */
#include "ui/util/CPrinterData.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/driverui.h"

#include <cstring>
#include <vector>

namespace {

// A printer handle for one call: the caller's, or one opened by name and
// closed at the end.
class PrinterHandle {
 public:
  // `owned_` is set only when the open here succeeds, so a handle passed in is never closed. If
  // the open fails, get() is null and callers must check it.
  PrinterHandle(char* printer, HANDLE given) : handle_(given) {
    if (!handle_ && OpenPrinterA(printer, &handle_, nullptr)) owned_ = true;
  }
  ~PrinterHandle() {
    if (owned_) ClosePrinter(handle_);
  }
  PrinterHandle(const PrinterHandle&) = delete;
  PrinterHandle& operator=(const PrinterHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
  bool owned_ = false;
};

// A global block freed at the end of the scope.
class GlobalBlock {
 public:
  GlobalBlock() = default;
  explicit GlobalBlock(HGLOBAL block) : block_(block) {}
  ~GlobalBlock() {
    if (block_) GlobalFree(block_);
  }
  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;
  // For functions that hand back a block through a pointer. Use it on an empty holder: a block
  // already held would be overwritten and not freed.
  HGLOBAL* out() { return &block_; }
  HGLOBAL get() const { return block_; }

 private:
  HGLOBAL block_ = nullptr;
};

// A locked global block, unlocked at the end of the scope.
template <typename Record>
class Locked {
 public:
  // A failed lock leaves the record null, and then nothing is unlocked.
  explicit Locked(HGLOBAL block) : block_(block), record_(static_cast<Record*>(GlobalLock(block))) {}
  ~Locked() {
    if (record_) GlobalUnlock(block_);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  Record* get() const { return record_; }

 private:
  HGLOBAL block_;
  Record* record_;
};

// The spooler's record may hold null names, which strlen and memcpy cannot take.
const char* textOr(const char* text) { return text ? text : ""; }

}  // namespace

CPrinterData::CPrinterData() = default;
CPrinterData::~CPrinterData() = default;

BOOL CPrinterData::GetPrinterDevMode(char* printer, HGLOBAL* devMode, HANDLE printerHandle) {
  if (!devMode) return FALSE;
  *devMode = nullptr;
  PrinterHandle handle(printer, printerHandle);
  if (!handle.get()) return FALSE;
  // The driver's size of its record; a failure (negative) or nothing to hold
  // allocates nothing.
  const LONG size = DocumentPropertiesA(nullptr, handle.get(), printer, nullptr, nullptr, 0);
  if (size <= 0) return FALSE;
  HGLOBAL block = GlobalAlloc(GHND, static_cast<SIZE_T>(size));
  if (!block) return FALSE;
  // Stays negative when the block cannot be locked, so that case takes the same way out as a
  // driver failure.
  LONG answer = -1;
  {
    // The inner scope unlocks the block before it is freed or handed to the caller.
    Locked<DEVMODEA> record(block);
    if (record.get())
      answer = DocumentPropertiesA(nullptr, handle.get(), printer, record.get(), nullptr, DM_OUT_BUFFER);
  }
  if (answer != IDOK) {
    GlobalFree(block);
    return FALSE;
  }
  *devMode = block;
  return TRUE;
}

PRINTER_INFO_2A* CPrinterData::GetPrinterInfo2(char* printer, HANDLE printerHandle) {
  PrinterHandle handle(printer, printerHandle);
  if (!handle.get()) return nullptr;
  DWORD needed = 0;
  // Meant to fail: with no buffer it just reports the size needed. That size covers the strings
  // too, which lie in the same block behind the structure, so the names live exactly as long as
  // the record.
  GetPrinterA(handle.get(), 2, nullptr, 0, &needed);
  if (needed == 0) return nullptr;
  // GPTR gives fixed memory, whose handle is the pointer itself, so GlobalFree can take `info`
  // directly.
  auto* info = static_cast<PRINTER_INFO_2A*>(GlobalAlloc(GPTR, needed));
  if (!info) return nullptr;
  if (!GetPrinterA(handle.get(), 2, reinterpret_cast<LPBYTE>(info), needed, &needed)) {
    GlobalFree(info);
    return nullptr;
  }
  return info;
}

BOOL CPrinterData::GetPrinterDevNames(char* printer, HGLOBAL* devNames, HANDLE printerHandle) {
  if (!devNames) return FALSE;
  *devNames = nullptr;
  PRINTER_INFO_2A* info = GetPrinterInfo2(printer, printerHandle);
  if (!info) return FALSE;
  const char* names[] = {textOr(info->pDriverName), textOr(info->pPrinterName), textOr(info->pPortName)};
  std::size_t lengths[3];
  // The 3 are the terminators. Names of 6, 5 and 5 letters need 8 + 3 + 16 = 27 bytes and start at
  // offsets 8, 15 and 21.
  std::size_t size = sizeof(DEVNAMES) + 3;
  for (int i = 0; i < 3; ++i) size += lengths[i] = std::strlen(names[i]);
  // The header's offsets are 16 bits wide.
  HGLOBAL block = size <= 0xFFFF ? GlobalAlloc(GHND, size) : nullptr;
  BOOL made = FALSE;
  if (block) {
    Locked<DEVNAMES> record(block);
    if (record.get()) {
      auto* bytes = reinterpret_cast<char*>(record.get());
      WORD* offsets[] = {&record.get()->wDriverOffset, &record.get()->wDeviceOffset, &record.get()->wOutputOffset};
      std::size_t at = sizeof(DEVNAMES);
      for (int i = 0; i < 3; ++i) {
        *offsets[i] = static_cast<WORD>(at);
        std::memcpy(bytes + at, names[i], lengths[i] + 1);
        at += lengths[i] + 1;
      }
      record.get()->wDefault = 0;
      made = TRUE;
    }
  }
  // Only now, since `names` points into this record until the copies are made.
  GlobalFree(info);
  if (!made) {
    if (block) GlobalFree(block);
    return FALSE;
  }
  *devNames = block;
  return TRUE;
}

BOOL CPrinterData::LoadPaperSizeData(char* printer) {
  // One handle serves the whole load; the two helpers get it passed in and leave it open.
  PrinterHandle handle(printer, nullptr);
  if (!handle.get()) return FALSE;
  GlobalBlock devModeBlock;
  GlobalBlock devNamesBlock;
  if (!GetPrinterDevMode(printer, devModeBlock.out(), handle.get()) ||
      !GetPrinterDevNames(printer, devNamesBlock.out(), handle.get()))
    return FALSE;
  // The paper size is written into the driver's record: it must hold the
  // public part at least.
  const SIZE_T devModeSize = GlobalSize(devModeBlock.get());
  if (devModeSize < sizeof(DEVMODEA)) return FALSE;
  // Declared after the two block holders and so destroyed before them: the blocks are unlocked
  // first and freed afterwards.
  Locked<DEVMODEA> devMode(devModeBlock.get());
  Locked<const char> devNames(devNamesBlock.get());
  if (!devMode.get() || !devNames.get()) return FALSE;
  const auto* header = reinterpret_cast<const DEVNAMES*>(devNames.get());
  const char* driver = devNames.get() + header->wDriverOffset;
  const char* device = devNames.get() + header->wDeviceOffset;
  const char* port = devNames.get() + header->wOutputOffset;

  // A read-only view of the same locked record that the loop rewrites, so CreateDCA below sees the
  // paper just set.
  const DEVMODEA* record = devMode.get();
  const int count = DeviceCapabilitiesA(device, port, DC_PAPERS, nullptr, record);
  if (count <= 0) return FALSE;
  auto codes = std::make_unique<WORD[]>(static_cast<std::size_t>(count));
  // The array has room for the first answer, so a different count the second time is taken as a
  // failure.
  if (DeviceCapabilitiesA(device, port, DC_PAPERS, reinterpret_cast<LPSTR>(codes.get()), record) != count) return FALSE;

  auto metrics = std::make_unique<PaperMetrics[]>(static_cast<std::size_t>(count));
  // The driver completes the record from a copy of it, so that it never
  // reads what it is writing.
  std::vector<BYTE> input(devModeSize);
  int dpiX = 0;
  int dpiY = 0;
  for (int i = 0; i < count; ++i) {
    devMode.get()->dmPaperSize = static_cast<SHORT>(codes[i]);
    std::memcpy(input.data(), devMode.get(), devModeSize);
    if (DocumentPropertiesA(nullptr, handle.get(), printer, devMode.get(), reinterpret_cast<DEVMODEA*>(input.data()),
                            DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK)
      return FALSE;
    HDC dc = CreateDCA(driver, device, port, record);
    if (!dc) return FALSE;
    // The first paper's resolution stands for the whole list.
    if (i == 0) {
      dpiX = GetDeviceCaps(dc, LOGPIXELSX);
      dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    }
    // The order must match the fields of PaperMetrics: physical size, offsets, printable size.
    metrics[i] = PaperMetrics{GetDeviceCaps(dc, PHYSICALWIDTH),   GetDeviceCaps(dc, PHYSICALHEIGHT),
                              GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY),
                              GetDeviceCaps(dc, HORZRES),         GetDeviceCaps(dc, VERTRES)};
    if (!DeleteDC(dc)) return FALSE;
  }
  // Nothing fails from here on. A non-null `m_pPaperIDs` is also the mark that the data is loaded.
  m_nPaperCount = count;
  m_pPaperIDs = std::move(codes);
  m_pPaperMetrics = std::move(metrics);
  m_nLogPixelsX = dpiX;
  m_nLogPixelsY = dpiY;
  return TRUE;
}

int CPrinterData::FindPaper(short paper, bool last) const {
  int found = -1;
  for (int i = 0; i < m_nPaperCount; ++i) {
    // Codes are stored unsigned. Without the cast, code 40000 would arrive as the short -25536 and
    // match nothing.
    if (m_pPaperIDs[i] != static_cast<WORD>(paper)) continue;
    found = i;
    if (!last) break;
  }
  return found;
}

BOOL CPrinterData::GetPrintableArea(char* printer, short paper, CRect& area, CPoint& dpi) {
  // Cleared first, so the FALSE returns below need no clean-up.
  area.SetRectEmpty();
  dpi = CPoint(0, 0);
  if (!m_pPaperIDs && !LoadPaperSizeData(printer)) return FALSE;
  // A code listed twice answers with its last entry here, while the borderless search takes the
  // size from the first.
  const int index = FindPaper(paper, true);
  if (index < 0) return FALSE;
  const PaperMetrics& found = m_pPaperMetrics[index];
  dpi = CPoint(m_nLogPixelsX, m_nLogPixelsY);
  // Not a true rectangle: offsets 75, 100 and size 4810 x 6716 are stored as they are, so Width()
  // would give 4735 instead of 4810.
  area.SetRect(found.physicalOffsetX, found.physicalOffsetY, found.printableWidth, found.printableHeight);
  return TRUE;
}

BOOL CPrinterData::GetBorderlessPaperSize(char* printer, short& paper, CRect& area) {
  // `paper` is both question and answer, so the code asked for is saved before -1 overwrites it.
  const short wanted = paper;
  paper = -1;
  area.SetRectEmpty();
  if (!m_pPaperIDs && !LoadPaperSizeData(printer)) return FALSE;
  const int index = FindPaper(wanted, false);
  if (index < 0) return FALSE;
  const PaperMetrics& given = m_pPaperMetrics[index];
  // Walking from the end makes the first match the last one in the list. The given paper may match
  // itself.
  for (int i = m_nPaperCount - 1; i >= 0; --i) {
    const PaperMetrics& candidate = m_pPaperMetrics[i];
    if (candidate.physicalWidth != given.physicalWidth || candidate.physicalHeight != given.physicalHeight ||
        candidate.physicalOffsetX != 0 || candidate.physicalOffsetY != 0)
      continue;
    paper = static_cast<short>(m_pPaperIDs[i]);
    area.SetRect(candidate.physicalOffsetX, candidate.physicalOffsetY, candidate.printableWidth,
                 candidate.printableHeight);
    return TRUE;
  }
  return FALSE;
}
