// What the interface library hands its document, printer and driver events:
// its module prefix, its string library, its critical section (shared with
// the devmode upgrade), the devmode reader, and the escape call of the
// graphics engine. The library sets them once at load; the events read them
// at every call. Tests set their own.
#pragma once

#include "driver/common/DriverDevmode.h"
#include "platform/base/base.h"

#include <mutex>
#include <string>

struct HDC__;
using HDC = HDC__*;

namespace driver::ui {

// Flags of ReadPrinterDevmode.
inline constexpr DWORD DEVMODE_MERGE_INPUT = 8;

// The printer's devmode (or the model's defaults) into `record`; with
// DEVMODE_MERGE_INPUT and an input, the input merged into it. False when
// the printer cannot be read.
using ReadPrinterDevmodeFunction = bool (*)(HANDLE printer, DriverDevmode& record, const char16_t* printerName,
                                            const DEVMODEW* input, DWORD flags);
// The page geometry of the record's paper, orientation and quality.
using PageGeometryFunction = void (*)(DriverDevmode& record);
// The engine's escape call on a device context, as ExtEscape answers.
using ExtEscapeFunction = int (*)(HDC dc, int escape, int inputSize, const char* input, int outputSize, char* output);

struct EventsServices {
  // The first four characters of the interface library's file name.
  std::string prefix;
  // The string library; null when it could not be loaded.
  HMODULE stringLibrary = nullptr;
  // The library's critical section: the devmode made at installation, the
  // devmode upgrade and the lifetime page count.
  std::mutex* lock = nullptr;
  ReadPrinterDevmodeFunction readPrinterDevmode = nullptr;
  PageGeometryFunction computePageGeometry = nullptr;
  ExtEscapeFunction extEscape = nullptr;
};

// Set at load (and by tests); the events answer failure while unset parts
// are needed.
void SetEventsServices(const EventsServices& services);
const EventsServices& Services();

// A text of the string library ("" when it has none).
std::string LibraryString(UINT id);

}  // namespace driver::ui
