// The print-engine gate. The engine library is loaded once per process by
// the first document and shared by every device record; each document gets
// an engine of its own, configured again for every page.
#include "driver/render/Gate.h"

#include "driver/render/DriverLog.h"
#include "driver/render/EngineLibrary.h"
#include "driver/render/JobStatus.h"
#include "driver/render/Settings.h"
#include "driver/render/UsageCounters.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"

#include <cstring>
#include <mutex>
#include <string>

namespace driver {
namespace {

struct EngineFunctions {
  PFN_CreateRvkEngine create = nullptr;
  PFN_RVKInitialize initialize = nullptr;
  PFN_DestroyRvkEngine destroy = nullptr;
  PFN_RVKStartDoc startDoc = nullptr;
  PFN_RVKEndDoc endDoc = nullptr;
  PFN_RVKStartPage startPage = nullptr;
  PFN_RVKEndPage endPage = nullptr;
  PFN_RVKSendBand sendBand = nullptr;
  PFN_RvkSet3 setInstalledCartridge = nullptr;
  PFN_RvkSet2 setAlignmentInformation = nullptr;
  PFN_RvkSet2 setInputResolution = nullptr;
  PFN_RvkSet1 setRasterFormat = nullptr;
  PFN_RvkSet1 setOutputPrintQuality = nullptr;
  PFN_RvkSet1 setHalftoneAlgorithm = nullptr;
  PFN_RvkSet1 setPageIntent = nullptr;
  PFN_RvkSet1 setColorPreference = nullptr;
  PFN_RvkSet1 setPaperTray = nullptr;
  PFN_RvkSet1 setMediaType = nullptr;
  PFN_RvkSet1 setPaperCharacteristics = nullptr;
  PFN_RvkSet1 setLeftMargin = nullptr;
  PFN_RvkSet1 setTopMargin = nullptr;
  PFN_RvkSet1 setPrintableWidth = nullptr;
  PFN_RvkSet1 setPrintableHeight = nullptr;
  PFN_RvkSet1 setPhysicalWidth = nullptr;
  PFN_RvkSet1 setGrayscaleOutput = nullptr;
  PFN_RvkSet1 setEdgeDetection = nullptr;
  PFN_RvkSet1 setQuickPick = nullptr;
  PFN_RvkSet1 setEdgeToEdge = nullptr;
  PFN_RvkSet1 setUseBothTrays = nullptr;
  PFN_RvkSet1 setImageSharpeningLevel = nullptr;
  PFN_RvkSet1 setPageCharacteristics = nullptr;
  PFN_RvkSet1 setPrintMaximumResolution = nullptr;
  PFN_RvkSet1 setPaperSize = nullptr;
  PFN_RvkSetText setPrinterSerialNumber = nullptr;
  PFN_RvkGetDropCounts getDropCounts = nullptr;
  PFN_RvkValidate validateProperties = nullptr;
};

// The library and its functions, shared by every device record.
std::mutex libraryLock;
HMODULE engineModule = nullptr;
EngineFunctions engine;
std::string enginePath;  // the directory with its backslash and the prefix

template <typename F>
F bind(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(engineModule, name)));
}

void unloadLocked() {
  if (engineModule) FreeLibrary(engineModule);
  engineModule = nullptr;
  engine = EngineFunctions{};
}

DWORD readSettingsDword(DEVICE& device, const char* name) {
  HKEY key = nullptr;
  DWORD value = 0;
  // Full access, as the engine's settings key is the driver's own.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SettingsKeyPath(device.hPrinter, device).c_str(), 0, KEY_ALL_ACCESS, &key) !=
      ERROR_SUCCESS)
    return 0;
  DWORD type = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    value = 0;
  RegCloseKey(key);
  return value;
}

