#include "scan/core/ScanCoreImpl.h"

#include "platform/files/files.h"
#include "scan/core/ScanDib.h"
#include "scan/core/ScanLog.h"
#include "scan/core/ScanRecords.h"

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
  explicit Trace(const char* operation) : operation_(operation) {
    if (scwLogEnabled(2)) scwLog(2, std::string("CScanCore::") + operation_ + "() entry");
  }
  ~Trace() {
    if (scwLogEnabled(2)) scwLog(2, std::string("CScanCore::") + operation_ + "() rc=" + std::to_string(result_));
  }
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
// answers SC_CANCEL_ANSWER.
ScanProgress progressOf(SC_STATUS_CALLBACK callback, void* context) {
  if (!callback) return {};
  return [callback, context](int percent) { return callback(percent, context) != SC_CANCEL_ANSWER; };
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
  if (!std::isfinite(inches) || inches < 0 || inches > 1000) return -1;
  return std::llround(static_cast<double>(inches) * 1000);
}

// A file of a unique name in the temporary folder (made empty), or "".
std::string uniqueTempFile(const char* extension) {
  static std::atomic<unsigned> counter{0};
  char folder[MAX_PATH] = {};
  const DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder) return {};
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char name[MAX_PATH];
    std::snprintf(name, sizeof name, "%sSCW%lX_%X%s", folder, static_cast<unsigned long>(GetCurrentProcessId()),
                  counter.fetch_add(1), extension);
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return name;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

// Columns [left, left + width) of rows [top, top + height) of the scan as
// an image for a JPEG file: 24 bits, or 8 of grey (1-bit scans too).
platform::DibImage pieceOf(const DeviceScan& scan, long long left, long long top, long long width, long long height) {
  const int bits = scan.settings().bitsPerPixel();
  platform::DibImage image;
  image.header.biSize = sizeof(BITMAPINFOHEADER);
  image.header.biWidth = static_cast<LONG>(width);
  image.header.biHeight = static_cast<LONG>(height);
  image.header.biPlanes = 1;
  image.header.biBitCount = static_cast<WORD>(bits == 24 ? 24 : 8);
  image.header.biXPelsPerMeter = static_cast<LONG>(std::lround(scan.settings().xDpi / 0.0254));
  image.header.biYPelsPerMeter = static_cast<LONG>(std::lround(scan.settings().yDpi / 0.0254));
  if (bits != 24) {
    for (int i = 0; i < 256; ++i) image.colors.push_back({static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0});
    image.header.biClrUsed = 256;
  }
  const std::size_t row = image.rowBytes();
  image.bits.assign(row * static_cast<std::size_t>(height), 0);
  for (long long y = 0; y < height; ++y) {
    const std::uint8_t* from = scan.row(top + y);
    BYTE* to = image.bits.data() + row * static_cast<std::size_t>(height - 1 - y);
    for (long long x = 0; x < width; ++x) {
      const long long column = left + x;
      if (bits == 24) {
        to[x * 3] = from[column * 3 + 2];
        to[x * 3 + 1] = from[column * 3 + 1];
        to[x * 3 + 2] = from[column * 3];
      } else if (bits == 8) {
        to[x] = from[column];
      } else {
        to[x] = (from[column / 8] >> (7 - column % 8)) & 1 ? 0 : 255;
      }
    }
  }
  return image;
}

}  // namespace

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

ScanCore::~ScanCore() { bandScan_.reset(); }

int ScanCore::findDevice(const CScanInfo* scan, ScanDevice& device) {
  return access_.find(scan ? scan->GetDeviceName() : "", device);
}

int ScanCore::prepare(const CScanInfo& scan, const ScanDevice& device, ScanSettings& settings) {
  if (!ScanSettings::fromRecord(scan, settings)) return SC_ERROR_ARGUMENT;
  // A Bpd scanner takes one resolution for both directions.
  if (device.generation == Generation::Bpd) settings.yDpi = settings.xDpi;
  // The device's buffer of the image and the DIB made of it.
  return memoryFor(settings.imageBytes() + settings.dibBytes());
}

int ScanCore::scanPage(CScanInfo& scan, HGLOBAL& dib) {
  dib = nullptr;
  ScanDevice device;
  int code = findDevice(&scan, device);
  if (code != SC_OK) return code;
  ScanSettings settings;
  code = prepare(scan, device, settings);
  if (code != SC_OK) return code;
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
  HGLOBAL page = nullptr;
  const int code = scanPage(*scan, page);
  if (code != SC_OK) return trace(code);
  if (image) {
    HGLOBAL processed = nullptr;
    const int processing = ProcessImage(page, &processed, image);
    GlobalFree(page);
    if (processing != SC_OK) return trace(processing);
    page = processed;
  }
  *dib = page;
  return trace(SC_OK);
}

