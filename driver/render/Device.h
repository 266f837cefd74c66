// DEVICE: the rendering library's record of one device context, created by
// DrvEnablePDEV and handed back by the engine to every table function. It
// holds the job's settings taken from the driver devmode and the printer's
// settings, the banding surface and its work buffers, the page and line
// state of the direct rendering, the usage counters and the print-engine
// gate's state.
#pragma once

#include "driver/common/DriverDevmode.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/user/user.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace driver {

struct GateState;
struct UsageCounters;
namespace qemf {
struct JournalState;
}

inline constexpr WORD kPortraitTag = 0x8888;
inline constexpr WORD kLandscapeTag = 0x8889;

// fsJob bits.
inline constexpr WORD JOB_STARTED = 0x01;
inline constexpr WORD JOB_CANCELLED = 0x02;
inline constexpr WORD JOB_ENGINE_PAGE = 0x04;
inline constexpr WORD JOB_END = 0x08;

inline constexpr int kDropCounts = 16;
inline constexpr int kAlignmentValues = 13;

struct DEVICE {
  HMODULE hEngModule = nullptr;
  HANDLE hPrinter = nullptr;
  std::u16string docName;
  HDEV hdev = nullptr;
  HSURF hsurfSpool = nullptr;
  DWORD ulAvailPhys = 0;
  HSURF hsurfBand = nullptr;
  SURFOBJ* psoBand = nullptr;
  HPALETTE hpalDefault = nullptr;
  ULONG cColors = 0;
  PageGeometry geometry{};
  WORD wOrientTag = 0;
  WORD iBand = 0;
  WORD fsJob = 0;
  WORD cyBand = 0;
  WORD cBands = 0;
  WORD wCopies = 0;
  WORD wDefaultSource = 0;
  WORD wPaperSize = 0;
  BYTE bSettingsChanged = 0;
  WORD wResolution = 0;
  DWORD iPrintMode = 0;
  DWORD ulMediaType = 0;
  DWORD ulHalftoning = 0;
  DWORD ulColorMode = 0;
  BYTE bCollate = 0;
  DriverDevmode devmode{};  // the private copy of the job's devmode
  BYTE bSpoolMode = 0;
  BYTE fsSpool = 0;
  char16_t wszDeviceName[32] = {};
  char16_t wszPortName[32] = {};
  WORD cPages = 0;
  WORD cPagesPrinted = 0;
  LONG iLine = 0;
  LONG iRow = 0;

  // Fed by the print engine after each page (usage counters).
  DWORD drops[kDropCounts] = {};
  WORD wDataRecordType = 0;

  // The printer's settings (settings readers).
  DWORD cartridgeId1 = 0;
  DWORD cartridgeId2 = 0;
  DWORD autoMediaType = 0;
  DWORD autoMediaType2 = 0;
  DWORD traySelect = 0;
  DWORD edgeDetect = 0;
  DWORD alignment[kAlignmentValues] = {};
  DWORD dwCompleteToPrint = 0;
  std::string colorTablePath;

  bool bFastPathCopy = false;
  bool bNoPageCount = false;
  std::unique_ptr<UsageCounters> pUsageCounters;

  // Work buffers of the banding (sizes in bytes; empty: none).
  std::vector<BYTE> resultBuffer;
  std::vector<BYTE> errorDiffusionBuffer;
  std::vector<BYTE> landscapeBuffer;
  std::vector<BYTE> highResBuffer;

  std::unique_ptr<GateState> pEngineState;
  // The page journal being recorded (spool mode 4), from the document's start.
  std::unique_ptr<qemf::JournalState> pJournal;
  BYTE bCompress = 1;
  HWND hwndJobStatus = nullptr;
  LONG cProgressStep = 0;
  LONG iProgressNext = 0;
  LONG iProgress = 0;

  DEVICE();
  ~DEVICE();
  DEVICE(const DEVICE&) = delete;
  DEVICE& operator=(const DEVICE&) = delete;

  bool landscape() const { return wOrientTag == kLandscapeTag; }
};

// A record the engine may hand over: not null and with its orientation tag.
bool IsValidDevice(const DEVICE* device);

}  // namespace driver
