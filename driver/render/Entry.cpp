// The rendering library's entry points and its function table, and the
// functions that create, reset and destroy the device record and describe
// the device to the engine. Each table entry that draws or handles pages
// tests the record's spool mode: 4 (the page journal) selects the journal
// routine, any other mode the direct one.
#include "driver/render/Banding.h"
#include "driver/render/Brush.h"
#include "driver/render/Device.h"
#include "driver/render/DriverLog.h"
#include "driver/render/Gate.h"
#include "driver/render/JobStatus.h"
#include "driver/render/PageOutput.h"
#include "driver/render/Settings.h"
#include "driver/render/Stubs.h"
#include "driver/render/UsageCounters.h"
#include "driver/render/journal/JournalHooks.h"
#include "platform/resources/resources.h"
#include "platform/spooler/spooler.h"
#include "platform/user/user.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

using namespace driver;

namespace {

// Spool datatypes and their modes (the interface library has the same).
struct SpoolType {
  // An empty name ends the table for the search in DrvQuerySpoolType.
  const char* name;
  BYTE mode;
};
// The order matters because the first row with the wanted mode wins: SPOOL_RAW yields "RAW", and
// the two FF rows after it are not reached by that search.
constexpr SpoolType kSpoolTypeTable[] = {
    {"QEMF", SPOOL_JOURNAL}, {"RAW", SPOOL_RAW}, {"RAW [FF appended]", SPOOL_RAW}, {"RAW [FF auto]", SPOOL_RAW},
    {"NT EMF 1.008", SPOOL_EMF}, {"", 0}};

// The engine's handle is the DEVICE pointer itself. A null handle or a record without an
// orientation tag becomes null here, so callers need one test only.
DEVICE* deviceOf(DHPDEV pdev) {
  auto* device = static_cast<DEVICE*>(pdev);
  return IsValidDevice(device) ? device : nullptr;
}

DEVICE* deviceOf(SURFOBJ* surface) { return surface ? deviceOf(surface->dhpdev) : nullptr; }

// Lets an entry point set the error and return FALSE in a single statement.
BOOL invalid() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

// Reads one named value of at most limit bytes and trims the result to the size reported. A
// missing value, or one larger than limit, gives found = false and an empty vector; a value that
// exists but is empty gives found = true, and DrvEnablePDEV depends on that difference.
std::vector<BYTE> printerData(HANDLE printer, const char* name, DWORD limit, DWORD& type, bool& found) {
  std::vector<BYTE> value(limit + 1, 0);
  DWORD needed = 0;
  found = GetPrinterDataA(printer, const_cast<LPSTR>(name), &type, value.data(), limit, &needed) == ERROR_SUCCESS;
  value.resize(found ? needed : 0);
  return value;
}

template <typename T>
T* fill(T& record, ULONG size, void* destination, std::size_t limit) {
  // The smallest of the three sizes wins, so an engine with a shorter structure gets only the
  // bytes it has room for: size 280 against a limit of 304 copies 280.
  std::memcpy(destination, &record, std::min<std::size_t>({size, sizeof record, limit}));
  return &record;
}

void FillGdiInfo(const DEVICE& device, ULONG size, ULONG* destination) {
  const PageGeometry& g = device.geometry;
  // The fallback keeps the divisions below from dividing by zero when no resolution was found.
  const LONG resolution = device.wResolution ? device.wResolution : 300;
  GDIINFO info{};
  info.ulVersion = 0x5001;
  info.ulTechnology = DT_RASPRINTER;
  // Dots become millimetres as dots * 25.4 / resolution, scaled by 10 to stay in integers: 4800
  // dots at 600 dpi are 4800 * 254 / 6000 = 203 mm.
  info.ulHorzSize = static_cast<ULONG>(MulDiv(g.cxPrintable, 254, resolution * 10));
  info.ulVertSize = static_cast<ULONG>(MulDiv(g.cyPrintable, 254, resolution * 10));
  info.ulHorzRes = static_cast<ULONG>(g.cxPrintable);
  info.ulVertRes = static_cast<ULONG>(g.cyPrintable);
  // Halftoning 4 describes a one-bit device, any other value a 24-bit one. FillDevInfo makes the
  // same test for the palette and dither format, so the two must change together.
  const bool mono = device.ulHalftoning == 4;
  info.cBitsPixel = mono ? 1 : 24;
  info.cPlanes = 1;
  info.ulNumColors = mono ? 2 : 8;
  info.flRaster = 0;
  info.ulLogPixelsX = static_cast<ULONG>(resolution);
  info.ulLogPixelsY = static_cast<ULONG>(resolution);
  info.flTextCaps = 0x1809;
  info.ulAspectX = static_cast<ULONG>(resolution);
  info.ulAspectY = static_cast<ULONG>(resolution);
  // The diagonal is the resolution times the square root of two: 600 * 1414 / 1000 = 848.
  info.ulAspectXY = static_cast<ULONG>(resolution * 1414 / 1000);
  info.xStyleStep = 1;
  info.yStyleStep = 1;
  // Styled lines scale with the resolution, so a dash keeps its length on paper: 600 dpi gives 24,
  // 1200 dpi gives 48.
  info.denStyleStep = resolution / 25;
  info.ptlPhysOffset = POINTL{device.landscape() ? g.xOffsetLandscape : g.xOffset, g.yOffset};
  info.szlPhysSize = SIZEL{g.cxPaper, g.cyPaper};
  info.ciDevice = COLORINFO{{6380, 3350, 0}, {2345, 6075, 0}, {1410, 932, 0}, {2000, 2450, 0}, {5210, 2100, 0},
                            {4750, 5100, 0}, {3127, 3290, 0}, 12500, 12500, 12500, 585, 120, 0, 0, 0, 10000};
  info.ulDevicePelsDPI = 0;
  info.ulPrimaryOrder = PRIMARY_ORDER_ABC;
  info.ulHTPatternSize = HT_PATSIZE_8x8_M;
  info.ulHTOutputFormat = mono ? HT_FORMAT_1BPP : HT_FORMAT_24BPP;
  info.flHTFlags = HT_FLAG_HAS_BLACK_DYE;
  if (destination) fill(info, size, destination, 304);
}

// Clearing the record first supplies the terminator, as the loop copies at most LF_FACESIZE - 1
// characters of the face name.
void setFont(LOGFONTW& font, const char16_t* face, LONG height, BYTE pitch) {
  font = LOGFONTW{};
  font.lfHeight = height;
  font.lfWeight = 400;
  font.lfPitchAndFamily = pitch;
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) font.lfFaceName[i] = face[i];
}