void cartridgeOf(DWORD id, DWORD& code, int& kind) {
  const DWORD family = id & 0xF0;
  const DWORD low = id & 0x0F;
  const bool member = low <= 2 || low == 0xF;
  if (member && family == 0x30) {
    code = 3;
    kind = 1;
  } else if (member && family == 0x50) {
    code = 4;
    kind = 3;
  } else if (member && family == 0x70) {
    code = 2;
    kind = 2;
  } else if (member && family == 0x80) {
    code = 5;
    kind = 3;
  } else {
    code = 1;
    kind = 0;
  }
}

}  // namespace

bool CreateGateState(DEVICE& device) {
  device.pEngineState = std::make_unique<GateState>();
  return true;
}

HMODULE RVKOpenLib(DEVICE& device) {
  Log(LOG_STEP, "RVKGATE:RVKOpenLib --entry");
  std::lock_guard<std::mutex> guard(libraryLock);
  if (engineModule) return engineModule;
  char path[MAX_PATH] = {};
  GetModuleFileNameA(device.hEngModule ? device.hEngModule : DriverModule(), path, sizeof path);
  std::string file = path;
  const std::size_t slash = file.find_last_of('\\');
  const std::string directory = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
  const std::string prefix = file.substr(directory.size(), 4);
  enginePath = directory + prefix;
  char current[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof current, current);
  if (!directory.empty()) SetCurrentDirectoryA(directory.c_str());
  engineModule = LoadLibraryA((enginePath + "RVKC.DLL").c_str());
  SetCurrentDirectoryA(current);
  if (!engineModule) return nullptr;
  engine.create = bind<PFN_CreateRvkEngine>("CreateRvkEngine");
  engine.initialize = engine.create ? bind<PFN_RVKInitialize>("RVKInitialize") : nullptr;
  engine.destroy = engine.initialize ? bind<PFN_DestroyRvkEngine>("DestroyRvkEngine") : nullptr;
  engine.startDoc = engine.destroy ? bind<PFN_RVKStartDoc>("RVKStartDoc") : nullptr;
  engine.endDoc = engine.startDoc ? bind<PFN_RVKEndDoc>("RVKEndDoc") : nullptr;
  engine.startPage = engine.endDoc ? bind<PFN_RVKStartPage>("RVKStartPage") : nullptr;
  engine.endPage = engine.startPage ? bind<PFN_RVKEndPage>("RVKEndPage") : nullptr;
  engine.sendBand = engine.endPage ? bind<PFN_RVKSendBand>("RVKSendBand") : nullptr;
  if (!engine.sendBand) {
    unloadLocked();
    return nullptr;
  }
  engine.setInstalledCartridge = bind<PFN_RvkSet3>("SetInstalledCartridge");
  engine.setAlignmentInformation = bind<PFN_RvkSet2>("SetAlignmentInformation");
  engine.setInputResolution = bind<PFN_RvkSet2>("SetInputResolution");
  engine.setRasterFormat = bind<PFN_RvkSet1>("SetRVKRasterFormat");
  engine.setOutputPrintQuality = bind<PFN_RvkSet1>("SetOutputPrintQuality");
  engine.setHalftoneAlgorithm = bind<PFN_RvkSet1>("SetHalftoneAlgorithm");
  engine.setPageIntent = bind<PFN_RvkSet1>("SetPageIntent");
  engine.setColorPreference = bind<PFN_RvkSet1>("SetColorPreference");
  engine.setPaperTray = bind<PFN_RvkSet1>("SetPaperTray");
  engine.setMediaType = bind<PFN_RvkSet1>("SetMediaType");
  engine.setPaperCharacteristics = bind<PFN_RvkSet1>("SetPaperCharacteristics");
  engine.setLeftMargin = bind<PFN_RvkSet1>("SetLeftMargin");
  engine.setTopMargin = bind<PFN_RvkSet1>("SetTopMargin");
  engine.setPrintableWidth = bind<PFN_RvkSet1>("SetPrintableWidth");
  engine.setPrintableHeight = bind<PFN_RvkSet1>("SetPrintableHeight");
  engine.setPhysicalWidth = bind<PFN_RvkSet1>("SetPhysicalWidth");
  engine.setGrayscaleOutput = bind<PFN_RvkSet1>("SetGrayscaleOutput");
  engine.setEdgeDetection = bind<PFN_RvkSet1>("SetEdgeDetection");
  engine.setQuickPick = bind<PFN_RvkSet1>("SetQuickPick");
  engine.setEdgeToEdge = bind<PFN_RvkSet1>("SetEdgeToEdge");
  engine.setUseBothTrays = bind<PFN_RvkSet1>("SetUseBothTrays");
  engine.setImageSharpeningLevel = bind<PFN_RvkSet1>("SetImageSharpeningLevel");
  engine.setPageCharacteristics = bind<PFN_RvkSet1>("SetPageCharacteristics");
  engine.setPrintMaximumResolution = bind<PFN_RvkSet1>("SetPrintMaximumResolution");
  engine.setPaperSize = bind<PFN_RvkSet1>("SetPaperSize");
  engine.setPrinterSerialNumber = bind<PFN_RvkSetText>("SetPrinterSerialNumber");
  engine.getDropCounts = bind<PFN_RvkGetDropCounts>("GetDropCounts");
  engine.validateProperties = bind<PFN_RvkValidate>("ValidateProperties");
  Log(LOG_STEP, "RVKGATE:RVKOpenLib --exit");
  return engineModule;
}

