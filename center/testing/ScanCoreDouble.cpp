// The scan core's scripted double: real records, a scripted core.
#include "center/testing/ScanCoreDouble.h"

#include "platform/files/files.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/spooler/spooler.h"
#include "scan/core/ScanRecords.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using center::testing::ScanCoreScript;

// The one script that the test and every core share, made on first use and kept until the program
// ends. Counters such as bandsServed and pagesAcquired just rise in this code, so they carry over
// to the next test unless it resets them.
ScanCoreScript& script() {
  static ScanCoreScript state;
  return state;
}

// A 24-bit packed DIB of white pixels.
HGLOBAL whitePage(int width, int height) {
  // Rows are padded to four bytes: 101 pixels take 303 bytes, stored as 304. The zeroed block
  // leaves the compression at BI_RGB and the resolution and colour count at 0.
  const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + stride * height);
  if (!block) return nullptr;
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = 24;
  header->biSizeImage = stride * height;
  std::memset(header + 1, 0xFF, stride * height);
  GlobalUnlock(block);
  return block;
}

// A new file "SegmentedPhoto<n>.jpg" in the temporary folder holding
// `text`; "" when none could be made.
std::string newTempFile(const std::string& text) {
  char folder[MAX_PATH] = {};
  const DWORD length = GetTempPathA(sizeof folder, folder);
  // When the buffer is too small GetTempPathA returns the size it needs, so a length that does not
  // fit counts as a failure too.
  if (length == 0 || length >= sizeof folder) return "";
  for (int number = 0; number < 10000; ++number) {
    const std::string name = std::string(folder) + "SegmentedPhoto" + std::to_string(number) + ".jpg";
    // CREATE_NEW refuses a name that exists, so checking and claiming a number are one step, and
    // files left by earlier calls or runs are passed over rather than overwritten.
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return ok ? name : "";
  }
  return "";
}

// Takes the next scripted answer, but leaves the last one in place to be repeated: {5, 0} gives 5,
// 0, 0 and so on. An empty queue gives `fallback`. The caller must hold the script's lock, since
// the queue is changed here.
template <class T>
T next(std::deque<T>& queue, T fallback) {
  if (queue.empty()) return fallback;
  const T value = queue.front();
  if (queue.size() > 1) queue.pop_front();
  return value;
}

