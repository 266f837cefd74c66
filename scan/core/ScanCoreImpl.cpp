/*
 * Carries out the scan core's operations by joining four parts: the scanner access, the device's
 * scan, the imaging toolkit and the data director. A page runs from the scan record through
 * findDevice, prepare and a DeviceScan into a packed DIB, which the image record may change before
 * it is handed back or sent. Work shared by several operations sits in scanPage, processCopy and
 * sendPage. Between calls the object keeps the access, the toolkit, the director and the band scan
 * with its next row, so AcquireImageByBand depends on the calls before it. Outputs are mostly
 * emptied first and filled only on success.
 */
#include "scan/core/ScanCoreImpl.h"

#include "platform/files/files.h"
#include "scan/core/ImageChain.h"
#include "scan/core/ScanDib.h"
#include "scan/core/ScanLog.h"
#include "scan/core/ScanRecords.h"
#include "scan/director/PackedDib.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace scan {

namespace {

// An operation's entry and exit lines (level 2), the exit with its result.
class Trace {
 public:
  // Only the pointer is kept, so the name must outlive the object; the operations pass string
  // literals. The level is asked first so that no text is built when the level is off.
  explicit Trace(const char* operation) : operation_(operation) {
    if (scwLogEnabled(2)) scwLog(2, std::string("CScanCore::") + operation_ + "() entry");
  }
  // Each operation declares its trace first, so this runs last: the exit line follows the clean-up
  // of the operation's other locals and shows the last result given to operator().
  ~Trace() {
    if (scwLogEnabled(2)) scwLog(2, std::string("CScanCore::") + operation_ + "() rc=" + std::to_string(result_));
  }
  // Hands the result back so that a return statement can wrap it. The end of the band data is a
  // normal outcome and writes no failure line.
  int operator()(int result) {
    result_ = result;
    if (result != SC_OK && result != SC_ERROR_END_OF_DATA)
      scwLog(1, std::string("CScanCore::") + operation_ + "() failed, rc=" + std::to_string(result));
    return result;
  }

 private:
  const char* operation_;
  int result_ = SC_OK;
};

// The record's progress callback as the scan's progress: false when it
// answers SC_CANCEL_ANSWER or SC_JOB_STATUS_CANCEL.
ScanProgress progressOf(SC_STATUS_CALLBACK callback, void* context) {
  // Without a callback the progress is empty, and nothing can cancel the scan through it.
  if (!callback) return {};
  return [callback, context](int percent) {
    const int answer = callback(percent, context);
    return answer != SC_CANCEL_ANSWER && answer != SC_JOB_STATUS_CANCEL;
  };
}

// The double-byte code pages of the operator panels.
bool isDoubleByte(unsigned codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361;
}

// The requests of the scanner (sim/README.md, "Flatbed").
const Bytes kStatusGet = {0x1B, 0x53, 0x4B, 0x00, 0, 0, 0, 0};
const Bytes kCodePageGet = {0x1B, 0x44, 0x50, 0x47, 1, 0, 0, 0};
const Bytes kEndSession = {0x1B, 0x44, 0x48, 0x52, 2, 0, 0, 0};
constexpr std::uint16_t kParameterAppList = 2;
// The longest application list taken: 20 names of at most 14 bytes fit
// many times over.
constexpr std::size_t kMaxAppList = 4096;

// Thousandths of an inch of a length (negative or not a number: -1).
long long thousandths(float inches) {
  // The upper bound of 1000 inches keeps the later pixel arithmetic small; 8.5 inches gives 8500.
  if (!std::isfinite(inches) || inches < 0 || inches > 1000) return -1;
  return std::llround(static_cast<double>(inches) * 1000);
}

// A file of a unique name in the temporary folder (made empty), or "".
std::string uniqueTempFile(const char* extension) {
  // The counter is shared by the whole process and atomic, so two threads never get the same
  // number in a row; the process id in the name keeps processes apart.
  static std::atomic<unsigned> counter{0};
  char folder[MAX_PATH] = {};
  const DWORD length = GetTempPathA(sizeof folder, folder);
  // For a buffer that is too small GetTempPathA answers the size needed, so a length at or above
  // the buffer's means there is no usable path.
  if (length == 0 || length >= sizeof folder) return {};
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char name[MAX_PATH];
    const int written =
        std::snprintf(name, sizeof name, "%sSCW%lX_%X%s", folder, static_cast<unsigned long>(GetCurrentProcessId()),
                      counter.fetch_add(1), extension);
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof name) return {};  // a cut name: not the one asked
    // CREATE_NEW fails when the name exists, so testing and reserving the name are one step and
    // nobody can take it in between.
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return name;
    }
    // Only a name already taken is worth another number; any other error, such as a missing
    // folder, would come back at each attempt.
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

// The quality of the photos' JPEG files (2 to 255).
constexpr int kPhotoQuality = 230;

// A copy of a block.
HGLOBAL copyBlock(HGLOBAL block) {
  // GlobalSize gives 0 for an invalid or discarded block, which ends here as a null copy.
  const SIZE_T size = GlobalSize(block);
  const void* from = size ? GlobalLock(block) : nullptr;
  if (!from) return nullptr;
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  void* to = copy ? GlobalLock(copy) : nullptr;
  // The copy counts only when it could also be locked; otherwise it is freed again and the caller
  // sees null, as for a failed allocation.
  if (to) {
    std::memcpy(to, from, size);
    GlobalUnlock(copy);
  } else if (copy) {
    GlobalFree(copy);
    copy = nullptr;
  }
  GlobalUnlock(block);
  return copy;
}