void UnloadEngine() {
  std::lock_guard<std::mutex> guard(libraryLock);
  unloadLocked();
}

void initDvDataRec(DEVICE& device) {
  if (!device.pEngineState) return;
  GateState& gate = *device.pEngineState;
  const DriverDevmode& dm = device.devmode;
  const PageGeometry& g = device.geometry;

  // 1. Serial number.
  {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SettingsKeyPath(device.hPrinter, device).c_str(), 0, KEY_ALL_ACCESS, &key) ==
        ERROR_SUCCESS) {
      char serial[261] = {};
      DWORD type = 0;
      DWORD size = 260;
      if (RegQueryValueExA(key, "SerialNumber", nullptr, &type, reinterpret_cast<LPBYTE>(serial), &size) ==
              ERROR_SUCCESS &&
          type == REG_SZ)
        std::memcpy(gate.serialNumber, serial, sizeof gate.serialNumber);
      RegCloseKey(key);
    }
  }
  // 2. Cartridges.
  int kind1 = 0;
  int kind2 = 0;
  cartridgeOf(device.cartridgeId1, gate.cartridgeCode[0], kind1);
  cartridgeOf(device.cartridgeId2, gate.cartridgeCode[1], kind2);
  gate.cartridgePresent[0] = 1;
  gate.cartridgePresent[1] = 1;
  if (device.dwCompleteToPrint == 1 && g.bEnvelope == 0 && kind2 != 2) {
    gate.cartridgePresent[1] = 0;
    kind2 = 0;
  }
  // 3. The cartridge combination.
  static const WORD kCombination[4][4] = {{0, 1, 0, 3}, {1, 1, 1, 4}, {0, 1, 0, 6}, {3, 4, 6, 3}};
  WORD type = kCombination[kind1][kind2];
  if (type == 4) {
    const DWORD content = dm.dmPageContent;
    // The settings record holds no cartridge choice of the user's: only the
    // page content below asks for the single cartridge.
    bool single = false;
    if (!single && content != 0xFFFF && !(content & 0x02) && g.bEnvelope == 0) {
      if (device.iPrintMode == 1) {
        single = true;
      } else if (!(content & 0x01)) {
        const DWORD media = device.ulMediaType;
        const bool photoMedia = media == 3 || media == 258;
        const bool glossyWithPhotos = (media == 2 || media == 261) && (content & 0x0C);
        if (!photoMedia && !glossyWithPhotos) single = true;
      }
    }
    if (single) {
      type = 1;
      gate.cartridgePresent[0] = 0;
    }
  }
  device.wDataRecordType = type;
  // 4. Paper characteristics.
  const WORD paper = device.wPaperSize;
  gate.paperCharacteristics = (paper == 271 || paper == 300) ? 4 : (paper == 274 || paper == 275) ? 2
                              : g.bEnvelope                    ? 3
                                                               : 1;
  // 5. Paper source and tray.
  if (dm.dmSourceList.count == 1) {
    device.wDefaultSource = 2;
    gate.paperTray = 2;
  } else {
    device.wDefaultSource = static_cast<WORD>(dm.pub.dmDefaultSource);
    switch (device.wDefaultSource) {
      case 2: gate.paperTray = 3; break;
      case 4: gate.paperTray = 1; break;
      case 7:
        if (dm.dmTrayList.present && device.traySelect == 2) {
          device.wDefaultSource = 2;
          gate.paperTray = 3;
        } else {
          device.wDefaultSource = 1;
          gate.paperTray = 2;
        }
        break;
      default: gate.paperTray = 2; break;
    }
  }
  // 6. Automatic media.
  if (dm.dmAutoMediaList.present && dm.pub.dmMediaType == 257) {
    bool listed = false;
    for (WORD i = 0; i < dm.dmAutoMediaList.count && i < kListEntries; ++i)
      listed |= dm.dmAutoMediaList.entries[i] == device.wDefaultSource;
    if (listed) {
      const DWORD automatic = device.wDefaultSource == 2 ? device.autoMediaType2 : device.autoMediaType;
      static const DWORD kMedia[] = {1, 261, 3, 2, 258, 262};
      device.ulMediaType = automatic >= 1 && automatic <= 5 ? kMedia[automatic] : 1;
    }
  }
  // 7. Media code.
  switch (device.ulMediaType) {
    case 2: gate.mediaCode = 4; break;
    case 3: gate.mediaCode = 3; break;
    case 258: gate.mediaCode = 5; break;
    case 261: gate.mediaCode = 2; break;
    case 262: gate.mediaCode = 6; break;
    case 265: gate.mediaCode = 7; break;
    case 266: gate.mediaCode = 8; break;
    case 269: gate.mediaCode = 10; break;
    default: gate.mediaCode = 1; break;
  }
  // 8. Quality and resolution.
  if (dm.dmQualityId == 0xFF9D)
    gate.printQuality = 5;
  else
    gate.printQuality = device.iPrintMode == 1 ? 1 : device.iPrintMode == 4 ? 3 : device.iPrintMode == 5 ? 4 : 2;
  gate.resolution = device.wResolution;
  // 9. Page intent.
  if (dm.dmScannerJob >= 8)
    gate.pageIntent = 1;
  else
    gate.pageIntent = (dm.dmPageContent == 0xFFFF || (dm.dmPageContent & 0x0C)) ? 1 : 2;
  // 10. Halftone algorithm.
  switch (device.ulHalftoning) {
    case 1: gate.halftoneAlgorithm = (type == 6 || device.iPrintMode != 1) ? 1 : 2; break;
    case 2: gate.halftoneAlgorithm = 3; break;
    case 3: gate.halftoneAlgorithm = 4; break;
    case 4: gate.halftoneAlgorithm = 3; break;
    case 5: gate.halftoneAlgorithm = device.iPrintMode == 1 ? 2 : 1; break;
    default: gate.halftoneAlgorithm = 1; break;
  }
  // 11. Colour preference.
  gate.colorPreference = (dm.dmScannerJob == 8 || (dm.dmScannerJob == 0 && device.ulColorMode == 1)) ? 1 : 2;
  // 12. Flags.
  gate.edgeToEdge = (g.flPaper >> 28) & 1;
  // The settings record has no two-tray setting: one tray at a time.
  gate.useBothTrays = 0;
  gate.maximumResolution = dm.tz.dmClaimPrintMode;
  gate.sharpeningLevel = dm.tz.dmAutoImageSharpening ? 11 : dm.tz.dmManualImageSharpeningValue;
  gate.pageCharacteristics = dm.dmScannerJob ? 1 : 0;
  gate.grayscaleOutput = dm.pub.dmColor == DMCOLOR_MONOCHROME ? 1 : 0;
  gate.paperCode = g.ulPaperCode;
  // 13. Geometry.
  const LONG bandWidth = device.psoBand ? device.psoBand->sizlBitmap.cx : g.cxPrintable;
  const LONG bandHeight = device.psoBand ? device.psoBand->sizlBitmap.cy : g.cyPrintable;
  if (device.landscape()) {
    if (dm.tz.dmMirror == 1) {
      gate.topMargin = static_cast<DWORD>(g.cxPaper - g.xOffset - g.cxPrintable);
      gate.leftMargin = static_cast<DWORD>(g.yOffset);
    } else {
      gate.topMargin = static_cast<DWORD>(g.xOffset);
      gate.leftMargin = static_cast<DWORD>(g.cyPaper - g.yOffset - g.cyPrintable);
    }
    gate.physicalWidth = static_cast<DWORD>(g.cyPaper);
    gate.printableHeight = static_cast<DWORD>(g.cxPrintable);
    gate.pixelsPerLine = static_cast<DWORD>(bandHeight);
  } else {
    gate.topMargin = static_cast<DWORD>(g.yOffset);
    gate.leftMargin = static_cast<DWORD>(g.xOffset);
    gate.physicalWidth = static_cast<DWORD>(g.cxPaper);
    gate.printableHeight = static_cast<DWORD>(g.cyPrintable);
    gate.pixelsPerLine = static_cast<DWORD>(bandWidth);
  }
  gate.bytesPerLine = 3 * gate.pixelsPerLine;
  // 14. Edge detection.
  gate.edgeDetection = (dm.dmEdgeDetectCap && device.edgeDetect && gate.resolution > 300 && gate.resolution &&
                        gate.physicalWidth / gate.resolution > 7)
                           ? 1
                           : 0;
  // 15. Quick pick.
  gate.quickPick = (dm.pub.dmDuplex == 2 || dm.pub.dmDuplex == 3) ? 0 : 1;
}