// Replays the script. Apart from MaxRectangleCount, each call takes the script's lock, logs its
// name in `calls` and then answers, so a test can check the order of calls even when they come
// from another thread. The core keeps no state of its own: one created after another was destroyed
// goes on where the script stands.
class ScriptedCore final : public CScanCore {
 public:
  int AcquireImage(HGLOBAL* dib, CScanInfo*, CImageInfo*, int) override {
    ScanCoreScript& state = script();
    std::lock_guard<std::mutex> hold(state.lock);
    state.calls.push_back("AcquireImage");
    // With no code scripted the scan fails with a device error; a test has to ask for success.
    const int code = next(state.acquireCodes, static_cast<int>(SC_ERROR_DEVICE));
    if (code == 0 && dib) *dib = whitePage(state.pageWidth, state.pageHeight);
    // GetDeviceStatus compares this count with the sheets in the feeder, so a failed scan must not
    // use one up.
    if (code == 0) ++state.pagesAcquired;
    return code;
  }
  int AcquireImageByBand(HGLOBAL* band, unsigned* more, int height, CScanInfo*) override {
    ScanCoreScript& state = script();
    std::lock_guard<std::mutex> hold(state.lock);
    state.calls.push_back("AcquireImageByBand");
    state.bandHeights.push_back(height);
    // With `bands` 2, two calls succeed with `more` set and the third returns end of data. The
    // last band is not announced as such; the caller learns of the end from the call after it.
    // With `bands` 0 the first call is a device error.
    if (state.bandsServed < state.bands) {
      ++state.bandsServed;
      if (band) *band = whitePage(state.bandWidth, state.bandRows);
      if (more) *more = 1;
      return 0;
    }
    if (more) *more = state.moreAtEnd ? 1 : 0;
    return state.bands > 0 ? SC_ERROR_END_OF_DATA : SC_ERROR_DEVICE;
  }
  int AcquireSegmentedImage(CScanInfo* scan, int count, const SC_FRECT* rectangles, char (*names)[MAX_PATH],
                            SC_STATUS_CALLBACK) override {
    ScanCoreScript& state = script();
    std::lock_guard<std::mutex> hold(state.lock);
    state.calls.push_back("AcquireSegmentedImage");
    // A refused call is in `calls` already but adds nothing to `segmentCalls`.
    if (!scan || !rectangles || !names || count < 1 || count > SC_MAX_SEGMENTS) return SC_ERROR_ARGUMENT;
    state.segmentCalls.emplace_back(rectangles, rectangles + count);
    // The names are cleared before the scripted code is looked at, so after a failure the caller
    // finds empty strings instead of old contents.
    for (int i = 0; i < count; ++i) names[i][0] = '\0';
    const int code = next(state.segmentCodes, 0);
    if (code != 0) return code;
    for (int i = 0; i < count; ++i) {
      // This call is already counted in `segmentCalls`, so "photo 2 scan 3" is the second photo of
      // the third accepted call. The files hold this text, not JPEG data, which lets a test tell
      // them apart.
      const std::string file = newTempFile(
          "photo " + std::to_string(i + 1) + " scan " + std::to_string(state.segmentCalls.size()));
      if (file.empty()) return SC_ERROR_DEVICE;
      state.segmentFiles.push_back(file);
      std::snprintf(names[i], MAX_PATH, "%s", file.c_str());
    }
    return 0;
  }
  // Reads nothing from the script, hence no lock; it is the same limit AcquireSegmentedImage
  // enforces.
  int MaxRectangleCount() override { return SC_MAX_SEGMENTS; }
  BOOL CanEmail() override {
    ScanCoreScript& state = script();
    std::lock_guard<std::mutex> hold(state.lock);
    state.calls.push_back("CanEmail");
    return state.canEmail;
  }
  int ComputeSegmentation(HGLOBAL, int* count, RECT* rectangles, int, int) override {
    ScanCoreScript& state = script();
    std::lock_guard<std::mutex> hold(state.lock);
    state.calls.push_back("ComputeSegmentation");
    if (!count) return -1;
    // On entry `count` is the room in the caller's array, on return the scripted number, even if
    // larger: with room for 2 and 5 scripted, two rectangles are filled and 5 is reported.
    for (int i = 0; i < state.segmentationCount && i < *count; ++i) rectangles[i] = RECT{i, i, i + 10, i + 10};
    *count = state.segmentationCount;
    return state.segmentationCode;
  }
  int EndScanSession(const char* device) override {
    ScanCoreScript& state = script();
    std::lock_guard<std::mutex> hold(state.lock);
    state.calls.push_back("EndScanSession");
    state.endedSessions.push_back(device ? device : "");
    return state.endSessionCode;
  }
  int EnumScannerDevices(CScanInfo*, void* records, int* count) override {
    ScanCoreScript& state = script();
    std::lock_guard<std::mutex> hold(state.lock);
    state.calls.push_back("EnumScannerDevices");
    if (!count) return -1;
    // Without `records` the call just reports how many devices there are, so a caller can size its
    // array and call again. The records are filled whatever `enumCode` says.
    if (records) {
      auto* filled = static_cast<AIO_SCAN_DEVICE_RECORD*>(records);
      for (int i = 0; i < *count && i < static_cast<int>(state.devices.size()); ++i) {
        std::snprintf(filled[i].szDisplayName, sizeof filled[i].szDisplayName, "%s", state.devices[i].display.c_str());
        std::snprintf(filled[i].szDeviceName, sizeof filled[i].szDeviceName, "%s", state.devices[i].port.c_str());
        filled[i].lNetwork = state.devices[i].network;
      }
    }
    *count = static_cast<int>(state.devices.size());
    return state.enumCode;
  }
  int GetAIOCapabilities(CScanInfo*, AIO_CAPABILITIES* capabilities) override {
    ScanCoreScript& state = script();
    std::lock_guard<std::mutex> hold(state.lock);
    state.calls.push_back("GetAIOCapabilities");
    // On a scripted failure the caller's structure is left untouched.
    if (state.capabilityCode == 0 && capabilities) *capabilities = state.capability;
    return state.capabilityCode;
  }
  int GetCropRect(HGLOBAL, int tolerance, RECT* rectangle) override {
    ScanCoreScript& state = script();
    std::lock_guard<std::mutex> hold(state.lock);
    state.calls.push_back("GetCropRect");
    state.cropTolerances.push_back(tolerance);
    // Unlike the capabilities, the rectangle is handed over even with a failing code.
    if (rectangle) *rectangle = state.cropRect;
    return state.cropCode;
  }
  _WSCAN_DEVICE_STATUS* GetDeviceStatus(_WSCAN_DEVICE_STATUS* status, CScanInfo* scan) override {
    ScanCoreScript& state = script();
    std::lock_guard<std::mutex> hold(state.lock);
    // A call without a scan record is logged under a name of its own, so a test can tell the two
    // apart.
    state.calls.push_back(scan ? "GetDeviceStatus" : "GetDeviceStatus(no record)");
    if (status) {
      *status = next(state.statuses, _WSCAN_DEVICE_STATUS{0, 0});
      // With `feederSheets` 2 the flag is added until two AcquireImage calls have succeeded. It
      // goes into the caller's copy, so the scripted status that next() repeats stays as it was.
      if (state.pagesAcquired < state.feederSheets) status->dwStatus |= SC_STATUS_FEEDER_LOADED;
    }
    return status;
  }
  int GetNetworkDeviceInfo(int* type, char* buffer, int* size) override {
    ScanCoreScript& state = script();
    std::lock_guard<std::mutex> hold(state.lock);
    state.calls.push_back("GetNetworkDeviceInfo");
    if (!type || !size || *type < 0 || *type > 1) return -1;
    const std::string& text = state.networkInfo[*type];
    // The room must include the terminator, but the size reported does not: for "abc" a buffer of
    // 3 gets -5 and the size 3, and one of 4 succeeds.
    if (!buffer || *size < static_cast<int>(text.size()) + 1) {
      *size = static_cast<int>(text.size());
      return -5;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
  }
  int GetScanMemSize(unsigned long long* bytes, CScanInfo*) override {
    ScanCoreScript& state = script();
    std::lock_guard<std::mutex> hold(state.lock);
    state.calls.push_back("GetScanMemSize");
    if (bytes) *bytes = 1000;
    return state.memoryCode;
  }
  int IsDBCS(CScanInfo*) override {
    ScanCoreScript& state = script();
    std::lock_guard<std::mutex> hold(state.lock);
    state.calls.push_back("IsDBCS");
    return state.dbcsPanel;
  }
  int ProcessImage(HGLOBAL dib, HGLOBAL* processed, CImageInfo*) override {
    ScanCoreScript& state = script();
    std::lock_guard<std::mutex> hold(state.lock);
    state.calls.push_back("ProcessImage");
    // Unless the script asks for copies, processing fails. Otherwise the caller gets a second
    // block of the same size and bytes, and the source is left as it is.
    if (!state.processCopies || !dib || !processed) return -1;
    const SIZE_T size = GlobalSize(dib);
    *processed = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!*processed) return -1;
    std::memcpy(GlobalLock(*processed), GlobalLock(dib), size);
    GlobalUnlock(*processed);
    GlobalUnlock(dib);
    return 0;
  }
  int SendAppList(CScanInfo*, unsigned codePage, unsigned char* list) override {
    ScanCoreScript& state = script();
    std::lock_guard<std::mutex> hold(state.lock);
    state.calls.push_back("SendAppList");
    ScanCoreScript::AppListSent sent;
    sent.codePage = codePage;
    // Kept apart from the names because a null list and an empty one both give none. "A", "B" and
    // an empty name give two.
    sent.list = list != nullptr;
    // Names one after another, an empty one at the end.
    for (const char* name = reinterpret_cast<const char*>(list); name && *name; name += std::strlen(name) + 1)
      sent.names.emplace_back(name);
    state.appListsSent.push_back(sent);
    return state.appListCode;
  }
  int SendImage(HGLOBAL*, CScanInfo* scan, CImageInfo* image, CSCSendInfo* send) override {
    ScanCoreScript& state = script();
    std::vector<int> progress;
    {
      std::lock_guard<std::mutex> hold(state.lock);
      state.calls.push_back("SendImage");
      // The settings are copied before any callback runs, so the record shows them as they were
      // passed in.
      state.sends.push_back(snapshot(scan, image, send));
      // The loop below runs without the lock, so it works on its own copy of the percentages.
      progress = state.sendProgress;
    }
    // The callback reaches the framework's progress: called outside the lock.
    for (int percent : progress) {
      // Without a callback the scripted progress is skipped and the send goes straight to its
      // result.
      if (!scan || !scan->GetStatusCallback()) break;
      const int answer = scan->GetStatusCallback()(percent, scan->GetCallbackData());
      // Taken again for the record alone, after the callback has returned: the mutex is not
      // recursive, so a callback that calls the core while it was held would block.
      std::lock_guard<std::mutex> hold(state.lock);
      state.callbackAnswers.push_back(answer);
      // A cancelled send leaves its scripted code in the queue for the next one.
      if (answer != 0) return SC_ERROR_CANCELLED;
    }
    std::lock_guard<std::mutex> hold(state.lock);
    return next(state.sendCodes, 0);
  }

