#include "service/bpd/BpdPrinterPrintingError.h"

#include "export/Common/FunctionTrace.h"
#include "service/bpd/BpdPrinter.h"
#include "service/bpd/BpdPrinterPrintCanceled.h"
#include "service/bpd/BpdPrinterPrinting.h"
#include "service/model/events/Notification.h"
#include "service/model/events/NotificationIds.h"
#include "service/model/settings/ServiceLog.h"

BpdPrinterPrintingError& BpdPrinterPrintingError::instance() {
  static BpdPrinterPrintingError state;
  return state;
}

void BpdPrinterPrintingError::doEnterState(BpdPrinter& printer) {
  enterLine(printer);
  Notification notification;
  notification.setCategory(kPrinterNotification);
  notification.setId(kPrinterErrorState);
  printer.doDeliverNotification(notification);
}

DWORD BpdPrinterPrintingError::doPrint(BpdPrinter& printer, Data& data) {
  const DWORD result = writeData(printer, data);
  if (result == 0) printer.setState(BpdPrinterPrinting::instance());
  return result;
}

DWORD BpdPrinterPrintingError::doEndJob(BpdPrinter& printer) { return endJob(printer, false); }

DWORD BpdPrinterPrintingError::doCancelPrint(BpdPrinter& printer) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "BpdPrinterPrintingError::doCancelPrint(handle=" + handleText(printer) + ")", 2, true);
  printer.setState(BpdPrinterPrintCanceled::instance());
  trace.setResult(0);
  return 0;
}