void setDvDataRec(DEVICE& device) {
  if (!device.pEngineState) return;
  GateState& gate = *device.pEngineState;
  const RvkEngine handle = gate.engine;
  int position = 0;
  auto keep = [&](bool bound, LONG status) {
    if (!bound) return;  // the engine lacks it: skipped
    if (position < 40) gate.setStatuses[position] = status;
    if (status != 0)
      Log(LOG_FAILURE, "RVK Error \"setDvDataRec\".  RVKStatus: " + std::to_string(status) + "\n\r Set# " +
                           std::to_string(position));
    ++position;
  };
  auto set1 = [&](PFN_RvkSet1 f, DWORD value) { keep(f != nullptr, f ? f(handle, value) : 0); };
  auto set2 = [&](PFN_RvkSet2 f, DWORD a, DWORD b) { keep(f != nullptr, f ? f(handle, a, b) : 0); };
  auto set3 = [&](PFN_RvkSet3 f, DWORD a, DWORD b, DWORD c) { keep(f != nullptr, f ? f(handle, a, b, c) : 0); };
  set3(engine.setInstalledCartridge, 0, gate.cartridgeCode[0], gate.cartridgePresent[0]);
  set3(engine.setInstalledCartridge, 1, gate.cartridgeCode[1], gate.cartridgePresent[1]);
  static const struct {
    DWORD id;
    int slot;
  } kAlignment[] = {{1, 1},  {3, 2},  {4, 4},  {5, 3},  {6, 6},  {7, 5},  {12, 7},
                    {13, 8}, {14, 9}, {15, 10}, {16, 11}, {9, 12}, {11, 13}};
  for (const auto& each : kAlignment)
    set2(engine.setAlignmentInformation, each.id, device.alignment[each.slot - 1]);
  set2(engine.setInputResolution, 0, gate.resolution);
  set2(engine.setInputResolution, 1, gate.resolution);
  set1(engine.setRasterFormat, 1);
  set1(engine.setOutputPrintQuality, gate.printQuality);
  set1(engine.setHalftoneAlgorithm, gate.halftoneAlgorithm);
  set1(engine.setPageIntent, gate.pageIntent);
  set1(engine.setColorPreference, gate.colorPreference);
  set1(engine.setPaperTray, gate.paperTray);
  set1(engine.setMediaType, gate.mediaCode);
  set1(engine.setPaperCharacteristics, gate.paperCharacteristics);
  set1(engine.setLeftMargin, gate.leftMargin);
  set1(engine.setTopMargin, gate.topMargin);
  set1(engine.setPrintableWidth, gate.pixelsPerLine);
  set1(engine.setPrintableHeight, gate.printableHeight);
  set1(engine.setPhysicalWidth, gate.physicalWidth);
  set1(engine.setGrayscaleOutput, gate.grayscaleOutput);
  set1(engine.setEdgeDetection, gate.edgeDetection);
  set1(engine.setQuickPick, gate.quickPick);
  set1(engine.setEdgeToEdge, gate.edgeToEdge);
  set1(engine.setUseBothTrays, gate.useBothTrays);
  set1(engine.setImageSharpeningLevel, gate.sharpeningLevel);
  set1(engine.setPageCharacteristics, gate.pageCharacteristics);
  set1(engine.setPrintMaximumResolution, gate.maximumResolution);
  set1(engine.setPaperSize, gate.paperCode);
  keep(engine.setPrinterSerialNumber != nullptr,
       engine.setPrinterSerialNumber ? engine.setPrinterSerialNumber(handle, gate.serialNumber) : 0);
  if (engine.validateProperties) engine.validateProperties(handle);
}