int ScanCore::AcquireImageByBand(HGLOBAL* band, unsigned* more, int bandHeight, CScanInfo* scan) {
  Trace trace("AcquireImageByBand");
  if (band) *band = nullptr;
  if (more) *more = 0;
  if (!band || !more) return trace(SC_ERROR_ARGUMENT);
  if (bandHeight < 1 || bandHeight > ScanSettings::kMaxField) {
    scwLog(1, "SCANCORE_BANDHEIGHT_ERROR " + std::to_string(bandHeight));
    return trace(SC_ERROR_ARGUMENT);
  }
  if (!bandScan_) {
    if (!scan) return trace(SC_ERROR_ARGUMENT);
    ScanDevice device;
    int code = findDevice(scan, device);
    ScanSettings settings;
    if (code == SC_OK) code = prepare(*scan, device, settings);
    if (code != SC_OK) return trace(code);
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
    bandScan_.reset();
    return trace(code == SC_OK ? SC_ERROR_END_OF_DATA : code);
  }
  const long long rows = std::min<long long>(bandHeight, height - bandRow_);
  int code = bandScan_->waitForRows(bandRow_ + rows, progressOf(scan ? scan->GetStatusCallback() : nullptr,
                                                                 scan ? scan->GetCallbackData() : nullptr));
  if (code == SC_OK) *band = makeScanDib(*bandScan_, bandRow_, rows, code);
  if (code != SC_OK) {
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
    if (left < 0 || top < 0 || width <= 0 || height <= 0) return trace(SC_ERROR_ARGUMENT);
    const long long x0 = std::max(0LL, ScanSettings::pixels(left, settings.xDpi) - settings.xPixels());
    const long long y0 = std::max(0LL, ScanSettings::pixels(top, settings.yDpi) - settings.yPixels());
    const long long x1 = std::min(settings.width(), ScanSettings::pixels(left + width, settings.xDpi) - settings.xPixels());
    const long long y1 = std::min(settings.height(), ScanSettings::pixels(top + height, settings.yDpi) - settings.yPixels());
    if (x1 <= x0 || y1 <= y0) return trace(SC_ERROR_ARGUMENT);
    pieces.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  DeviceScan run(access_, device, settings);
  code = run.start();
  if (code == SC_OK) code = run.waitForEnd(progressOf(progress, nullptr));
  if (code != SC_OK) return trace(code);
  std::vector<std::string> written;
  for (std::size_t i = 0; i < pieces.size() && code == SC_OK; ++i) {
    const Piece& piece = pieces[i];
    const std::string file = uniqueTempFile(".jpg");
    std::string hostPath;
    if (file.empty() || platform::toHostPath(file, hostPath) != ERROR_SUCCESS) {
      if (!file.empty()) DeleteFileA(file.c_str());
      code = SC_ERROR_DEVICE;
      break;
    }
    written.push_back(file);
    const DWORD saved = platform::writeImageFile(hostPath, platform::ImageFormat::Jpeg,
                                                 pieceOf(run, piece.left, piece.top, piece.width, piece.height), 90);
    if (saved != ERROR_SUCCESS) {
      scwLog(1, "AcquireSegmentedImage: " + file + " was not written, rc=" + std::to_string(saved));
      code = SC_ERROR_DEVICE;
      break;
    }
    copyBounded(names[i], MAX_PATH, file.c_str());
  }
  if (code != SC_OK) {
    // Nothing half done stays behind.
    for (const std::string& file : written) DeleteFileA(file.c_str());
    for (int i = 0; i < count; ++i) names[i][0] = '\0';
  }
  return trace(code);
}

BOOL ScanCore::CanEmail() {
  Trace trace("CanEmail");
  // The data director is not part of this build yet.
  trace(SC_ERROR_DATA_DIRECTOR);
  return FALSE;
}

int ScanCore::ComputeSegmentation(HGLOBAL, int* count, RECT*, int, int) {
  Trace trace("ComputeSegmentation");
  if (count) *count = 0;
  return trace(SC_ERROR_TOOLKIT);
}

int ScanCore::EndScanSession(const char* deviceName) {
  Trace trace("EndScanSession");
  ScanDevice device;
  int code = access_.find(deviceName ? deviceName : "", device);
  if (code != SC_OK) return trace(code);
  if (device.generation == Generation::Bpd) return trace(SC_ERROR_DEVICE);
  Bytes reply;
  code = access_.request(device, kEndSession, reply);
  if (code == SC_OK && (reply.size() < 4 || reply[1] != 0x46 || reply[2] != 0x68 || reply[3] != 0x72))
    code = SC_ERROR_DEVICE;
  return trace(code);
}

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
  const std::size_t filled = std::min(room, devices.size());
  auto* record = static_cast<AIO_SCAN_DEVICE_RECORD*>(records);
  for (std::size_t i = 0; i < filled; ++i) {
    std::memset(&record[i], 0, sizeof record[i]);
    copyBounded(record[i].szDeviceName, sizeof record[i].szDeviceName, devices[i].name.c_str());
    const std::string display =
        devices[i].network && !devices[i].address.empty() ? devices[i].name + " (" + devices[i].address + ")" : devices[i].name;
    copyBounded(record[i].szDisplayName, sizeof record[i].szDisplayName, display.c_str());
    record[i].lNetwork = devices[i].network ? 1 : 0;
  }
  *count = static_cast<int>(filled);
  return trace(SC_OK);
}

