// The document events. Missing registry keys or values never fail an event:
// the escapes carry 0 or are not sent. Failed escapes are ignored.
#include "driver/ui/events/DocumentEvents.h"

#include "driver/ui/events/EventsServices.h"
#include "driver/ui/events/ModelSettings.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/resources/resources.h"
#include "platform/spooler/spooler.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

namespace driver::ui {
namespace {

constexpr DWORD PRINTER_ATTRIBUTE_WORK_OFFLINE = 0x00000400;
constexpr DWORD PRINTER_ATTRIBUTE_RAW_ONLY = 0x00001000;
constexpr std::size_t kFaceBytes = 64;

// Guards kept. Writer and reader both hold it for the whole copy, so a reader gets the values of a
// single devmode, not a mix of two.
std::mutex keptLock;
// All zero until a devmode has been made. Until then STARTPAGE sends none of its three settings
// and ENDDOC does not count pages.
KeptCapabilities kept;

void keepCapabilities(const DriverDevmode& record) {
  std::lock_guard<std::mutex> guard(keptLock);
  kept.trayList = record.dmTrayList.present != 0;
  kept.autoMediaList = record.dmAutoMediaList.present != 0;
  kept.edgeDetectCap = record.dmEdgeDetectCap;
  kept.pageCountEscapes = record.dmPageCountEscapes;
  kept.lifePagesLimit = record.dmLifePagesLimit;
}

int fail(DWORD error) {
  SetLastError(error);
  return DOCUMENTEVENT_FAILURE;
}

// The code asked about travels as the input bytes of QUERYESCSUPPORT, and any nonzero answer
// counts as support.
bool supports(EventDeviceContext& dc, DWORD code) {
  return dc.escape(QUERYESCSUPPORT, sizeof code, &code, 0, nullptr) != 0;
}

// Passes no output buffer, so an escape that answers through memory, such as PAGECOUNTESC, has to
// call dc.escape itself. The return value matters where the answer is the result, as for ISQEMFESC
// and WANTBITMAPESC.
int send(EventDeviceContext& dc, DWORD code, const void* input = nullptr, std::size_t size = 0) {
  return dc.escape(code, static_cast<int>(size), input, 0, nullptr);
}

// Owns the block that GetPrinterA fills. The strings of the structure point into the same block,
// so they must not be used after this object is gone. An empty buffer stands for a printer that
// could not be read.
struct PrinterInfo {
  std::vector<BYTE> buffer;
  const PRINTER_INFO_2A* info() const {
    return buffer.empty() ? nullptr : reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  }
};

PrinterInfo printerInfo(HANDLE printer) {
  PrinterInfo result;
  DWORD needed = 0;
  // The first call has no buffer and serves to learn the size. If the second call fails, the
  // buffer is cleared so that info() gives null instead of a half-filled structure.
  GetPrinterA(printer, 2, nullptr, 0, &needed);
  if (needed == 0) return result;
  result.buffer.resize(needed);
  if (!GetPrinterA(printer, 2, result.buffer.data(), needed, &needed)) result.buffer.clear();
  return result;
}

// Spooler strings may be null, and building a std::string from null is undefined.
std::string text(LPCSTR value) { return value ? value : ""; }

std::string settingsPath(HANDLE printer) {
  return SettingsKeyPath(printer, ReadModelNames(Services().prefix).registryRoot);
}

// The printer settings the rendering library draws with, in the order of
// its alignment slots: one of three sets by the cartridges installed.
void sendAlignment(HANDLE printer, EventDeviceContext& dc) {
  ScopedKey key;
  OpenMachineKey(settingsPath(printer), KEY_READ, key);
  if (!key.get()) return;
  // A missing cartridge id stays 0, which matches neither list and so selects set 3.
  DWORD cart1 = 0;
  DWORD cart2 = 0;
  ReadDword(key.get(), "CartID1", cart1);
  ReadDword(key.get(), "CartID2", cart2);
  int set = 3;
  // The second cartridge is tested first and wins: ids 128 and 112 together give set 1, not set 2.
  if (cart2 == 112 || cart2 == 113 || cart2 == 114 || cart2 == 127) set = 1;
  else if (cart1 == 128 || cart1 == 129 || cart1 == 130 || cart1 == 143) set = 2;
  // The position in this array is the slot number the receiver sees, so names may be replaced but
  // not moved. With set 2 slot 0 is AlignK, slot 2 is AlignC and slot 4 has no name and stays 0.
  const char* names[13] = {set == 1   ? "AlignG"
                           : set == 2 ? "AlignK"
                                      : "AlignA",
                           set == 1   ? "AlignH"
                           : set == 2 ? "AlignL"
                                      : "AlignB",
                           set == 1 ? "AlignS" : "AlignC",
                           "AlignD",
                           set == 1   ? "AlignP"
                           : set == 2 ? nullptr
                                      : "AlignE",
                           set == 2 ? "AlignM" : "AlignF",
                           "AlignI",
                           "AlignN",
                           "AlignO",
                           "AlignQ",
                           "AlignR",
                           "BlackSkewAdjustment",
                           "BlackSkewActivatorPattern"};
  // Values that are missing leave zeros, and the block keeps its size of 13 DWORDs whatever was
  // found.
  DWORD slots[13] = {};
  for (int i = 0; i < 13; ++i)
    if (names[i]) ReadDword(key.get(), names[i], slots[i]);
  send(dc, SETALIGNMENTESC, slots, sizeof slots);
}

void sendPageSettings(HANDLE printer, EventDeviceContext& dc) {
  // One copy is taken at the start, so a devmode made on another thread meanwhile cannot change
  // the choice halfway.
  const KeptCapabilities caps = KeptModelCapabilities();
  if (caps.trayList || caps.autoMediaList) {
    ScopedKey key;
    OpenMachineKey(settingsPath(printer), KEY_READ, key);
    if (key.get() && caps.trayList) {
      DWORD tray = 0;
      ReadDword(key.get(), "TraySelect", tray);
      send(dc, SETTRAYSELECTESC, &tray, sizeof tray);
    }
    if (key.get() && caps.autoMediaList) {
      DWORD types[2] = {};
      ReadDword(key.get(), "AutoMediaType", types[0]);
      ReadDword(key.get(), "AutoMediaType2", types[1]);
      send(dc, SETAUTOMEDIAESC, types, sizeof types);
    }
  }
  // This value belongs to the model's key rather than the printer's settings key. The escape is
  // sent whenever the model has the capability, with 0 if the value is missing.
  if (caps.edgeDetectCap) {
    const ModelNames names = ReadModelNames(Services().prefix);
    ScopedKey key;
    OpenMachineKey(names.registryRoot + "\\" + names.title(), KEY_READ, key);
    DWORD edge = 0;
    ReadDword(key.get(), "Edge Detect", edge);
    send(dc, SETEDGEDETECTESC, &edge, sizeof edge);
  }
}

// The family list of a journal context: every family but the device fonts
// that are not TrueType, 64 bytes (32 wide characters) per face name.
void sendFontNames(EventDeviceContext& dc) {
  std::vector<BYTE> block;
  for (const EventDeviceContext::FontFamily& family : dc.fontFamilies()) {
    if ((family.fontType & DEVICE_FONTTYPE) && !(family.fontType & TRUETYPE_FONTTYPE)) continue;
    const std::size_t at = block.size();
    // Growing with zeros supplies both the padding and the terminator of the name.
    block.resize(at + kFaceBytes, 0);
    // At most 31 characters are copied (64 / 2 - 1). A name of 40 is cut to 62 bytes, which leaves
    // two zero bytes at the end of its slot.
    const std::size_t characters = std::min<std::size_t>(family.faceName.size(), kFaceBytes / 2 - 1);
    std::memcpy(block.data() + at, family.faceName.data(), characters * 2);
  }
  if (!block.empty()) send(dc, SENDFONTNAMEESC, block.data(), block.size());
}

// String 1274 with the short prefix in place of its "%s". The text comes
// from a resource library and is never used as a format.
std::string portMark() {
  std::string mark = LibraryString(1274);
  const std::size_t at = mark.find("%s");
  if (at != std::string::npos) mark.replace(at, 2, ReadModelNames(Services().prefix).shortPrefix);
  return mark;
}

std::u16string wideText(const std::string& value) { return platform::resources::fromAnsi(value); }

// Folds ASCII letters of the value but not of the prefix, so the prefix must be given in capitals.
// A value shorter than the prefix does not match.
bool startsWithIgnoringCase(const std::u16string& value, const char* prefix) {
  for (std::size_t i = 0; prefix[i]; ++i) {
    if (i >= value.size()) return false;
    char16_t c = value[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c != static_cast<char16_t>(prefix[i])) return false;
  }
  return true;
}

void showOfflineNotice(HANDLE printer) {
  const PrinterInfo info = printerInfo(printer);
  if (!info.info() || !(info.info()->Attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE)) return;
  const std::string message = LibraryString(1256).substr(0, 600);
  const std::string caption = text(info.info()->pPrinterName) + ":  " + text(info.info()->pPortName);
  // The box has no owner window, and the call returns after it is closed, so STARTDOC waits for
  // the user. startDoc therefore shows it after its escapes are sent.
  MessageBoxA(nullptr, message.c_str(), caption.c_str(), MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
}

int startDoc(HANDLE printer, EventDeviceContext& dc, PVOID input) {
  // The input is the place of a pointer, so there are two levels to check. With either one null
  // the document counts as having no output name.
  const DOCINFOW* document = input ? *static_cast<DOCINFOW* const*>(input) : nullptr;
  std::u16string output;
  const bool hasOutput = document && document->lpszOutput;
  if (hasOutput) output = document->lpszOutput;
  const bool toFile = IsFileOutput(hasOutput ? &output : nullptr, portMark());
  // The mark is sent for both answers, 0 as well as 1, while WRITEQEMFTOFILE goes out just for a
  // file.
  const BYTE mark = toFile ? 1 : 0;
  send(dc, NOPAGECOUNTESC, &mark, 1);
  if (toFile) send(dc, WRITEQEMFTOFILE);
  if (!IsJournalDc(dc)) sendAlignment(printer, dc);
  showOfflineNotice(printer);
  return DOCUMENTEVENT_SUCCESS;
}

void sendInstructionSheet(EventDeviceContext& dc) {
  // The answer is a choice, not a success code: 0 means no sheet, 2 takes bitmap 1181 and other
  // values take 1182.
  const int wanted = send(dc, WANTBITMAPESC);
  if (wanted == 0) return;
  const HMODULE library = Services().stringLibrary;
  if (!library) return;
  HRSRC found = FindResourceA(library, MAKEINTRESOURCEA(wanted == 2 ? 1181 : 1182), RT_BITMAP);
  if (!found) return;
  const void* bytes = LockResource(LoadResource(library, found));
  const DWORD size = SizeofResource(library, found);
  if (bytes && size) send(dc, SENDBITMAPESC, bytes, size);
}

// The lifetime page count: only grows, and the print engine is told once,
// when the count first reaches the model's limit.
void countLifePages(HANDLE printer, EventDeviceContext& dc) {
  const KeptCapabilities caps = KeptModelCapabilities();
  DWORD pages = 0;
  // An answer of 0 means the escape is unsupported or there is nothing to add, and the stored
  // count is left untouched.
  if (dc.escape(PAGECOUNTESC, 0, nullptr, sizeof pages, &pages) == 0) return;
  ScopedKey key;
  OpenMachineKey(settingsPath(printer), KEY_ALL_ACCESS, key);
  if (!key.get()) return;
  bool notice = false;
  {
    // Held from the read to the write, so that two jobs ending at once under this lock do not both
    // start from the same old count and lose one addition.
    ServicesLock guard;
    DWORD life = 0;
    ReadDword(key.get(), "LifePages", life);
    // The sum stops at the DWORD maximum instead of wrapping to a small number: with 5 left below
    // the maximum, 10 pages store the maximum.
    const DWORD after =
        pages > std::numeric_limits<DWORD>::max() - life ? std::numeric_limits<DWORD>::max() : life + pages;
    // True just for the job that crosses the limit. With a limit of 1000, 990 + 15 = 1005 gives
    // the notice, and the next job starts at 1005 and gives none. A limit of 0 never gives one,
    // since no unsigned count is below it.
    notice = life < caps.lifePagesLimit && after >= caps.lifePagesLimit;
    RegSetValueExA(key.get(), "LifePages", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&after), sizeof after);
  }
  // The key is closed and the lock already released before the escape calls into the rendering
  // side.
  key.reset();
  if (notice) send(dc, ENGINENOTIFYESC);
}

int endDoc(HANDLE printer, EventDeviceContext& dc) {
  // Support for the two bitmap escapes decides the branch, not whether a sheet is wanted, so such
  // a context does not count pages here.
  if (supports(dc, WANTBITMAPESC) && supports(dc, SENDBITMAPESC)) sendInstructionSheet(dc);
  else if (KeptModelCapabilities().pageCountEscapes) countLifePages(printer, dc);
  return DOCUMENTEVENT_SUCCESS;
}

// CREATEDCPRE and RESETDCPRE: the context's devmode, freed at the POST event.
int makeDevmode(HANDLE printer, const DEVMODEW* input, PVOID output) {
  if (!output) return fail(ERROR_INVALID_PARAMETER);
  const EventsServices& services = Services();
  if (!services.readPrinterDevmode) return fail(ERROR_INVALID_DATA);
  // Ownership passes to the caller through output, and afterContext releases the block with
  // LocalFree, so it must come from LocalAlloc. On failure below it is freed here.
  auto* record = static_cast<DriverDevmode*>(LocalAlloc(LPTR, sizeof(DriverDevmode)));
  if (!record) return fail(ERROR_INVALID_DATA);
  if (!services.readPrinterDevmode(printer, *record, nullptr, input, DEVMODE_MERGE_INPUT | 2)) {
    LocalFree(record);
    return fail(ERROR_INVALID_DATA);
  }
  // Must follow the read, because the decision looks at the merged paper size, source and spool
  // mode.
  DecideSpoolMode(printer, *record);
  // The page is measured at the record's resolution, the one its quality
  // prints at. A quality id is no resolution: a model's DMRES ids are
  // negative and select that resolution too, but a positive one would leave
  // the page in 1/1200 inch, four times too wide and high at 300 dpi.
  ComputePageGeometry(record->geometry, PaperRowOf(record->pub.dmPaperSize), *record, record->pub.dmOrientation, 0);
  FixDuplexDirection(*record);
  MEMORYSTATUS memory{};
  memory.dwLength = sizeof memory;
  GlobalMemoryStatus(&memory);
  // The amount of memory can exceed 32 bits where SIZE_T is wider, so it is capped rather than cut
  // to its low part.
  record->dmAvailPhys = static_cast<DWORD>(std::min<SIZE_T>(memory.dwAvailPhys, std::numeric_limits<DWORD>::max()));
  // Reached after the devmode is complete, so a failed event leaves the earlier capabilities in
  // place.
  keepCapabilities(*record);
  *static_cast<DEVMODEW**>(output) = &record->pub;
  return DOCUMENTEVENT_SUCCESS;
}

int afterContext(EventDeviceContext& dc, int event, PVOID input) {
  if (!input) return fail(ERROR_INVALID_PARAMETER);
  DEVMODEW* made = *static_cast<DEVMODEW**>(input);
  // A null devmode is accepted after CREATEDC, where there is simply nothing to free, but is an
  // error after RESETDC.
  if (!made && event == DOCUMENTEVENT_RESETDCPOST) return fail(ERROR_INVALID_PARAMETER);
  if (made) LocalFree(made);
  if (supports(dc, ISQEMFESC) && supports(dc, SENDFONTNAMEESC) && send(dc, ISQEMFESC) > 0) sendFontNames(dc);
  return DOCUMENTEVENT_SUCCESS;
}

}  // namespace

KeptCapabilities KeptModelCapabilities() {
  std::lock_guard<std::mutex> guard(keptLock);
  return kept;
}

// Support is asked first, so a context that does not know ISQEMFESC is not sent it and counts as
// direct.
bool IsJournalDc(EventDeviceContext& dc) { return supports(dc, ISQEMFESC) && send(dc, ISQEMFESC) != 0; }

bool IsFileOutput(const std::u16string* output, const std::string& portMark) {
  if (!output || output->empty()) return false;
  // The test for an empty mark is needed because an empty string is found in every string, which
  // would turn each output into a port.
  if (!portMark.empty() && output->find(wideText(portMark)) != std::u16string::npos) return false;
  // Length and prefix together mark a USB port: "USB001" is a port, while "USB0012" has seven
  // characters and is taken as a file.
  if (output->size() == 6 && startsWithIgnoringCase(*output, "USB")) return false;
  // Five characters ending in a colon are a port name such as "LPT1:". "FILE:" has the same shape
  // and is the exception that means a file.
  if (output->size() == 5 && (*output)[4] == u':' && !startsWithIgnoringCase(*output, "FILE")) return false;
  return true;
}

void DecideSpoolMode(HANDLE printer, DriverDevmode& record) {
  if (record.dmSpoolMode == SPOOL_REPLAY) return;
  // Bit 15 is tested in a signed SHORT. It survives the widening to int, so A4 (9) with the bit
  // set, 0x8009, is recognised. This return also skips the attribute check at the end.
  if ((record.pub.dmPaperSize & 0x8000) || record.pub.dmDefaultSource == 556) {
    record.dmSpoolMode = SPOOL_RAW;
    return;
  }
  const PrinterInfo info = printerInfo(printer);
  if (!info.info()) {
    record.dmSpoolMode = SPOOL_SYSTEM;
    return;
  }
  const ModelNames names = ReadModelNames(Services().prefix);
  const std::string ownProcessor = names.title() + " Print Processor";
  const std::string processor = text(info.info()->pPrintProcessor);
  // An empty processor name leaves the mode the record came with, unless the attributes below
  // change it.
  if (!processor.empty()) {
    if (!EqualsIgnoringCase(processor, ownProcessor)) {
      record.dmSpoolMode = SPOOL_SYSTEM;
    } else {
      // The starting value for the driver's own processor. A datatype outside the table, such as
      // "TEXT", keeps it.
      record.dmSpoolMode = SPOOL_RAW;
      struct SpoolType {
        const char* name;
        BYTE mode;
      };
      static constexpr SpoolType kSpoolTypeTable[] = {{"QEMF", SPOOL_JOURNAL},
                                                      {"RAW", SPOOL_RAW},
                                                      {"RAW [FF appended]", SPOOL_RAW},
                                                      {"RAW [FF auto]", SPOOL_RAW},
                                                      {"NT EMF 1.008", SPOOL_EMF}};
      const std::string datatype = text(info.info()->pDatatype);
      for (const SpoolType& type : kSpoolTypeTable)
        if (EqualsIgnoringCase(datatype, type.name)) record.dmSpoolMode = type.mode;
    }
  }
  // Comes last so that it overrides the datatype: a "QEMF" printer that prints directly still ends
  // up with SPOOL_SYSTEM.
  if (info.info()->Attributes & (PRINTER_ATTRIBUTE_DIRECT | PRINTER_ATTRIBUTE_RAW_ONLY))
    record.dmSpoolMode = SPOOL_SYSTEM;
}

void FixDuplexDirection(DriverDevmode& record) {
  SHORT& duplex = record.pub.dmDuplex;
  if (duplex != 2 && duplex != 3) {
    duplex = 1;
    return;
  }
  if (record.tz.dmJFOption == 2) {
    duplex = 3;
    return;
  }
  const DWORD nup = record.tz.dmNupPages;
  // The orientation in which the two directions change places. With option 1 and 2 pages per sheet
  // it is portrait, so a portrait 2 becomes 3. With 4, 9 or 16 pages, or without option 1, it is
  // landscape, and a portrait 2 stays 2.
  const SHORT reference =
      record.tz.dmJFOption == 1 && nup != 4 && nup != 9 && nup != 16 ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
  // A second run on the same record would swap the value back, so this must be applied once per
  // devmode.
  if (record.pub.dmOrientation == reference) duplex = duplex == 2 ? 3 : 2;
}

int DocumentEvent(HANDLE printer, EventDeviceContext& dc, int event, ULONG, PVOID input, ULONG, PVOID output) {
  switch (event) {
    case DOCUMENTEVENT_CREATEDCPRE: {
      const auto* create = static_cast<const DOCEVENT_CREATEDCPRE*>(input);
      return makeDevmode(printer, create ? create->pdm : nullptr, output);
    }
    case DOCUMENTEVENT_RESETDCPRE:
      return makeDevmode(printer, input ? *static_cast<DEVMODEW* const*>(input) : nullptr, output);
    case DOCUMENTEVENT_CREATEDCPOST:
    case DOCUMENTEVENT_RESETDCPOST:
      return afterContext(dc, event, input);
    case DOCUMENTEVENT_STARTDOC:
      return startDoc(printer, dc, input);
    case DOCUMENTEVENT_STARTPAGE:
      if (!IsJournalDc(dc)) sendPageSettings(printer, dc);
      return DOCUMENTEVENT_SUCCESS;
    case DOCUMENTEVENT_ENDDOC:
      return endDoc(printer, dc);
    default:
      return DOCUMENTEVENT_UNSUPPORTED;
  }
}

}  // namespace driver::ui
