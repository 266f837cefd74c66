#include "service/bpd/BpdPrinterPrintCanceled.h"

#include "service/bpd/BpdPrinter.h"

BpdPrinterPrintCanceled& BpdPrinterPrintCanceled::instance() {
  static BpdPrinterPrintCanceled state;
  return state;
}

void BpdPrinterPrintCanceled::doEnterState(BpdPrinter& printer) { enterLine(printer); }

DWORD BpdPrinterPrintCanceled::doEndJob(BpdPrinter& printer) { return endJob(printer, false); }