BOOL NewDoc(DEVICE& device) {
  if (!RVKOpenLib(device) || !device.pEngineState) return FALSE;
  GateState& gate = *device.pEngineState;
  if (!gate.engine) {
    gate.engine = engine.create();
    if (!gate.engine) return FALSE;
    const LONG status = engine.initialize(gate.engine, enginePath.c_str(), enginePath.c_str(), enginePath.c_str());
    if (status != 0) {
      engine.destroy(gate.engine);
      gate.engine = 0;
      Log(LOG_FAILURE, "RVKGATE:NewDoc exit RVK_INITIALIZE error return FALSE");
      return FALSE;
    }
  }
  gate.cancel = 0;
  ReadColorTable(device.hPrinter, device);
  const DWORD basePrinter = readSettingsDword(device, "BasePrinter ID");
  const LONG status = engine.startDoc(gate.engine, SendCommand, device.colorTablePath.c_str(), 0, 0, basePrinter, &device);
  if (status != 0) {
    engine.destroy(gate.engine);
    gate.engine = 0;
    Log(LOG_FAILURE, "RVKGATE:NewDoc-RVK Create Job failed...returning FALSE");
    return FALSE;
  }
  if (device.devmode.dmUsageLog) UsageStartDoc(device);
  return TRUE;
}

