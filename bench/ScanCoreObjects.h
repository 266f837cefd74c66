// The scan core loaded by name as the task framework loads it, with a scan
// core object and its three records made through CreateSCObject and
// destroyed through DestroySCObject; and the raw scan the center's roads are
// measured beside. Header only.
#pragma once

#include "bench/FlatbedDevice.h"
#include "center/util/AIOTypes.h"
#include "scan/core/ScanCore.h"

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

struct ScanCoreObjects {
  ScanCoreObjects() {
    if (!create || !destroy) return;
    core = static_cast<CScanCore*>(create(SC_OBJECT_SCAN_CORE));
    scan = static_cast<CScanInfo*>(create(SC_OBJECT_SCAN_INFO));
    image = static_cast<CImageInfo*>(create(SC_OBJECT_IMAGE_INFO));
    send = static_cast<CSCSendInfo*>(create(SC_OBJECT_SEND_INFO));
  }
  ~ScanCoreObjects() {
    if (!destroy) return;
    destroy(SC_OBJECT_SEND_INFO, send);
    destroy(SC_OBJECT_IMAGE_INFO, image);
    destroy(SC_OBJECT_SCAN_INFO, scan);
    destroy(SC_OBJECT_SCAN_CORE, core);
  }
  ScanCoreObjects(const ScanCoreObjects&) = delete;
  ScanCoreObjects& operator=(const ScanCoreObjects&) = delete;
  // "" when all are there, else what is missing.
  const char* missing() const {
    if (!create || !destroy) return "the scan core did not load";
    return core && scan && image && send ? "" : "the scan core's objects were not made";
  }
  // The scan record set for a colour scan of `area` on the flatbed device
  // at `dpi` both ways.
  void colourScanOf(const AIO_SCAN_AREA& area, int dpi) {
    scan->SetDeviceName(kFlatbedDevice);
    scan->SetScanWindow(area.left, area.top, area.width, area.height);
    scan->SetResolution(dpi, dpi);
    int colour = SC_COLOR_RGB;
    scan->SetColorFormat(&colour);
  }

  Library library{"pnqtSCW.dll"};
  CreateSCObjectFunction create = library.get<CreateSCObjectFunction>("CreateSCObject");
  DestroySCObjectFunction destroy = library.get<DestroySCObjectFunction>("DestroySCObject");
  CScanCore* core = nullptr;
  CScanInfo* scan = nullptr;
  CImageInfo* image = nullptr;
  CSCSendInfo* send = nullptr;
};

// Colour scans of `area` at `dpi` through the scan core's AcquireImage, an
// image an iteration.
inline void timeRawScans(benchmark::State& state, const AIO_SCAN_AREA& area, int dpi) {
  ScanCoreObjects objects;
  if (*objects.missing()) {
    state.SkipWithError(objects.missing());
    return;
  }
  objects.colourScanOf(area, dpi);
  for (auto _ : state) {
    HGLOBAL page = nullptr;
    const int code = objects.core->AcquireImage(&page, objects.scan, objects.image, 0);
    if (page) GlobalFree(page);
    if (code != SC_OK) {
      state.SkipWithError(("AcquireImage answered " + std::to_string(code)).c_str());
      break;
    }
  }
}

}  // namespace bench