int ScanCore::GetAIOCapabilities(CScanInfo* scan, AIO_CAPABILITIES* capabilities) {
  Trace trace("GetAIOCapabilities");
  if (!capabilities) return trace(SC_ERROR_ARGUMENT);
  ScanDevice device;
  const int code = findDevice(scan, device);
  if (code != SC_OK) return trace(code);
  std::memset(capabilities, 0, sizeof *capabilities);
  // The glass, and the document feeder of the same width.
  capabilities->lNumSources = 2;
  capabilities->lPanelListFlag = device.generation == Generation::Cpd ? 1 : 0;
  capabilities->lMaxPanelApps = 20;
  capabilities->lFastCopy = 0;
  capabilities->lFeederIndex = 1;
  const LONG lengths[2] = {11700, 14000};
  for (int i = 0; i < 2; ++i) {
    AIO_SCAN_SOURCE& source = capabilities->sources[i];
    source.lSourceType = i;
    source.lPreviewResolution = 75;
    source.lBWThreshold = 128;
    source.lUsableWidth = 8500;
    source.lUsableLength = lengths[i];
  }
  return trace(SC_OK);
}

int ScanCore::GetCropRect(HGLOBAL, int, RECT* rectangle) {
  Trace trace("GetCropRect");
  if (rectangle) *rectangle = RECT{};
  return trace(SC_ERROR_TOOLKIT);
}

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
  const int code = access_.find("", device);
  if (code != SC_OK) return trace(code);
  if (!device.network) return trace(SC_ERROR_ARGUMENT);
  const std::string& text = *infoType == 0 ? device.address : device.name;
  const int needed = static_cast<int>(text.size()) + 1;
  if (!buffer || *size < needed) {
    *size = needed;
    return trace(SC_ERROR_BUFFER_SIZE);
  }
  std::memcpy(buffer, text.c_str(), static_cast<std::size_t>(needed));
  *size = needed;
  return trace(SC_OK);
}

int ScanCore::GetScanMemSize(unsigned long long* bytes, CScanInfo* scan) {
  Trace trace("GetScanMemSize");
  if (bytes) *bytes = 0;
  if (!bytes || !scan) return trace(SC_ERROR_ARGUMENT);
  ScanSettings settings;
  if (!ScanSettings::fromRecord(*scan, settings)) return trace(SC_ERROR_ARGUMENT);
  const int started = access_.start();
  if (started != SC_OK) return trace(started);
  *bytes = settings.dibBytes();
  return trace(memoryFor(settings.imageBytes() + settings.dibBytes()));
}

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
  const unsigned codePage = reply[8] | (reply[9] << 8);
  if (scwLogEnabled(8)) scwLog(8, "IsDBCS: the panel's code page is " + std::to_string(codePage));
  trace(SC_OK);
  return isDoubleByte(codePage) ? 1 : 0;
}

int ScanCore::ProcessImage(HGLOBAL, HGLOBAL* processed, CImageInfo*) {
  Trace trace("ProcessImage");
  if (processed) *processed = nullptr;
  return trace(SC_ERROR_TOOLKIT);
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
  if (list) {
    while (length + 1 < kMaxAppList && !(list[length] == 0 && (length == 0 || list[length - 1] == 0))) ++length;
    if (list[length] != 0) return trace(SC_ERROR_ARGUMENT);
    ++length;
  }
  const std::size_t payload = 2 + length;
  Bytes request = {0x1B, 0x44, 0x50, 0x53, static_cast<std::uint8_t>(kParameterAppList), 0,
                   static_cast<std::uint8_t>(payload), static_cast<std::uint8_t>(payload >> 8),
                   static_cast<std::uint8_t>(codePage), static_cast<std::uint8_t>(codePage >> 8)};
  if (list) request.insert(request.end(), list, list + length);
  Bytes reply;
  int code = access_.request(device, request, reply);
  if (code == SC_OK) code = reply.size() >= 4 && reply[1] == 0x53 && reply[2] == 0x53 ? codeOfStatus(reply[3]) : SC_ERROR_DEVICE;
  return trace(code);
}

int ScanCore::SendImage(HGLOBAL*, CScanInfo*, CImageInfo*, CSCSendInfo* send) {
  Trace trace("SendImage");
  if (!send) return trace(SC_ERROR_ARGUMENT);
  // The data director is not part of this build yet.
  return trace(SC_ERROR_DATA_DIRECTOR);
}

}  // namespace scan