BOOL NewPage(DEVICE& device) {
  device.iLine = 0;
  if (device.fsJob & JOB_ENGINE_PAGE) FinishPage(device);
  initDvDataRec(device);
  setDvDataRec(device);
  if (!device.pEngineState || !engine.startPage || engine.startPage(device.pEngineState->engine) != 0) {
    device.fsJob &= ~JOB_ENGINE_PAGE;
    SetLastError(ERROR_INVALID_PARAMETER);
    Log(LOG_FAILURE, "RVKGATE:NewPage-calling RVK_START_PAGE failed");
    return FALSE;
  }
  device.fsJob |= JOB_ENGINE_PAGE;
  return TRUE;
}

void GetDrops(DEVICE& device) {
  for (DWORD& drop : device.drops) drop = 0;
  if (!engine.getDropCounts || !device.pEngineState) return;
  RvkDropCounts counts{};
  if (engine.getDropCounts(device.pEngineState->engine, &counts) != 0) return;
  for (const RvkDropEntry& entry : counts.entries) {
    const bool photo = entry.type == 5;
    switch (entry.kind) {
      case 1: {
        static const int kSlots[2][3] = {{1, 2, 3}, {7, 8, 9}};
        for (int i = 0; i < 3; ++i) device.drops[kSlots[photo][i]] = entry.values[i];
        break;
      }
      case 2: {
        static const int kSlots[2][6] = {{1, 10, 2, 11, 3, 12}, {7, 13, 8, 14, 9, 15}};
        for (int i = 0; i < 6; ++i) device.drops[kSlots[photo][i]] = entry.values[i];
        break;
      }
      case 3:
        for (int i = 0; i < 3; ++i) device.drops[4 + i] = entry.values[i];
        break;
      case 4: device.drops[0] = entry.values[0]; break;
      default: break;
    }
  }
}

