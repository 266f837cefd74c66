// The interface library's event entries, which the spooler and GDI find by
// name.
#include "driver/ui/events/DocumentEvents.h"
#include "driver/ui/events/GdiEventContext.h"
#include "driver/ui/events/PrinterEvents.h"

extern "C" int DrvDocumentEvent(HANDLE printer, HDC dc, int event, ULONG inputSize, PVOID input, ULONG outputSize,
                                PVOID output) {
  driver::ui::GdiEventContext context(dc);
  return driver::ui::DocumentEvent(printer, context, event, inputSize, input, outputSize, output);
}

extern "C" BOOL DrvPrinterEvent(LPWSTR printerName, int event, DWORD flags, LPARAM parameter) {
  return driver::ui::PrinterEvent(printerName, event, flags, parameter);
}

extern "C" BOOL DrvDriverEvent(DWORD event, DWORD level, LPBYTE driverInfo, LPARAM parameter) {
  return driver::ui::DriverEvent(event, level, driverInfo, parameter);
}
