// The scan core's scripted double ("pnqtSCW" in the task tests' folders):
// the real records (scan/core's ScanRecords), and a scan core object that
// answers the capability query, the device status, the memory check and
// SendImage from the test's script and records what it was asked, with
// the scan record's settings at each SendImage. The framework loads it by
// full path from its folder; a test loads the same file for the script.
#pragma once

#include "scan/core/ScanCore.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace center::testing {

// The records as SendImage found them.
struct ScanSnapshot {
  std::string device;
  float x = 0, y = 0, width = 0, height = 0;
  int xDpi = 0, yDpi = 0;
  int colorFormat = 0;
  int scanType = 0;
  int autoCrop = 0;
  int colorMode = 0;
  int threshold = 0;
  int destination = -1;
  std::string printer;
  BOOL doOcr = FALSE;
  std::string outFile;
  std::string inFile;
  std::string appName;
  int outFileType = 0;
  long adfPages = 0;
  int images = 0;
  std::vector<std::string> inFiles;
  std::string jobName;
  int printSizeMode = -1;
  int printPercent = 0;
  bool devmode = false;
  short devColor = 0;
  short devPaper = 0;
  // More of the print side.
  int position = 0;
  float customWidth = 0;
  float customHeight = 0;
  BOOL fastPath = FALSE;
  short devOrientation = 0;
  bool image = false;  // a page was handed over
};

struct ScanCoreScript {
  std::mutex lock;
  int capabilityCode = 0;
  AIO_CAPABILITIES capability{};
  // In turn; the last one stays. Without any: no bits.
  std::deque<_WSCAN_DEVICE_STATUS> statuses;
  int memoryCode = 0;
  // SendImage's answers in turn; the last one stays. Without any: 0.
  std::deque<int> sendCodes;
  // SendImage first reports these percents to the scan record's callback;
  // a non-zero answer stops it with SC_ERROR_CANCELLED.
  std::vector<int> sendProgress;
  std::vector<std::string> calls;
  std::vector<ScanSnapshot> sends;
  std::vector<int> callbackAnswers;
  // AcquireImage's answers in turn (the last one stays; without any: an
  // error); a page of pageWidth x pageHeight white pixels for each 0.
  std::deque<int> acquireCodes;
  int pageWidth = 100;
  int pageHeight = 100;
  // The document feeder's sheets: GetDeviceStatus adds the feeder's bit
  // while AcquireImage has handed over fewer pages.
  int feederSheets = 0;
  int pagesAcquired = 0;
  // The tolerances GetCropRect was given.
  std::vector<int> cropTolerances;
  // AcquireImageByBand: `bands` white bands of bandWidth x bandRows, then
  // the end of data (with the continuation flag `moreAtEnd`); the band
  // heights asked for.
  int bands = 0;
  int bandsServed = 0;
  int bandWidth = 40;
  int bandRows = 20;
  bool moreAtEnd = false;
  std::vector<int> bandHeights;
  // ProcessImage hands back a copy when set, else fails.
  bool processCopies = false;
  // EndScanSession's answer and the names it was given.
  int endSessionCode = 0;
  std::vector<std::string> endedSessions;
  // SendAppList's answer and what it was given: the code page and the
  // list's names (none for no list).
  int appListCode = 0;
  struct AppListSent {
    unsigned codePage = 0;
    bool list = false;
    std::vector<std::string> names;
  };
  std::vector<AppListSent> appListsSent;
  // IsDBCS's answer.
  int dbcsPanel = 0;
  // ComputeSegmentation's answer and the count it reports (it fills at
  // most the count it was given).
  int segmentationCode = 0;
  int segmentationCount = 0;
  // EnumScannerDevices: its answer and the devices (display name, port
  // name, network flag).
  struct Device {
    std::string display;
    std::string port;
    LONG network = 0;
  };
  int enumCode = 0;
  std::vector<Device> devices;
  // GetNetworkDeviceInfo's two texts, by information type.
  std::string networkInfo[2];
  // CanEmail's answer.
  BOOL canEmail = TRUE;
  // GetCropRect's answer and rectangle.
  int cropCode = -1;
  RECT cropRect{};
  // AcquireSegmentedImage's answers in turn (the last one stays; without
  // any: 0). On 0 each rectangle becomes a file of its own in the
  // temporary folder holding "photo <index from 1> scan <call from 1>";
  // the rectangles of each call and every file written.
  std::deque<int> segmentCodes;
  std::vector<std::vector<SC_FRECT>> segmentCalls;
  std::vector<std::string> segmentFiles;

  ScanCoreScript() { reset(); }
  // A glass of 8.5 x 11.7 inches, preview 75, threshold 120, no feeder.
  void reset() {
    std::lock_guard<std::mutex> hold(lock);
    capabilityCode = 0;
    capability = AIO_CAPABILITIES{};
    capability.lNumSources = 1;
    capability.lFeederIndex = 1;
    capability.sources[0].lPreviewResolution = 75;
    capability.sources[0].lBWThreshold = 120;
    capability.sources[0].lUsableWidth = 8500;
    capability.sources[0].lUsableLength = 11700;
    statuses.clear();
    memoryCode = 0;
    sendCodes.clear();
    sendProgress.clear();
    calls.clear();
    sends.clear();
    callbackAnswers.clear();
    acquireCodes.clear();
    pageWidth = 100;
    pageHeight = 100;
    feederSheets = 0;
    pagesAcquired = 0;
    cropTolerances.clear();
    bands = 0;
    bandsServed = 0;
    bandWidth = 40;
    bandRows = 20;
    moreAtEnd = false;
    bandHeights.clear();
    processCopies = false;
    endSessionCode = 0;
    endedSessions.clear();
    appListCode = 0;
    appListsSent.clear();
    dbcsPanel = 0;
    segmentationCode = 0;
    segmentationCount = 0;
    enumCode = 0;
    devices.clear();
    networkInfo[0].clear();
    networkInfo[1].clear();
    canEmail = TRUE;
    cropCode = -1;
    cropRect = RECT{};
    segmentCodes.clear();
    segmentCalls.clear();
    segmentFiles.clear();
  }
  std::vector<std::string> recorded() {
    std::lock_guard<std::mutex> hold(lock);
    return calls;
  }
};

using ScanCoreScriptFunction = ScanCoreScript* (*)();
inline constexpr const char* kScanCoreScriptEntry = "ScanCoreDoubleScript";

}  // namespace center::testing
