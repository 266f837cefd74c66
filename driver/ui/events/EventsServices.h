// What the document, printer and driver events take from the interface
// library: its module prefix, its string library, its critical section
// (shared with the devmode upgrade), the devmode reader, and the escape call
// of the graphics engine. By default they are the loaded library's own;
// tests set their own.
#pragma once

#include "driver/common/DriverDevmode.h"
#include "platform/base/base.h"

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
// The engine's escape call on a device context, as ExtEscape answers.
using ExtEscapeFunction = int (*)(HDC dc, int escape, int inputSize, const char* input, int outputSize, char* output);

struct EventsServices {
  // The first four characters of the interface library's file name.
  std::string prefix;
  // The string library; null when it could not be loaded.
  HMODULE stringLibrary = nullptr;
  // The library's critical section: the devmode made at installation, the
  // devmode upgrade and the lifetime page count.
  CRITICAL_SECTION* lock = nullptr;
  ReadPrinterDevmodeFunction readPrinterDevmode = nullptr;
  ExtEscapeFunction extEscape = nullptr;
};

// Replaces the library's own services (tests); ResetEventsServices goes
// back to them. The events answer failure while a part they need is unset.
void SetEventsServices(const EventsServices& services);
void ResetEventsServices();
EventsServices Services();

// Holds the services' lock (when there is one) for a scope.
class ServicesLock {
 public:
  ServicesLock();
  ~ServicesLock();
  ServicesLock(const ServicesLock&) = delete;
  ServicesLock& operator=(const ServicesLock&) = delete;

 private:
  CRITICAL_SECTION* lock_;
};

// A text of the string library ("" when it has none).
std::string LibraryString(UINT id);

}  // namespace driver::ui