BOOL FinishPage(DEVICE& device) {
  if (!(device.fsJob & JOB_ENGINE_PAGE)) return TRUE;
  device.fsJob &= ~JOB_ENGINE_PAGE;
  if (!device.pEngineState) return FALSE;
  const GateState& gate = *device.pEngineState;
  const LONG status = engine.endPage ? engine.endPage(gate.engine, gate.cancel) : -1;
  GetDrops(device);
  BOOL result = status == 0 ? TRUE : FALSE;
  if (device.devmode.dmUsageLog && !UsagePageDone(device)) result = FALSE;
  return result;
}

BOOL FinishDoc(DEVICE& device) {
  if (!device.pEngineState) return FALSE;
  GateState& gate = *device.pEngineState;
  if (device.fsJob & JOB_CANCELLED) {
    gate.cancel = 1;
    Log(LOG_FAILURE, "RVKGATE:FinishDoc-cancelling Job");
  }
  BOOL result = (device.fsJob & JOB_ENGINE_PAGE) ? FinishPage(device) : TRUE;
  if (gate.engine && engine.endDoc) {
    if (engine.endDoc(gate.engine, gate.cancel) != 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      result = FALSE;
    }
    engine.destroy(gate.engine);
  }
  gate.engine = 0;
  if (device.devmode.dmUsageLog && !UsageEndDoc(device)) result = FALSE;
  return result;
}

LONG SendLine(DEVICE& device, const BYTE* pixels, LONG, LONG, LONG line) {
  const GateState* gate = device.pEngineState.get();
  const LONG status = engine.sendBand && gate && gate->engine
                          ? engine.sendBand(gate->engine, 0, static_cast<DWORD>(line), 1, gate->pixelsPerLine,
                                            gate->bytesPerLine, pixels)
                          : -1;
  if (status == 0) return 0;
  device.fsJob |= JOB_CANCELLED;
  if (status == RVK_STATUS_HELP && device.devmode.dmHelpTopic)
    ShowHelpInUserSession(device.hwndJobStatus, ModulePrefix() + "NOTE.HLP", device.devmode.dmHelpTopic);
  Log(LOG_STEP, "RVKGATE:SendLine -- failed RC ");
  return status;
}

void AbortJob(DEVICE& device) {
  Log(LOG_ENTRY, "RVKGATE:AbortJob -- entry");
  if (device.pEngineState) device.pEngineState->cancel = 1;
  Log(LOG_ENTRY, "RVKGATE:AbortJob -- exit");
}

void SendCommand(void* context, const BYTE* bytes, DWORD count) {
  auto* device = static_cast<DEVICE*>(context);
  if (!device || !bytes) return;
  Log(LOG_STEP, "SendCommand- entry");
  // Pieces of at most 32768 bytes, as the spooler's writes take them.
  constexpr DWORD kPiece = 32768;
  DWORD done = 0;
  while (done < count) {
    const DWORD piece = std::min(kPiece, count - done);
    DWORD written = 0;
    if (!WritePrinter(device->hPrinter, const_cast<BYTE*>(bytes + done), piece, &written) || written == 0) {
      device->fsJob |= JOB_CANCELLED;
      break;
    }
    done += written;
  }
  Log(LOG_STEP, "SendCommand- exit");
}

}  // namespace driver