 private:
  // Copies the settings out as values, so that a test can read them after the caller has destroyed
  // its records. A null record leaves its fields at their defaults, and the optional strings
  // become "" when null.
  static center::testing::ScanSnapshot snapshot(CScanInfo* scan, CImageInfo* image, CSCSendInfo* send) {
    center::testing::ScanSnapshot taken;
    if (scan) {
      taken.device = scan->GetDeviceName();
      scan->GetScanWindow(&taken.x, &taken.y, &taken.width, &taken.height);
      scan->GetResolution(&taken.xDpi, &taken.yDpi);
      taken.colorFormat = scan->GetColorFormat();
      taken.scanType = scan->GetScanType();
    }
    if (image) {
      taken.autoCrop = image->GetAutoCrop();
      taken.colorMode = image->GetColorMode();
      taken.threshold = image->GetThreshold();
    }
    if (send) {
      taken.destination = send->GetSendDestination();
      taken.printer = send->GetPrinterName();
      taken.doOcr = send->GetDoOCR();
      taken.outFile = send->GetImageOutFile() ? send->GetImageOutFile() : "";
      taken.inFile = send->GetInFile() ? send->GetInFile() : "";
      taken.appName = send->GetAppName() ? send->GetAppName() : "";
      taken.outFileType = send->GetOutFileType();
      taken.adfPages = send->GetNumOfADFPages();
      taken.images = send->GetNumOfImages();
      for (int i = 0; i < send->GetInFileCount(); ++i)
        taken.inFiles.push_back(send->GetInFileAt(i) ? send->GetInFileAt(i) : "");
      taken.jobName = send->GetPrintJobName() ? send->GetPrintJobName() : "";
      taken.printSizeMode = send->GetPrintSizeMode();
      taken.printPercent = send->GetPrintSizePercentage();
      // `devmode` tells a test whether the printer fields below were filled from a real structure.
      if (const DEVMODEA* devmode = send->GetDevMode()) {
        taken.devmode = true;
        taken.devColor = devmode->dmColor;
        taken.devPaper = devmode->dmPaperSize;
        taken.devOrientation = devmode->dmOrientation;
      }
      taken.position = send->GetPrintPosition();
      taken.customWidth = send->GetCustomWidth();
      taken.customHeight = send->GetCustomHeight();
      taken.fastPath = send->GetDoFastPathCopy();
      // Just whether an image was there is kept; the handle may be freed by the time a test looks.
      taken.image = send->GetImage() != nullptr;
    }
    return taken;
  }
};

}  // namespace

