// Helpers of the driver's tests: the model libraries of the tests' printer
// and a default devmode made from them, as the interface library makes it.
#pragma once

#include "driver/common/DriverDevmode.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace driver::testing {

// The preferences library's defaults for the tests: A4 portrait, one copy,
// sheet feeder, normal quality (id 2), colour, plain paper, no error
// diffusion.
inline void TestPreferenceDefaults(TZDEVMODE* tz) {
  tz->dmOrientation = 1;
  tz->dmPaperSize = DMPAPER_A4;
  tz->dmCopies = 1;
  tz->dmDefaultSource = 7;
  tz->dmPrintQuality = 2;
  tz->dmColor = 2;
  tz->dmMediaType = 1;
  tz->dmHalftoning = 2;
  tz->dmCustomPaperUnits = 2;
}

// The tests' model libraries, loaded while the object lives.
struct ModelLibraries {
  HMODULE resources = LoadLibraryA("PNQTPCFG.dll");
  HMODULE config = LoadLibraryA("wxhdcfg.dll");
  ModelLibraries() = default;
  ModelLibraries(const ModelLibraries&) = delete;
  ModelLibraries& operator=(const ModelLibraries&) = delete;
  ~ModelLibraries() {
    if (resources) FreeLibrary(resources);
    if (config) FreeLibrary(config);
  }
};

// A default record of the tests' model with the named driver, its page
// geometry filled.
inline DriverDevmode DefaultDevmode(const char* driverName = "PNQT Test Driver") {
  ModelLibraries libraries;
  DriverDevmode record{};
  SetDefaultDevmode(record, libraries.resources, libraries.config, TestPreferenceDefaults);
  for (int i = 0; driverName[i] && i < 31; ++i) record.dmDriverName[i] = driverName[i];
  ComputePageGeometry(record);
  return record;
}

// The tests' record for pages whose data should stay small: A6 in draft
// (300 dpi), spooled raw.
inline DriverDevmode SmallPageDevmode(const char* driverName = "PNQT Test Driver") {
  DriverDevmode record = DefaultDevmode(driverName);
  record.pub.dmPaperSize = 266;
  record.tz.dmPaperSize = 266;
  record.dmQualityId = 1;
  record.dmResolution = 300;
  record.dmSpoolMode = SPOOL_RAW;
  ComputePageGeometry(record);
  return record;
}

// The same small page in the model whose quality ids are the center's
// (DMRES values; the interface library's model, AddInterfaceLibrary): A6 in
// draft (-1), spooled raw, as its driver hands it out.
inline DriverDevmode SmallPageDevmodeOfTheCentersModel(const char* driverName = "PNQT Test Driver") {
  HMODULE model = LoadLibraryA("PNQTPDMR.dll");
  HMODULE config = LoadLibraryA("wxhdcfg.dll");
  DriverDevmode record{};
  SetDefaultDevmode(record, model, config, TestPreferenceDefaults);
  if (model) FreeLibrary(model);
  if (config) FreeLibrary(config);
  for (int i = 0; driverName[i] && i < 31; ++i) record.dmDriverName[i] = driverName[i];
  record.pub.dmPaperSize = 266;
  record.tz.dmPaperSize = 266;
  record.pub.dmPrintQuality = -1;
  record.dmQualityId = 0xFFFF;  // draft
  record.tz.dmPrintQuality = -1;
  record.dmResolution = 300;
  record.dmSpoolMode = SPOOL_RAW;
  ComputePageGeometry(record);
  return record;
}

// The record as the narrow printing calls hand it out (the center's form).
inline NarrowDriverDevmode Narrowed(const DriverDevmode& record) {
  NarrowDriverDevmode narrow{};
  const std::vector<BYTE> bytes = platform::spooler::narrowDevmode(&record);
  std::memcpy(&narrow, bytes.data(), std::min(bytes.size(), sizeof narrow));
  return narrow;
}

// The record with what an application might send that no job can take:
// copies -5 in public and 70000 in private, an unknown orientation in both,
// a custom size of 0 x 0 and no page geometry.
inline DriverDevmode OutOfRangeDevmode(DriverDevmode record) {
  record.pub.dmCopies = -5;
  record.tz.dmCopies = 70000;
  record.pub.dmOrientation = 9;
  record.tz.dmOrientation = 9;
  record.pub.dmPaperSize = DMPAPER_CUSTOM;
  record.tz.dmPaperSize = DMPAPER_CUSTOM;
  record.pub.dmPaperWidth = record.pub.dmPaperLength = 0;
  record.tz.dmCustomPaperWidth = record.tz.dmCustomPaperLength = 0;
  record.dmCustomPaperFlags = PAPER_CUSTOM;
  record.geometry = PageGeometry{};
  return record;
}

}  // namespace driver::testing