// Whether the block is a DIB of ours; its size checked on the way.
int checkDib(HGLOBAL dib) {
  // The picture read here is thrown away: only the answer matters. A shortage of memory while
  // reading is told as an image over the bound, not as a bad DIB.
  platform::DibImage image;
  const DWORD read = readPackedDib(dib, image);
  if (read == ERROR_NOT_ENOUGH_MEMORY) return SC_ERROR_IMAGE_BOUND;
  return read == ERROR_SUCCESS ? SC_OK : SC_ERROR_BAD_DIB;
}

// The scan core's code of a director's answer.
int codeOfDirector(int answer) { return answer == DDS_ERROR_CANCELLED ? SC_ERROR_CANCELLED : answer; }

}  // namespace

// The first shortage found is the answer, tested in this order: image bound, address space, page
// file, physical memory. A size equal to what is free still passes.
int memoryFor(unsigned long long bytes) {
  if (bytes > platform::ImageByteLimit()) return SC_ERROR_IMAGE_BOUND;
  MEMORYSTATUS status{};
  GlobalMemoryStatus(&status);
  if (bytes > status.dwAvailVirtual) return SC_ERROR_VIRTUAL_MEMORY;
  if (bytes > status.dwAvailPageFile) return SC_ERROR_PAGE_FILE;
  if (bytes > status.dwAvailPhys) return SC_ERROR_PHYSICAL_MEMORY;
  return SC_OK;
}

ScanCore::ScanCore(HMODULE module) : access_(module) {}

// The band scan was made over access_, so it is given up while access_ still exists.
ScanCore::~ScanCore() { bandScan_.reset(); }

// A missing record counts as one without a device name, which leaves the choice of the device to
// access_.
int ScanCore::findDevice(const CScanInfo* scan, ScanDevice& device) {
  return access_.find(scan ? scan->GetDeviceName() : "", device);
}

// Turns the record into settings for this device and checks the memory. The resolution is settled
// before the sizes are taken: a record of 300 by 600 runs at 300 by 300 on a Bpd scanner, and the
// memory is checked for that.
int ScanCore::prepare(const CScanInfo& scan, const ScanDevice& device, ScanSettings& settings) {
  if (!ScanSettings::fromRecord(scan, settings)) return SC_ERROR_ARGUMENT;
  // A Bpd scanner takes one resolution for both directions.
  if (device.generation == Generation::Bpd) settings.yDpi = settings.xDpi;
  // The device's buffer of the image and the DIB made of it.
  return memoryFor(settings.imageBytes() + settings.dibBytes());
}

// The whole road of one page; on success the caller owns `dib`. The progress callback comes from
// the scan record.
int ScanCore::scanPage(CScanInfo& scan, HGLOBAL& dib) {
  dib = nullptr;
  ScanDevice device;
  int code = findDevice(&scan, device);
  if (code != SC_OK) return code;
  ScanSettings settings;
  code = prepare(scan, device, settings);
  if (code != SC_OK) return code;
  // The scan must live until the DIB is made, since makeScanDib reads its rows; it ends with this
  // function on each way out.
  DeviceScan run(access_, device, settings);
  code = run.start();
  if (code == SC_OK) code = run.waitForEnd(progressOf(scan.GetStatusCallback(), scan.GetCallbackData()));
  if (code != SC_OK) return code;
  dib = makeScanDib(run, 0, settings.height(), code);
  return code;
}

int ScanCore::AcquireImage(HGLOBAL* dib, CScanInfo* scan, CImageInfo* image, int) {
  Trace trace("AcquireImage");
  if (dib) *dib = nullptr;
  if (!dib || !scan) return trace(SC_ERROR_ARGUMENT);
  // The page stays in a local until all is done, so the caller's pointer remains null on failure.
  HGLOBAL page = nullptr;
  const int code = scanPage(*scan, page);
  if (code != SC_OK) return trace(code);
  if (image) {
    HGLOBAL processed = nullptr;
    const int processing = ProcessImage(page, &processed, image);
    // ProcessImage works on a copy, so the scanned page is freed here whether the processing
    // succeeded or not.
    GlobalFree(page);
    if (processing != SC_OK) return trace(processing);
    page = processed;
  }
  *dib = page;
  return trace(SC_OK);
}