extern "C" {

// The pointer leads to the live script, so a test that touches it while a task is running must
// hold its lock.
ScanCoreScript* ScanCoreDoubleScript() { return &script(); }

// The core is scripted, but the three records are the real scan classes, so their setters and
// getters work as usual. An unknown kind gives null.
void* CreateSCObject(int kind) {
  switch (kind) {
    case SC_OBJECT_SCAN_CORE:
      return new ScriptedCore;
    case SC_OBJECT_IMAGE_INFO:
      // Converted to the interface first, so that the untyped pointer holds the address
      // DestroySCObject casts back from.
      return static_cast<CImageInfo*>(new scan::ImageInfo);
    case SC_OBJECT_SCAN_INFO:
      return static_cast<CScanInfo*>(new scan::ScanInfo);
    case SC_OBJECT_SEND_INFO:
      return static_cast<CSCSendInfo*>(new scan::SendInfo);
    default:
      return nullptr;
  }
}

// The untyped pointer says nothing about its class, so `kind` must be the one the object was
// created with. Each object is deleted as its concrete class, which does not depend on the
// interface having a virtual destructor. Null is accepted, and an unknown kind deletes nothing.
void DestroySCObject(int kind, void* object) {
  if (!object) return;
  switch (kind) {
    case SC_OBJECT_SCAN_CORE:
      delete static_cast<ScriptedCore*>(static_cast<CScanCore*>(object));
      break;
    case SC_OBJECT_IMAGE_INFO:
      delete static_cast<scan::ImageInfo*>(static_cast<CImageInfo*>(object));
      break;
    case SC_OBJECT_SCAN_INFO:
      delete static_cast<scan::ScanInfo*>(static_cast<CScanInfo*>(object));
      break;
    case SC_OBJECT_SEND_INFO:
      delete static_cast<scan::SendInfo*>(static_cast<CSCSendInfo*>(object));
      break;
    default:
      break;
  }
}

}  // extern "C"