// Reads the spool mode, resolution and halftoning from the record, so these must be final before
// the call. It also creates the default palette, which the record owns from then on; false means
// that the palette could not be made.
bool FillDevInfo(DEVICE& device, ULONG size, DEVINFO* destination) {
  DEVINFO info{};
  const LONG resolution = device.wResolution ? device.wResolution : 300;
  info.flGraphicsCaps = 0x2005FF;
  // The two values differ in the bit 0x2000 alone, which is added for the journal, for raw
  // spooling and when bit 0 of fsSpool is set.
  if (device.bSpoolMode == SPOOL_JOURNAL || device.bSpoolMode == SPOOL_RAW || (device.fsSpool & 1))
    info.flGraphicsCaps = 0x2025FF;
  // Ten points in device dots, rounded by adding half of 72: 1200 dpi gives (12000 + 36) / 72 =
  // 167. The minus sign asks for character height rather than cell height.
  const LONG height = -((resolution * 10 + 36) / 72);
  setFont(info.lfDefaultFont, u"Courier", height, 0x31);
  setFont(info.lfAnsiVarFont, u"Arial", height, 0x22);
  setFont(info.lfAnsiFixFont, u"Courier", height, 0x31);
  info.cFonts = static_cast<ULONG>(-1);
  // An earlier palette is released before it is replaced. The handle is cleared as well, so that
  // freeDevice cannot delete it a second time if the creation below fails.
  if (device.hpalDefault) EngDeletePalette(device.hpalDefault);
  device.hpalDefault = nullptr;
  if (device.ulHalftoning == 4) {
    ULONG colors[2] = {0x000000, 0xFFFFFF};
    device.hpalDefault = EngCreatePalette(PAL_INDEXED, 2, colors, 0, 0, 0);
    device.cColors = 2;
    info.iDitherFormat = BMF_1BPP;
    info.cxDither = 32;
    info.cyDither = 32;
  } else {
    device.hpalDefault = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
    device.cColors = 0x1000000;
    info.iDitherFormat = BMF_24BPP;
  }
  if (!device.hpalDefault) return false;
  info.hpalDefault = device.hpalDefault;
  if (destination) fill(info, size, destination, 300);
  return true;
}