// One scan spread over several calls, remembered in bandScan_ and bandRow_. For 1100 rows and a
// band height of 500 the calls give 500, 500 and 100 rows with `more` 1, 1 and 0; the fourth
// answers SC_ERROR_END_OF_DATA.
int ScanCore::AcquireImageByBand(HGLOBAL* band, unsigned* more, int bandHeight, CScanInfo* scan) {
  Trace trace("AcquireImageByBand");
  if (band) *band = nullptr;
  if (more) *more = 0;
  if (!band || !more) return trace(SC_ERROR_ARGUMENT);
  // A bad height or a null pointer is refused before the scan is touched, so a running band scan
  // survives it and the next good call goes on at the same row.
  if (bandHeight < 1 || bandHeight > ScanSettings::kMaxField) {
    scwLog(1, "SCANCORE_BANDHEIGHT_ERROR " + std::to_string(bandHeight));
    return trace(SC_ERROR_ARGUMENT);
  }
  // Only the call that starts the scan needs a record. Later calls keep the settings of the start
  // and take nothing but the progress callback from the record they are given.
  if (!bandScan_) {
    if (!scan) return trace(SC_ERROR_ARGUMENT);
    ScanDevice device;
    int code = findDevice(scan, device);
    ScanSettings settings;
    if (code == SC_OK) code = prepare(*scan, device, settings);
    if (code != SC_OK) return trace(code);
    // The scan is moved into the member only once it has started, so after a failed start the next
    // call begins afresh.
    auto run = std::make_unique<DeviceScan>(access_, device, settings);
    code = run->start();
    if (code != SC_OK) return trace(code);
    bandScan_ = std::move(run);
    bandRow_ = 0;
  }
  const long long height = bandScan_->settings().height();
  if (bandRow_ >= height) {
    // Every row handed out: the scan must also have closed whole.
    const int code = bandScan_->waitForEnd({});
    // Forgetting the scan lets the next call start a new one instead of reporting the end again.
    bandScan_.reset();
    return trace(code == SC_OK ? SC_ERROR_END_OF_DATA : code);
  }
  // The last band is cut to the rows that are left.
  const long long rows = std::min<long long>(bandHeight, height - bandRow_);
  // Waits only until this band's last row has arrived, not for the whole scan, so bands can be
  // handed out while the device is still scanning.
  int code = bandScan_->waitForRows(bandRow_ + rows, progressOf(scan ? scan->GetStatusCallback() : nullptr,
                                                                scan ? scan->GetCallbackData() : nullptr));
  if (code == SC_OK) *band = makeScanDib(*bandScan_, bandRow_, rows, code);
  if (code != SC_OK) {
    // A failed or cancelled band ends the scan as a whole; it cannot be resumed, and the next call
    // starts at row 0 with a new one.
    bandScan_.reset();
    return trace(code);
  }
  bandRow_ += rows;
  *more = bandRow_ < height ? 1 : 0;
  return trace(SC_OK);
}

