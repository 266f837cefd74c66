// The tests' print engine (the outside "RVKC" library): it turns the 24-bit
// lines it receives into a simple printer data stream, so that a test can
// read what reached the device line by line. Little-endian records:
//   "RVKJ" base printer id                       at the start of a document
//   "PAGE" width, printable height, resolution, media code, print quality
//   "LINE" line number, first pixel, pixel count, then the pixels (blue,
//          green, red) from the first to the last inked pixel
//   "ENDP" lines sent                            "ENDD" cancel flag
// and, as every document of the device's printer language does, the
// end-of-job command (ESC * 0x82 with an empty body).
// It counts drops per page (pixels with cyan, magenta, yellow and black ink)
// and records the names of the calls it receives; tests can make one
// function answer a status of their choice. With the root's setting
// "rvkdiscard" 1 it sends nothing (benchmarks of the rendering alone).
#include "driver/render/EngineLibrary.h"
#include "platform/base/base.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

using namespace driver;

namespace {

struct Engine {
  RvkOutputRoutine output = nullptr;
  void* context = nullptr;
  DWORD width = 0;
  DWORD height = 0;
  DWORD resolution = 0;
  DWORD media = 0;
  DWORD printQuality = 0;
  DWORD lines = 0;
  DWORD drops[4] = {};  // cyan, magenta, yellow, black
  bool discard = platform::rootSetting("rvkdiscard") == "1";
};

std::mutex lock;
std::string calls;
std::string failingFunction;
LONG failingStatus = 0;

LONG record(const char* name) {
  std::lock_guard<std::mutex> guard(lock);
  calls += name;
  calls += ";";
  return failingFunction == name ? failingStatus : 0;
}

Engine* engineOf(RvkEngine handle) { return reinterpret_cast<Engine*>(handle); }

void put(std::vector<BYTE>& out, DWORD value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

void emit(Engine* engine, const char tag[5], std::initializer_list<DWORD> values, const BYTE* data = nullptr,
          std::size_t size = 0) {
  std::vector<BYTE> out(tag, tag + 4);
  for (DWORD value : values) put(out, value);
  if (data) out.insert(out.end(), data, data + size);
  if (engine->output && !engine->discard) engine->output(engine->context, out.data(), static_cast<DWORD>(out.size()));
}

}  // namespace

extern "C" {

// The names of the calls since the last read, each followed by ';'.
const char* RvkDoubleCalls() {
  static std::string copy;
  std::lock_guard<std::mutex> guard(lock);
  copy = calls;
  calls.clear();
  return copy.c_str();
}

// The named function answers `status` from now on (an empty name: none).
void RvkDoubleFail(const char* function, LONG status) {
  std::lock_guard<std::mutex> guard(lock);
  failingFunction = function ? function : "";
  failingStatus = status;
}

RvkEngine CreateRvkEngine() {
  record("CreateRvkEngine");
  return reinterpret_cast<RvkEngine>(new Engine);
}

LONG RVKInitialize(RvkEngine, const char*, const char*, const char*) { return record("RVKInitialize"); }

void DestroyRvkEngine(RvkEngine handle) {
  record("DestroyRvkEngine");
  delete engineOf(handle);
}

LONG RVKStartDoc(RvkEngine handle, RvkOutputRoutine output, const char*, DWORD, DWORD, DWORD basePrinter,
                 void* context) {
  const LONG status = record("RVKStartDoc");
  if (status) return status;
  Engine* engine = engineOf(handle);
  engine->output = output;
  engine->context = context;
  emit(engine, "RVKJ", {basePrinter});
  return 0;
}

LONG RVKEndDoc(RvkEngine handle, DWORD cancel) {
  const LONG status = record("RVKEndDoc");
  Engine* engine = engineOf(handle);
  emit(engine, "ENDD", {cancel});
  static const BYTE kEndOfJob[] = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};
  if (engine->output && !engine->discard) engine->output(engine->context, kEndOfJob, sizeof kEndOfJob);
  return status;
}

LONG RVKStartPage(RvkEngine handle) {
  const LONG status = record("RVKStartPage");
  if (status) return status;
  Engine* engine = engineOf(handle);
  engine->lines = 0;
  std::memset(engine->drops, 0, sizeof engine->drops);
  emit(engine, "PAGE", {engine->width, engine->height, engine->resolution, engine->media, engine->printQuality});
  return 0;
}

LONG RVKEndPage(RvkEngine handle, DWORD) {
  const LONG status = record("RVKEndPage");
  Engine* engine = engineOf(handle);
  emit(engine, "ENDP", {engine->lines});
  return status;
}

LONG RVKSendBand(RvkEngine handle, DWORD, DWORD line, DWORD, DWORD pixels, DWORD bytes, const BYTE* data) {
  const LONG status = record("RVKSendBand");
  if (status) return status;
  Engine* engine = engineOf(handle);
  if (!data || bytes < pixels * 3) return 87;
  DWORD first = pixels;
  DWORD last = 0;
  for (DWORD x = 0; x < pixels; ++x) {
    const BYTE* pixel = data + x * 3;
    if (pixel[0] == 0xFF && pixel[1] == 0xFF && pixel[2] == 0xFF) continue;
    if (first == pixels) first = x;
    last = x;
    const bool black = pixel[0] < 64 && pixel[1] < 64 && pixel[2] < 64;
    if (black) {
      ++engine->drops[3];
    } else {
      engine->drops[0] += pixel[2] < 128;
      engine->drops[1] += pixel[1] < 128;
      engine->drops[2] += pixel[0] < 128;
    }
  }
  if (first == pixels) return 0;
  ++engine->lines;
  emit(engine, "LINE", {line, first, last - first + 1}, data + first * 3, (last - first + 1) * 3);
  return 0;
}

LONG SetInputResolution(RvkEngine handle, DWORD axis, DWORD dpi) {
  if (axis == 0) engineOf(handle)->resolution = dpi;
  return record("SetInputResolution");
}
LONG SetPrintableWidth(RvkEngine handle, DWORD pixels) {
  engineOf(handle)->width = pixels;
  return record("SetPrintableWidth");
}
LONG SetPrintableHeight(RvkEngine handle, DWORD pixels) {
  engineOf(handle)->height = pixels;
  return record("SetPrintableHeight");
}
LONG SetMediaType(RvkEngine handle, DWORD code) {
  engineOf(handle)->media = code;
  return record("SetMediaType");
}
LONG SetOutputPrintQuality(RvkEngine handle, DWORD quality) {
  engineOf(handle)->printQuality = quality;
  return record("SetOutputPrintQuality");
}

#define RECORDED1(name) \
  LONG name(RvkEngine, DWORD) { return record(#name); }
#define RECORDED2(name) \
  LONG name(RvkEngine, DWORD, DWORD) { return record(#name); }
RECORDED1(SetLeftMargin)
RECORDED1(SetTopMargin)
RECORDED1(SetPhysicalWidth)
RECORDED1(SetGrayscaleOutput)
RECORDED1(SetEdgeDetection)
RECORDED1(SetQuickPick)
RECORDED1(SetEdgeToEdge)
RECORDED1(SetUseBothTrays)
RECORDED1(SetPageCharacteristics)
RECORDED1(SetRVKRasterFormat)
RECORDED1(SetHalftoneAlgorithm)
RECORDED1(SetPageIntent)
RECORDED1(SetColorPreference)
RECORDED1(SetPaperTray)
RECORDED1(SetPaperCharacteristics)
RECORDED1(SetImageSharpeningLevel)
RECORDED1(SetPrintMaximumResolution)
RECORDED1(SetPaperSize)
RECORDED2(SetAlignmentInformation)
#undef RECORDED1
#undef RECORDED2

LONG SetInstalledCartridge(RvkEngine, DWORD, DWORD, DWORD) { return record("SetInstalledCartridge"); }
LONG SetPrinterSerialNumber(RvkEngine, const char*) { return record("SetPrinterSerialNumber"); }
LONG ValidateProperties(RvkEngine) { return record("ValidateProperties"); }

LONG GetDropCounts(RvkEngine handle, RvkDropCounts* counts) {
  const LONG status = record("GetDropCounts");
  if (status || !counts) return status;
  const Engine* engine = engineOf(handle);
  *counts = RvkDropCounts{};
  counts->entries[0] = RvkDropEntry{1, 1, {engine->drops[0], engine->drops[1], engine->drops[2], 0, 0, 0}};
  counts->entries[1] = RvkDropEntry{0, 4, {engine->drops[3], 0, 0, 0, 0, 0}};
  return 0;
}

}  // extern "C"