// Releases what the record owns; its buffers, counters and gate state go with the delete. The
// printer handle came from the engine and is left open.
void freeDevice(DEVICE* device) {
  if (!device) return;
  if (device->hpalDefault) EngDeletePalette(device->hpalDefault);
  if (device->hEngModule) EngFreeModule(device->hEngModule);
  delete device;
}

}  // namespace

// ------------------------------------------------------------- the table

namespace {

// Builds the record whose address the engine then passes to the other table entries. The order is
// fixed by dependencies: the devmode is checked and copied first, then quality and halftoning are
// settled, then the two descriptions derived from them are filled. A failure returns null after
// releasing what was acquired so far.
DHPDEV DrvEnablePDEV(DEVMODEW* devmode, LPWSTR portName, ULONG patterns, HSURF* patternHandles, ULONG gdiInfoSize,
                     ULONG* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo, HDEV, LPWSTR deviceName, HANDLE printer) {
  ReadDriverLogLevel();
  Log(LOG_STEP, "ENABLE:DrvEnablePDEV --entry");
  // The private copy takes the whole record: anything but a valid driver
  // devmode of 1700 bytes is refused before it is read.
  auto* source = reinterpret_cast<DriverDevmode*>(devmode);
  if (!source || !IsValidDriverDevmode(*source)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HANDLE module = nullptr;
  {
    DWORD needed = 0;
    // The first call only asks for the size; the second fills a buffer of that size.
    GetPrinterDriverA(printer, nullptr, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed ? needed : 1);
    if (needed && GetPrinterDriverA(printer, nullptr, 2, info.data(), needed, &needed)) {
      std::u16string path =
          platform::resources::fromAnsi(reinterpret_cast<const DRIVER_INFO_2A*>(info.data())->pDriverPath);
      // A null module is not reported here but tested once the record exists, so the same check
      // also covers a driver path that could not be read.
      module = EngLoadModule(path.data());
    }
  }
  DWORD type = 0;
  bool found = false;
  std::vector<BYTE> title = printerData(printer, "DORA TITLE", 520, type, found);
  // The value has to exist, though it may be empty: an absent one refuses the device, an empty one
  // only means that there is no status window to look for.
  if (!found) {
    EngFreeModule(module);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  HWND jobStatus = nullptr;
  if (!title.empty() && title[0]) {
    std::string caption(reinterpret_cast<const char*>(title.data()));
    DWORD needed = 0;
    GetPrinterA(printer, 4, nullptr, 0, &needed);
    std::vector<BYTE> info(needed ? needed : 1);
    if (needed && GetPrinterA(printer, 4, info.data(), needed, &needed))
      caption += reinterpret_cast<const PRINTER_INFO_4A*>(info.data())->pPrinterName;
    // The window is found by its whole caption, the title followed directly by the printer's name,
    // so both parts must match exactly. No window leaves a null handle.
    jobStatus = FindWindowA(nullptr, caption.c_str());
  }
  // The nothrow form turns lack of memory into a null return with an error code instead of an
  // exception passing through the engine's call.
  auto* device = new (std::nothrow) DEVICE;
  if (!device) {
    EngFreeModule(module);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  device->hPrinter = printer;
  // From here on the record owns the module, so later failures call freeDevice and no longer
  // EngFreeModule.
  device->hEngModule = static_cast<HMODULE>(module);
  device->hwndJobStatus = jobStatus;
  if (!device->hEngModule) {
    freeDevice(device);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::memcpy(&device->devmode, source, sizeof(DriverDevmode));
  DriverDevmode& dm = device->devmode;
  // Without the usage log the pointer stays null, so users of the counters must test it.
  if (dm.dmUsageLog) device->pUsageCounters = std::make_unique<UsageCounters>();
  if (!CreateGateState(*device)) {
    freeDevice(device);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  device->geometry = source->geometry;
  // A record that did not come through the interface library (an
  // application's own, or a journal's) is checked before the job takes it;
  // a paper or orientation it changed gets its geometry again.
  const SHORT givenPaper = dm.pub.dmPaperSize;
  const SHORT givenOrientation = dm.pub.dmOrientation;
  if (CheckDevmodeFields(dm)) {
    Log(LOG_FAILURE, "ENABLE:DrvEnablePDEV settings out of range brought back");
    if (dm.pub.dmPaperSize != givenPaper || dm.pub.dmOrientation != givenOrientation) {
      ComputePageGeometry(dm.geometry, PaperRowOf(dm.pub.dmPaperSize), dm, dm.pub.dmOrientation, 0);
      device->geometry = dm.geometry;
    }
  }
  // Setting the tag is what makes the record valid: before this line deviceOf would refuse it. Any
  // orientation other than landscape counts as portrait.
  device->wOrientTag = dm.pub.dmOrientation == DMORIENT_LANDSCAPE ? kLandscapeTag : kPortraitTag;
  device->wCopies = static_cast<WORD>(dm.pub.dmCopies);
  device->bCollate = static_cast<BYTE>(source->pub.dmCollate & 0xFF);
  device->wDefaultSource = static_cast<WORD>(source->pub.dmDefaultSource);
  // The top bit of the paper size is a flag for the fast path: 0x8113 means fast path with paper
  // 0x113 = 275. It is also cleared in the caller's record, so the plain paper number remains
  // there.
  if (source->pub.dmPaperSize & 0x8000) {
    device->bFastPathCopy = true;
    devmode->dmPaperSize = static_cast<SHORT>(devmode->dmPaperSize & 0x7FFF);
  }
  device->wPaperSize = static_cast<WORD>(source->pub.dmPaperSize & 0x7FFF);
  device->ulHalftoning = dm.tz.dmHalftoning;
  {
    DWORD compressType = 0;
    bool compressFound = false;
    std::vector<BYTE> compress = printerData(printer, "Compress", 4, compressType, compressFound);
    // Compression stays on (1) when the printer has no such value.
    device->bCompress = compressFound && !compress.empty() ? compress[0] : 1;
  }
  // A monochrome job overrides whatever colour mode the devmode carries.
  device->ulColorMode = dm.pub.dmColor == DMCOLOR_MONOCHROME ? 0 : dm.tz.dmColorMode;
  device->ulMediaType = dm.pub.dmMediaType;
  device->ulAvailPhys = dm.dmAvailPhys;
  // The quality's resolution and print mode.
  bool matched = false;
  // The quality, resolution and print mode lists run in parallel, so the index of the quality
  // selects from the other two. The count comes from the record and is therefore also bounded by
  // the array size.
  for (WORD k = 0; k < dm.dmQualityList.count && k < kListEntries; ++k) {
    if (dm.dmQualityList.entries[k] != dm.dmQualityId) continue;
    device->wResolution = dm.dmResolutionList.entries[k];
    device->iPrintMode = dm.dmPrintModeList.entries[k];
    matched = true;
    break;
  }
  if (!matched) {
    device->wResolution = dm.dmResolutionList.defaultValue;
    device->iPrintMode = dm.dmPrintModeList.defaultValue;
    // The default quality is written to the caller's record too, so that it agrees with the
    // resolution and print mode used.
    source->dmQualityId = dm.dmQualityList.defaultValue;
  }
  const PageGeometry& g = device->geometry;
  // One step is a twentieth of the printable length, taken across the width in landscape: 6400
  // dots give a step of 320.
  device->cProgressStep = (device->landscape() ? g.cxPrintable : g.cyPrintable) / 20;
  device->iProgressNext = device->cProgressStep;
  device->iProgress = 1;
  // Print modes 3 to 5 force halftoning 1. This has to precede FillGdiInfo and FillDevInfo, which
  // would otherwise describe a one-bit device when the devmode asked for 4.
  if (device->iPrintMode >= 3 && device->iPrintMode <= 5) device->ulHalftoning = 1;
  CopyWideBounded(device->wszPortName, portName ? portName : u"None", 32);
  CopyWideBounded(device->wszDeviceName, deviceName, 32);
  FillGdiInfo(*device, gdiInfoSize, gdiInfo);
  if (device->bFastPathCopy)
    device->bSpoolMode = SPOOL_RAW;
  else
    device->bSpoolMode = dm.dmSpoolMode == SPOOL_REPLAY ? SPOOL_RAW : dm.dmSpoolMode;
  // Print mode 6 becomes 2 for raw spooling, which can be decided only after the spool mode is
  // settled.
  if (device->bSpoolMode == SPOOL_RAW && device->iPrintMode == 6) device->iPrintMode = 2;
  // The journal mode does without the printer's settings; only the other modes read them here.
  if (device->bSpoolMode != SPOOL_JOURNAL) ReadPrinterSettings(printer, *device);
  if (source->pub.dmDuplex == 0) dm.pub.dmDuplex = 1;
  if (!FillDevInfo(*device, devInfoSize, devInfo)) {
    freeDevice(device);
    return nullptr;
  }
  // The driver supplies no hatch patterns of its own; null handles leave them to the engine.
  for (ULONG i = 0; patternHandles && i < patterns; ++i) patternHandles[i] = nullptr;
  Log(LOG_STEP, "ENABLE:DrvEnablePDEV --exit");
  return device;
}

// The engine's own handle for the device exists only after DrvEnablePDEV has returned, so it
// arrives in this second call.
void DrvCompletePDEV(DHPDEV pdev, HDEV hdev) {
  Log(LOG_STEP, "ENABLE:DrvCompletePDEV --entry");
  if (DEVICE* device = deviceOf(pdev)) device->hdev = hdev;
}

// Moves a running job from the old record to the new one when settings change within a document.
// Job state, page counts and printer readings are carried over; paper, orientation, source and
// resolution stay those of the new record.
BOOL DrvResetPDEV(DHPDEV oldPdev, DHPDEV newPdev) {
  DEVICE* oldDevice = deviceOf(oldPdev);
  DEVICE* newDevice = deviceOf(newPdev);
  if (!oldDevice || !newDevice) return invalid();
  if (newDevice->bSpoolMode == SPOOL_JOURNAL) return DrvResetPDEVQEMF(*oldDevice, *newDevice);
  // The signed comparison treats 0, and values with the top bit set, as no running job. A job
  // already open on the new record is finished before its state is overwritten.
  if (static_cast<SHORT>(newDevice->fsJob) > 0) FinishDoc(*newDevice);
  newDevice->fsJob = oldDevice->fsJob;
  newDevice->cPages = oldDevice->cPages;
  newDevice->iLine = oldDevice->iLine;
  newDevice->iRow = oldDevice->iRow;
  newDevice->bNoPageCount = oldDevice->bNoPageCount;
  newDevice->cPagesPrinted = oldDevice->cPagesPrinted;
  newDevice->cartridgeId1 = oldDevice->cartridgeId1;
  newDevice->cartridgeId2 = oldDevice->cartridgeId2;
  std::memcpy(newDevice->drops, oldDevice->drops, sizeof newDevice->drops);
  std::memcpy(newDevice->alignment, oldDevice->alignment, sizeof newDevice->alignment);
  // The spool mode is carried too, so a document does not change its mode halfway.
  newDevice->bSpoolMode = oldDevice->bSpoolMode;
  newDevice->fsSpool = oldDevice->fsSpool;
  newDevice->traySelect = oldDevice->traySelect;
  newDevice->autoMediaType = oldDevice->autoMediaType;
  newDevice->autoMediaType2 = oldDevice->autoMediaType2;
  newDevice->edgeDetect = oldDevice->edgeDetect;
  // fsJob was copied above, so this asks whether the old record's job is running.
  if (static_cast<SHORT>(newDevice->fsJob) > 0) {
    if (oldDevice->wPaperSize == 274 || (oldDevice->wPaperSize == 275 && oldDevice->bFastPathCopy))
      FinishPage(*oldDevice);
    newDevice->docName = oldDevice->docName;
  }
  // The flag is sticky: once set, it passes through further resets even if the paper, source and
  // orientation then stay the same.
  newDevice->bSettingsChanged = oldDevice->bSettingsChanged || oldDevice->wOrientTag != newDevice->wOrientTag ||
                                oldDevice->wDefaultSource != newDevice->wDefaultSource ||
                                oldDevice->wPaperSize != newDevice->wPaperSize;
  newDevice->colorTablePath = oldDevice->colorTablePath;
  // This runs after the copies, so a setting it stores replaces the one carried over.
  if (oldDevice->hPrinter) ReadPrinterSettings(oldDevice->hPrinter, *newDevice);
  return TRUE;
}

void DrvDisablePDEV(DHPDEV pdev) {
  DEVICE* device = deviceOf(pdev);
  if (!device) return;
  Log(LOG_STEP, "ENABLE:DrvDisablePDEV --entry");
  // Ends a direct job that is still open, while the record and its engine state still exist.
  // Journal documents are not finished here.
  if (static_cast<SHORT>(device->fsJob) > 0 && device->bSpoolMode != SPOOL_JOURNAL) FinishDoc(*device);
  device->fsJob = 0;
  device->hwndJobStatus = nullptr;
  freeDevice(device);
}

HSURF DrvEnableSurface(DHPDEV pdev) {
  DEVICE* device = deviceOf(pdev);
  if (!device) return nullptr;
  return DrvEnableSurfaceImpl(*device);
}

void DrvDisableSurface(DHPDEV pdev) {
  if (DEVICE* device = deviceOf(pdev)) DrvDisableSurfaceImpl(*device);
}

BOOL DrvStartDoc(SURFOBJ* surface, LPWSTR documentName, DWORD jobId) {
  DEVICE* device = deviceOf(surface);
  if (!device) return invalid();
  if (device->bSpoolMode == SPOOL_JOURNAL) return DrvStartDocQEMF(*device, documentName, jobId);
  const BOOL started = DirectStartDoc(*device, surface, documentName, jobId);
  // A job cancelled while it started ends at once, whatever the start gave.
  if (device->fsJob & JOB_CANCELLED) {
    Log(LOG_ENTRY, "STUBS:DrvStartDocStub-exit ABORT JOB...return FALSE");
    // The error code is set after the abort, so that calls made while aborting cannot replace
    // ERROR_CANCELLED.
    AbortJob(*device);
    SetLastError(ERROR_CANCELLED);
    return FALSE;
  }
  return started;
}

BOOL DrvEndDoc(SURFOBJ* surface, FLONG flags) {
  DEVICE* device = deviceOf(surface);
  if (!device) return invalid();
  if (device->bSpoolMode == SPOOL_JOURNAL) return DrvEndDocQEMF(*device);
  return DirectEndDoc(*device, surface, flags);
}

BOOL DrvStartPage(SURFOBJ* surface) {
  DEVICE* device = deviceOf(surface);
  if (!device) return invalid();
  if (device->bSpoolMode == SPOOL_JOURNAL) return DrvStartPageQEMF(*device);
  return DirectStartPage(*device, surface);
}

BOOL DrvSendPage(SURFOBJ* surface) {
  DEVICE* device = deviceOf(surface);
  if (!device) return invalid();
  if (device->bSpoolMode == SPOOL_JOURNAL) return DrvSendPageQEMF(*device);
  return DirectSendPage(*device, surface);
}

// Unlike the page entries, the two banding entries have no journal branch and go straight to the
// direct routines.
BOOL DrvStartBanding(SURFOBJ* surface, POINTL* origin) {
  DEVICE* device = deviceOf(surface);
  if (!device) return invalid();
  return DirectStartBanding(*device, surface, origin);
}

BOOL DrvNextBand(SURFOBJ* surface, POINTL* origin) {
  DEVICE* device = deviceOf(surface);
  if (!device) return invalid();
  return DirectNextBand(*device, surface, origin);
}

// Answers with the datatype for the job and may change the record's spool mode on the way, so
// later entries can take another branch than before this call.
BOOL DrvQuerySpoolType(DHPDEV pdev, LPWSTR datatype) {
  Log(LOG_ENTRY, "ENABLE:DrvQuerySpoolType --entry");
  DEVICE* device = deviceOf(pdev);
  if (!device || !datatype) return invalid();
  // The names are plain ASCII, so widening each character is enough; the terminator is written
  // after the loop.
  auto write = [datatype](const char* name) {
    int i = 0;
    for (; name[i]; ++i) datatype[i] = static_cast<WCHAR>(name[i]);
    datatype[i] = 0;
  };
  // Fast path copies and paper source 556 are spooled raw whatever mode was chosen, so this test
  // comes before the others.
  if (device->bFastPathCopy || device->devmode.pub.dmDefaultSource == 556) {
    write("RAW");
    device->bSpoolMode = SPOOL_RAW;
    return TRUE;
  }
  // FALSE leaves the caller's buffer untouched, as the driver asks for no datatype of its own in
  // these modes.
  if (device->bSpoolMode == SPOOL_SYSTEM || device->bSpoolMode == SPOOL_EMF) return FALSE;
  if (!(device->fsSpool & 1)) {
    for (const SpoolType& type : kSpoolTypeTable) {
      if (!type.name[0]) break;
      if (type.mode == device->bSpoolMode) {
        write(type.name);
        return TRUE;
      }
    }
  }
  write("RAW");
  // Reached when bit 0 of fsSpool is set or when no row matched. Only in the second case does the
  // mode become raw; with the bit set the record keeps its mode although "RAW" is reported.
  if (!(device->fsSpool & 1)) device->bSpoolMode = SPOOL_RAW;
  return TRUE;
}

// The index constant and the function come from the same name, so an entry cannot be paired with
// the wrong index. The rows may stand in any order, since each carries its index.
#define ENTRY(name) DRVFN{INDEX_##name, reinterpret_cast<PFN>(&name)}
// The drawing, brush and escape entries are the routing stubs.
#define STUB(name) DRVFN{INDEX_##name, reinterpret_cast<PFN>(&name##Stub)}
// The engine receives a pointer to this table rather than a copy, so it has static storage and
// must outlive the call that hands it over.
DRVFN kFunctionTable[] = {
    ENTRY(DrvEnablePDEV),     ENTRY(DrvResetPDEV),     ENTRY(DrvCompletePDEV),
    ENTRY(DrvDisablePDEV),    ENTRY(DrvEnableSurface), ENTRY(DrvDisableSurface),
    STUB(DrvBitBlt),          STUB(DrvStretchBltROP),  STUB(DrvStretchBlt),
    STUB(DrvCopyBits),        STUB(DrvTextOut),        ENTRY(DrvSendPage),
    STUB(DrvStrokePath),      STUB(DrvFillPath),       STUB(DrvStrokeAndFillPath),
    STUB(DrvRealizeBrush),    ENTRY(DrvStartPage),     ENTRY(DrvStartDoc),
    STUB(DrvEscape),          ENTRY(DrvEndDoc),        ENTRY(DrvDitherColor),
    ENTRY(DrvStartBanding),   ENTRY(DrvNextBand),      ENTRY(DrvGetGlyphMode),
    ENTRY(DrvQuerySpoolType), STUB(DrvAlphaBlend),
};
#undef STUB
#undef ENTRY
// Adding or removing an entry has to change this number as well, which catches a row lost by
// accident.
static_assert(std::size(kFunctionTable) == 26);

}  // namespace

extern "C" BOOL DrvEnableDriver(ULONG engineVersion, ULONG size, DRVENABLEDATA* data) {
  Log(LOG_ENTRY, "ENABLE:DrvEnableDriver --entry");
  // Twelve bytes are the version, the count and the table pointer at 4 bytes each in a 32-bit
  // build; a smaller record has no room for them.
  if (engineVersion < DDI_DRIVER_VERSION_NT5 || size < 12 || !data) {
    SetLastError(ERROR_BAD_DRIVER_LEVEL);
    return FALSE;
  }
  data->iDriverVersion = DDI_DRIVER_VERSION_NT5;
  data->c = static_cast<ULONG>(std::size(kFunctionTable));
  data->pdrvfn = kFunctionTable;
  return TRUE;
}

// A null or short buffer is a size query: the caller learns that 4 bytes are needed and gets
// ERROR_INSUFFICIENT_BUFFER. This is tested before the mode, so the query succeeds in reporting
// the size for any mode.
extern "C" BOOL DrvQueryDriverInfo(DWORD mode, PVOID buffer, DWORD size, PDWORD needed) {
  if (size < 4 || !buffer) {
    if (needed) *needed = 4;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  if (mode != DRVQUERY_USERMODE) {
    SetLastError(ERROR_BAD_DRIVER_LEVEL);
    return FALSE;
  }
  // A nonzero answer to DRVQUERY_USERMODE says that the driver runs in user mode. It is copied
  // bytewise, so the buffer needs no alignment.
  const DWORD one = 1;
  std::memcpy(buffer, &one, sizeof one);
  return TRUE;
}

extern "C" void DrvDisableDriver() {
  Log(LOG_ENTRY, "ENABLE:DrvDisableDriver --entry");
  // The print engine is shared by the whole library rather than owned by one record, so it is
  // unloaded here and not in DrvDisablePDEV.
  UnloadEngine();
}