int ScanCore::AcquireSegmentedImage(CScanInfo* scan, int count, const SC_FRECT* rectangles, char (*names)[MAX_PATH],
                                    SC_STATUS_CALLBACK progress) {
  Trace trace("AcquireSegmentedImage");
  if (!scan || !rectangles || !names || count < 1 || count > SC_MAX_SEGMENTS) return trace(SC_ERROR_ARGUMENT);
  // Each name is terminated before the first step that can fail, so the caller can read all the
  // buffers after any later error.
  for (int i = 0; i < count; ++i) names[i][0] = '\0';
  ScanDevice device;
  int code = findDevice(scan, device);
  ScanSettings settings;
  if (code == SC_OK) code = prepare(*scan, device, settings);
  if (code != SC_OK) return trace(code);
  // Each rectangle in the scan's pixels, cut to the window; one that
  // leaves nothing is an error before anything is scanned.
  struct Piece {
    long long left, top, width, height;
  };
  std::vector<Piece> pieces;
  for (int i = 0; i < count; ++i) {
    const SC_FRECT& r = rectangles[i];
    const long long left = thousandths(r.left), top = thousandths(r.top), width = thousandths(r.width),
                    height = thousandths(r.height);
    // thousandths answers -1 for a value it refuses, which these tests catch. A width or height
    // that rounds to 0 thousandths is refused too.
    if (left < 0 || top < 0 || width <= 0 || height <= 0) return trace(SC_ERROR_ARGUMENT);
    // From pixels on the glass to columns of the scan: with a window starting at pixel 75, an edge
    // at pixel 150 becomes column 75 and one at pixel 40 is cut to 0.
    const long long x0 = std::max(0LL, ScanSettings::pixels(left, settings.xDpi) - settings.xPixels());
    const long long y0 = std::max(0LL, ScanSettings::pixels(top, settings.yDpi) - settings.yPixels());
    // The far edge is converted from the sum, not from a converted width, so two rectangles that
    // touch in inches round to the same pixel and leave neither gap nor overlap.
    const long long x1 =
        std::min(settings.width(), ScanSettings::pixels(left + width, settings.xDpi) - settings.xPixels());
    const long long y1 =
        std::min(settings.height(), ScanSettings::pixels(top + height, settings.yDpi) - settings.yPixels());
    // A rectangle outside the window ends up here: a right edge at glass pixel 40 with the window
    // from 75 gives x1 = -35 against x0 = 0.
    if (x1 <= x0 || y1 <= y0) return trace(SC_ERROR_ARGUMENT);
    pieces.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  // The toolkit is fetched before the scan so that its absence does not cost the person a whole
  // scan.
  CIptk* toolkit = toolkit_.get();
  if (!toolkit) return trace(SC_ERROR_TOOLKIT);
  DeviceScan run(access_, device, settings);
  code = run.start();
  if (code == SC_OK) code = run.waitForEnd(progressOf(progress, nullptr));
  if (code != SC_OK) return trace(code);
  // The files made so far, kept so that a failure at a later photo can delete the earlier ones.
  std::vector<std::string> written;
  for (std::size_t i = 0; i < pieces.size() && code == SC_OK; ++i) {
    const Piece& piece = pieces[i];
    platform::DibImage image;
    code = scanImage(run, piece.top, piece.height, piece.left, piece.width, image);
    // makePackedDib tells a failure only by null, so the code for it is set below.
    HGLOBAL dib = code == SC_OK ? makePackedDib(image) : nullptr;
    if (!dib) {
      if (code == SC_OK) code = SC_ERROR_PHYSICAL_MEMORY;
      break;
    }
    // The toolkit may put another block in place of the one handed in, so from here on only
    // `handle` is valid, for saving and for freeing.
    void* handle = dib;
    // A JPEG holds grey or colour: a black-and-white scan's photo is grey.
    int answer =
        settings.format == SC_COLOR_THRESHOLD ? toolkit->SetColorMode(&handle, SC_COLOR_GRAYSCALE, 128) : IPTK_SUCCESS;
    const std::string file = answer == IPTK_SUCCESS ? uniqueTempFile(".jpg") : std::string();
    if (!file.empty()) {
      // Noted before the save: uniqueTempFile has already made the file, so it has to go even when
      // the save fails.
      written.push_back(file);
      answer = toolkit->SaveImageFile(handle, file.c_str(), SC_FILETYPE_JPG, kPhotoQuality);
    }
    GlobalFree(static_cast<HGLOBAL>(handle));
    if (file.empty() || answer != IPTK_SUCCESS) {
      scwLog(1, "AcquireSegmentedImage: photo " + std::to_string(i) +
                    " was not written, toolkit rc=" + std::to_string(answer));
      // With the toolkit content, the reason can only be that no temporary file could be made.
      code = answer != IPTK_SUCCESS ? codeOfToolkit(answer) : SC_ERROR_DEVICE;
      break;
    }
    copyBounded(names[i], MAX_PATH, file.c_str());
  }
  if (code != SC_OK) {
    // Nothing half done stays behind.
    for (const std::string& file : written) DeleteFileA(file.c_str());
    // Names of photos already finished are emptied again, as their files were just deleted: the
    // call delivers all photos or none.
    for (int i = 0; i < count; ++i) names[i][0] = '\0';
  }
  return trace(code);
}

// The answer has no room for an error code, so a missing director reads as FALSE and shows only in
// the log.
BOOL ScanCore::CanEmail() {
  Trace trace("CanEmail");
  CDataDirector* director = director_.get();
  if (!director) {
    trace(SC_ERROR_DATA_DIRECTOR);
    return FALSE;
  }
  const BOOL can = director->CanEmail();
  if (scwLogEnabled(8)) scwLog(8, can ? "CanEmail: a mail client is there" : "CanEmail: no mail client");
  trace(SC_OK);
  return can;
}

int ScanCore::ComputeSegmentation(HGLOBAL dib, int* count, RECT* rectangles, int minimumSize, int backgroundLevel) {
  Trace trace("ComputeSegmentation");
  if (!count || !rectangles || *count < 0) return trace(SC_ERROR_ARGUMENT);
  // The room is saved before the count is set to 0, so each failure below leaves the caller with
  // no rectangles.
  const int room = *count;
  *count = 0;
  const int checked = checkDib(dib);
  if (checked != SC_OK) return trace(checked);
  CIptk* toolkit = toolkit_.get();
  if (!toolkit) return trace(SC_ERROR_TOOLKIT);
  int found = room;
  const int answer = toolkit->FindPhotos(dib, &found, rectangles, minimumSize, backgroundLevel);
  // A page without photos is a success with a count of 0.
  if (answer == IPTK_ERROR_NOT_FOUND) return trace(SC_OK);
  if (answer != IPTK_SUCCESS) return trace(codeOfToolkit(answer));
  // Never more than the room the caller made, whatever the toolkit says.
  *count = std::clamp(found, 0, room);
  return trace(SC_OK);
}

int ScanCore::EndScanSession(const char* deviceName) {
  Trace trace("EndScanSession");
  ScanDevice device;
  // A null name is treated as an empty one, so access_ chooses the device.
  int code = access_.find(deviceName ? deviceName : "", device);
  if (code != SC_OK) return trace(code);
  if (device.generation == Generation::Bpd) return trace(SC_ERROR_DEVICE);
  Bytes reply;
  code = access_.request(device, kEndSession, reply);
  // The answer needs at least four bytes with 46 68 72 in places 1 to 3; byte 0 is not compared.
  // Anything else counts as a failure of the device.
  if (code == SC_OK && (reply.size() < 4 || reply[1] != 0x46 || reply[2] != 0x68 || reply[3] != 0x72))
    code = SC_ERROR_DEVICE;
  return trace(code);
}

// Meant to be called twice: with null records for the count, then with room for that many. The
// scan record is not used, and a failed search leaves the count as it was.
int ScanCore::EnumScannerDevices(CScanInfo*, void* records, int* count) {
  Trace trace("EnumScannerDevices");
  if (!count) return trace(SC_ERROR_ARGUMENT);
  std::vector<ScanDevice> devices;
  const int code = access_.enumerate(devices);
  if (code != SC_OK) return trace(code);
  if (!records) {
    *count = static_cast<int>(devices.size());
    return trace(SC_OK);
  }
  // A device that appeared since the caller counted does not write past
  // the room it made.
  const std::size_t room = *count > 0 ? static_cast<std::size_t>(*count) : 0;
  // When the caller counted 2 devices and 3 are there now, 2 records are filled and the count
  // stays 2.
  const std::size_t filled = std::min(room, devices.size());
  auto* record = static_cast<AIO_SCAN_DEVICE_RECORD*>(records);
  for (std::size_t i = 0; i < filled; ++i) {
    // The reserved parts reach the caller as zeros, not as whatever its memory held.
    std::memset(&record[i], 0, sizeof record[i]);
    copyBounded(record[i].szDeviceName, sizeof record[i].szDeviceName, devices[i].name.c_str());
    // A network device is shown with its address behind the name, to tell devices of similar names
    // apart; szDeviceName keeps the bare name, as the scan record needs it.
    const std::string display = devices[i].network && !devices[i].address.empty()
                                    ? devices[i].name + " (" + devices[i].address + ")"
                                    : devices[i].name;
    copyBounded(record[i].szDisplayName, sizeof record[i].szDisplayName, display.c_str());
    record[i].lNetwork = devices[i].network ? 1 : 0;
  }
  *count = static_cast<int>(filled);
  return trace(SC_OK);
}

// The device has to be found, but only its generation enters the answer; the other values are
// fixed here and not asked of the scanner.
int ScanCore::GetAIOCapabilities(CScanInfo* scan, AIO_CAPABILITIES* capabilities) {
  Trace trace("GetAIOCapabilities");
  if (!capabilities) return trace(SC_ERROR_ARGUMENT);
  ScanDevice device;
  const int code = findDevice(scan, device);
  if (code != SC_OK) return trace(code);
  // Cleared only after the device was found, so a failure leaves the caller's record untouched.
  std::memset(capabilities, 0, sizeof *capabilities);
  // The glass, and the document feeder of the same width.
  capabilities->lNumSources = 2;
  capabilities->lPanelListFlag = device.generation == Generation::Cpd ? 1 : 0;
  capabilities->lMaxPanelApps = 20;
  capabilities->lFastCopy = 0;
  capabilities->lFeederIndex = 1;
  // Thousandths of an inch: 11.7 inches for the glass, 14 for the feeder.
  const LONG lengths[2] = {11700, 14000};
  for (int i = 0; i < 2; ++i) {
    AIO_SCAN_SOURCE& source = capabilities->sources[i];
    // The index serves as the source type, 0 glass and 1 feeder, so the order of the entries must
    // agree with lFeederIndex.
    source.lSourceType = i;
    source.lPreviewResolution = 75;
    source.lBWThreshold = 128;
    source.lUsableWidth = 8500;
    source.lUsableLength = lengths[i];
  }
  return trace(SC_OK);
}

int ScanCore::GetCropRect(HGLOBAL dib, int tolerance, RECT* rectangle) {
  Trace trace("GetCropRect");
  if (!rectangle) return trace(SC_ERROR_ARGUMENT);
  *rectangle = RECT{};
  // Each reason checkDib can give, a shortage of memory included, is told as a bad DIB here.
  if (checkDib(dib) != SC_OK) return trace(SC_ERROR_BAD_DIB);
  CIptk* toolkit = toolkit_.get();
  if (!toolkit) return trace(SC_ERROR_TOOLKIT);
  // The toolkit's own reason is not passed on, and the rectangle is emptied again in case it was
  // partly written.
  if (toolkit->GetCropRect(dib, tolerance, rectangle) != IPTK_SUCCESS) {
    *rectangle = RECT{};
    return trace(SC_ERROR_ARGUMENT);
  }
  return trace(SC_OK);
}

// The result goes only to the log; the caller learns of trouble from the status, which starts as
// SC_STATUS_NO_ACCESS and keeps that value when the search, the request or the reply fails.
_WSCAN_DEVICE_STATUS* ScanCore::GetDeviceStatus(_WSCAN_DEVICE_STATUS* status, CScanInfo* scan) {
  Trace trace("GetDeviceStatus");
  if (!status) {
    trace(SC_ERROR_ARGUMENT);
    return nullptr;
  }
  *status = {SC_STATUS_NO_ACCESS, 0};
  ScanDevice device;
  int code = findDevice(scan, device);
  if (code != SC_OK) {
    trace(code);
    return status;
  }
  if (device.generation == Generation::Bpd) {
    // A Bpd scanner tells its state with its jobs only.
    *status = {0, 0};
    trace(SC_OK);
    return status;
  }
  Bytes reply;
  code = access_.request(device, kStatusGet, reply);
  if (code == SC_OK && reply.size() >= 8 && reply[0] == 0x1B && reply[1] == 0x53 && reply[2] == 0x4B) {
    // Both words come low byte first: 88 00 gives 0x88, the feeder loaded and the lamp warming,
    // and 1E 00 in the next two bytes gives 30 seconds.
    status->dwStatus = static_cast<DWORD>(reply[4] | (reply[5] << 8));
    status->dwTimeLeft = static_cast<DWORD>(reply[6] | (reply[7] << 8));
  } else if (code == SC_OK) {
    code = SC_ERROR_DEVICE;
  }
  trace(code);
  return status;
}

int ScanCore::GetNetworkDeviceInfo(int* infoType, char* buffer, int* size) {
  Trace trace("GetNetworkDeviceInfo");
  if (!infoType || !size || (*infoType != 0 && *infoType != 1)) return trace(SC_ERROR_ARGUMENT);
  ScanDevice device;
  // No name is given, so the information is that of the device access_ chooses by itself; one that
  // is not on the network is refused below.
  const int code = access_.find("", device);
  if (code != SC_OK) return trace(code);
  if (!device.network) return trace(SC_ERROR_ARGUMENT);
  const std::string& text = *infoType == 0 ? device.address : device.name;
  // The terminator is counted: a name of 8 characters needs 9 bytes. The caller can ask with a
  // null buffer, then call again with the size it got.
  const int needed = static_cast<int>(text.size()) + 1;
  if (!buffer || *size < needed) {
    *size = needed;
    return trace(SC_ERROR_BUFFER_SIZE);
  }
  std::memcpy(buffer, text.c_str(), static_cast<std::size_t>(needed));
  *size = needed;
  return trace(SC_OK);
}

// Works from the record alone and looks up no device; the access is merely started. `bytes` is set
// even when the answer is a shortage.
int ScanCore::GetScanMemSize(unsigned long long* bytes, CScanInfo* scan) {
  Trace trace("GetScanMemSize");
  if (bytes) *bytes = 0;
  if (!bytes || !scan) return trace(SC_ERROR_ARGUMENT);
  ScanSettings settings;
  if (!ScanSettings::fromRecord(*scan, settings)) return trace(SC_ERROR_ARGUMENT);
  const int started = access_.start();
  if (started != SC_OK) return trace(started);
  *bytes = settings.dibBytes();
  // The check covers the device's image buffer and the DIB together, so it can report a shortage
  // although the DIB alone, the figure handed back, would fit.
  return trace(memoryFor(settings.imageBytes() + settings.dibBytes()));
}

// Answers 0 both for a single-byte panel and for each failure; the log tells them apart. A Bpd
// scanner is not asked.
int ScanCore::IsDBCS(CScanInfo* scan) {
  Trace trace("IsDBCS");
  ScanDevice device;
  int code = findDevice(scan, device);
  if (code != SC_OK || device.generation == Generation::Bpd) {
    trace(code);
    return 0;
  }
  Bytes reply;
  code = access_.request(device, kCodePageGet, reply);
  // 1B 64 70 67, two bytes, the payload's length (6-7), the code page.
  if (code != SC_OK || reply.size() < 10 || reply[1] != 0x64 || reply[2] != 0x70 || reply[3] != 0x67) {
    trace(code != SC_OK ? code : SC_ERROR_DEVICE);
    return 0;
  }
  // Low byte first: A4 03 is 0x03A4, code page 932, and the answer is 1. The length test above
  // guarantees both bytes.
  const unsigned codePage = reply[8] | (reply[9] << 8);
  if (scwLogEnabled(8)) scwLog(8, "IsDBCS: the panel's code page is " + std::to_string(codePage));
  trace(SC_OK);
  return isDoubleByte(codePage) ? 1 : 0;
}

// The processing behind ProcessImage and SendImage. The given block is left as it is; on success
// `processed` is a new block for the caller to free, on failure null.
int ScanCore::processCopy(HGLOBAL dib, HGLOBAL& processed, const CImageInfo& image) {
  processed = nullptr;
  const int checked = checkDib(dib);
  if (checked != SC_OK) return checked;
  CIptk* toolkit = toolkit_.get();
  if (!toolkit) return SC_ERROR_TOOLKIT;
  HGLOBAL copy = copyBlock(dib);
  if (!copy) return SC_ERROR_PHYSICAL_MEMORY;
  // processImage may exchange the block behind `copy`; whatever it leaves there after a failure is
  // still ours to free.
  const int code = processImage(*toolkit, copy, image);
  if (code != SC_OK) {
    GlobalFree(copy);
    return code;
  }
  processed = copy;
  return SC_OK;
}

int ScanCore::ProcessImage(HGLOBAL dib, HGLOBAL* processed, CImageInfo* image) {
  Trace trace("ProcessImage");
  if (processed) *processed = nullptr;
  if (!processed || !image) return trace(SC_ERROR_ARGUMENT);
  return trace(processCopy(dib, *processed, *image));
}

int ScanCore::SendAppList(CScanInfo* scan, unsigned codePage, unsigned char* list) {
  Trace trace("SendAppList");
  ScanDevice device;
  const int found = findDevice(scan, device);
  if (found == SC_ERROR_SCAN_DRIVER) return trace(SC_ERROR_SCAN_DRIVER);
  if (found != SC_OK) return trace(found);
  if (device.generation == Generation::Bpd) return trace(SC_ERROR_DEVICE);
  // The list: names each ended by a zero byte, the list by a second.
  std::size_t length = 0;
  // The search reads at most kMaxAppList bytes, and a list whose last byte read is not zero is
  // refused. For "A", 0, "B", 0, 0 it stops at index 4 and the length becomes 5. A null list sends
  // the code page alone.
  if (list) {
    while (length + 1 < kMaxAppList && !(list[length] == 0 && (length == 0 || list[length - 1] == 0))) ++length;
    if (list[length] != 0) return trace(SC_ERROR_ARGUMENT);
    ++length;
  }
  // The payload counts the two code page bytes, which already sit at the end of the header: a list
  // of 5 bytes gives a payload of 7 and a request of 15 bytes.
  const std::size_t payload = 2 + length;
  const std::uint8_t header[] = {0x1B,
                                 0x44,
                                 0x50,
                                 0x53,
                                 static_cast<std::uint8_t>(kParameterAppList),
                                 0,
                                 static_cast<std::uint8_t>(payload),
                                 static_cast<std::uint8_t>(payload >> 8),
                                 static_cast<std::uint8_t>(codePage),
                                 static_cast<std::uint8_t>(codePage >> 8)};
  Bytes request(sizeof header + length);
  std::memcpy(request.data(), header, sizeof header);
  if (list) std::memcpy(request.data() + sizeof header, list, length);
  Bytes reply;
  int code = access_.request(device, request, reply);
  // The reply's fourth byte is the device's status and decides the result; a reply that is short
  // or of another kind is a failure of the device.
  if (code == SC_OK)
    code = reply.size() >= 4 && reply[1] == 0x53 && reply[2] == 0x53 ? codeOfStatus(reply[3]) : SC_ERROR_DEVICE;
  return trace(code);
}

// A setting reaches the director only if it is copied here. The printer driver name, the number of
// images and the feeder's page count are not, and the image travels as an argument of SendImage.
void ScanCore::copySettings(const CSCSendInfo& from, CSendInfo& to) {
  to.SetSendDestination(from.GetSendDestination());
  to.SetOutFileType(from.GetOutFileType());
  to.SetImageOutFile(from.GetImageOutFile());
  std::vector<const char*> files;
  for (int i = 0; i < from.GetInFileCount(); ++i) files.push_back(from.GetInFileAt(i));
  to.SetInFileList(files.data(), static_cast<int>(files.size()));
  to.SetAppName(from.GetAppName());
  to.SetPrinterName(from.GetPrinterName());
  to.SetPrintJobName(from.GetPrintJobName());
  to.SetDevMode(from.GetDevMode());
  to.SetPrintPosition(from.GetPrintPosition());
  to.SetPrintSizeMode(from.GetPrintSizeMode());
  to.SetPrintSizePercentage(from.GetPrintSizePercentage());
  to.SetCustomWidth(from.GetCustomWidth());
  to.SetCustomHeight(from.GetCustomHeight());
  // Any non-zero BOOL counts as true.
  to.SetDoOCR(from.GetDoOCR() != FALSE);
  to.SetDoFastPathCopy(from.GetDoFastPathCopy() != FALSE);
  to.SetStatusCallback(from.GetStatusCallback());
  to.SetStatusContext(from.GetStatusContext());
}

// The settings are copied anew for each send, so nothing an earlier send left in the director's
// record remains. A null page makes the director take the record's files. Answers other than the
// cancellation pass unchanged.
int ScanCore::sendPage(HGLOBAL page, CSCSendInfo& send, CSendInfo& record) {
  copySettings(send, record);
  return codeOfDirector(director_.get()->SendImage(page, &record));
}

namespace {

// The file name of a path.
std::string fileNameOf(const std::string& path) {
  // Both kinds of separator count; a path without one is already a file name.
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Folders of our own in the temporary folder, removed with what they hold.
class ScratchFolders {
 public:
  ScratchFolders() = default;
  // A copy would delete the same files and folders a second time, or while the other still needs
  // them.
  ScratchFolders(const ScratchFolders&) = delete;
  ScratchFolders& operator=(const ScratchFolders&) = delete;
  // Files go first, as RemoveDirectoryA removes only empty folders.
  ~ScratchFolders() {
    for (const std::string& file : files_) DeleteFileA(file.c_str());
    for (const std::string& folder : folders_) RemoveDirectoryA(folder.c_str());
  }
  // A new empty folder (a name of the system's, made a folder), or "".
  std::string make() {
    char temporary[MAX_PATH] = {};
    char name[MAX_PATH] = {};
    const DWORD length = GetTempPathA(sizeof temporary, temporary);
    if (length == 0 || length >= sizeof temporary || GetTempFileNameA(temporary, "scm", 0, name) == 0) return {};
    // GetTempFileNameA has made a file of this name, and a folder cannot be created until it is
    // gone.
    DeleteFileA(name);
    if (!CreateDirectoryA(name, nullptr)) return {};
    folders_.emplace_back(name);
    return name;
  }
  // The file need not exist yet; deleting one that was never written merely fails.
  void hold(const std::string& file) { files_.push_back(file); }

 private:
  std::vector<std::string> folders_;
  std::vector<std::string> files_;
};

}  // namespace

// Each file's picture processed into a file of the same name, each in a
// folder of its own (two files of one name stay apart); then one message
// of them all, in order, each attachment under its file's name. A type
// the toolkit does not write is written as JPEG under the file's stem.
int ScanCore::mailProcessedFiles(CIptk& toolkit, const CImageInfo& image, CSCSendInfo& send, CSendInfo& record) {
  // The folders must last until the director has answered, since it reads the attachments from
  // them; each return, early or not, clears them away.
  ScratchFolders scratch;
  std::vector<std::string> made;
  for (int i = 0; i < send.GetInFileCount(); ++i) {
    const std::string file = send.GetInFileAt(i);
    void* loaded = nullptr;
    const int answer = toolkit.LoadImageFile(file.c_str(), &loaded);
    if (answer != IPTK_SUCCESS) return answer == IPTK_ERROR_FILE ? SC_ERROR_BAD_DIB : codeOfToolkit(answer);
    HGLOBAL processed = nullptr;
    int code = processCopy(static_cast<HGLOBAL>(loaded), processed, image);
    GlobalFree(static_cast<HGLOBAL>(loaded));
    const std::string folder = code == SC_OK ? scratch.make() : std::string();
    if (code == SC_OK && folder.empty()) code = DDS_ERROR_WRITE;
    if (code == SC_OK) {
      std::string path = folder + "\\" + fileNameOf(file);
      // Noted before the save so that a half-written file is removed too; otherwise its folder
      // could not be removed either.
      scratch.hold(path);
      int saved = toolkit.SaveImageFile(processed, path.c_str(), 0, 255);
      // "plan.xyz" is written as "plan.jpg". A name whose only dot comes first has no stem, so
      // ".xyz" becomes ".xyz.jpg".
      if (saved == IPTK_ERROR_FILE_TYPE) {
        const std::string name = fileNameOf(file);
        const std::size_t dot = name.find_last_of('.');
        path = folder + "\\" + (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + ".jpg";
        scratch.hold(path);
        saved = toolkit.SaveImageFile(processed, path.c_str(), SC_FILETYPE_JPG, 255);
      }
      if (saved != IPTK_SUCCESS) code = saved == IPTK_ERROR_FILE ? DDS_ERROR_WRITE : codeOfToolkit(saved);
      made.push_back(path);
    }
    if (processed) GlobalFree(processed);
    if (code != SC_OK) return code;
  }
  // This puts the original files into the record, so the processed ones have to be set after it.
  copySettings(send, record);
  std::vector<const char*> names;
  // These pointers lead into the strings of `made`, which must not change until the send is over.
  for (const std::string& path : made) names.push_back(path.c_str());
  record.SetInFileList(names.data(), static_cast<int>(names.size()));
  return codeOfDirector(director_.get()->SendImage(nullptr, &record));
}

// The source is chosen in order: the DIB argument, the send record's image, a new scan, the
// record's files. With a DIB at hand the scan record is ignored.
int ScanCore::SendImage(HGLOBAL* dib, CScanInfo* scan, CImageInfo* image, CSCSendInfo* send) {
  Trace trace("SendImage");
  if (!send) return trace(SC_ERROR_ARGUMENT);
  if (!director_.get()) return trace(SC_ERROR_DATA_DIRECTOR);
  // The cast holds only for a send record made by this library; another implementation of
  // CSCSendInfo must not be passed.
  CSendInfo* record = static_cast<SendInfo*>(send)->directorRecord(director_);
  if (!record) return trace(SC_ERROR_DATA_DIRECTOR);
  HGLOBAL given = dib && *dib ? *dib : send->GetImage();
  // The page: the one given, else one scanned now; else the record's files.
  HGLOBAL page = nullptr;
  // Tells whether the page is ours to free; one handed in stays the caller's throughout.
  bool ownPage = false;
  if (given) {
    const int checked = checkDib(given);
    if (checked != SC_OK) return trace(checked);
    page = given;
  } else if (scan) {
    const int scanned = scanPage(*scan, page);
    if (scanned != SC_OK) return trace(scanned);
    ownPage = true;
  }
  if (page) {
    int code = SC_OK;
    if (image) {
      HGLOBAL processed = nullptr;
      code = processCopy(page, processed, *image);
      // The processed copy takes the page's place and is ours even when the original was the
      // caller's. After a failure it is null, which the freeing below allows for.
      if (ownPage) GlobalFree(page);
      page = processed;
      ownPage = true;
    }
    if (code == SC_OK) code = sendPage(page, *send, *record);
    if (ownPage && page) GlobalFree(page);
    return trace(code);
  }
  // Without processing the files are not opened here; the director gets them all in one send.
  if (!image) return trace(sendPage(nullptr, *send, *record));
  // Files with processing: each file's picture processed and sent as a
  // page, in order.
  CIptk* toolkit = toolkit_.get();
  if (!toolkit) return trace(SC_ERROR_TOOLKIT);
  const int files = send->GetInFileCount();
  if (files == 0) return trace(SC_ERROR_ARGUMENT);
  // Mail without an output file name goes out as one message with all the pictures; the loop below
  // would make a message of each file.
  if (send->GetSendDestination() == DDS_EMAIL && !*send->GetImageOutFile())
    return trace(mailProcessedFiles(*toolkit, *image, *send, *record));
  // One send for each file. A failure stops the loop, and the files before it have already been
  // delivered.
  for (int i = 0; i < files; ++i) {
    void* loaded = nullptr;
    const int answer = toolkit->LoadImageFile(send->GetInFileAt(i), &loaded);
    if (answer != IPTK_SUCCESS) return trace(answer == IPTK_ERROR_FILE ? SC_ERROR_BAD_DIB : codeOfToolkit(answer));
    HGLOBAL processed = nullptr;
    int code = processCopy(static_cast<HGLOBAL>(loaded), processed, *image);
    GlobalFree(static_cast<HGLOBAL>(loaded));
    if (code == SC_OK) code = sendPage(processed, *send, *record);
    if (processed) GlobalFree(processed);
    if (code != SC_OK) return trace(code);
  }
  return trace(SC_OK);
}

}  // namespace scan
