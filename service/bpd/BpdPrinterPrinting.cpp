#include "service/bpd/BpdPrinterPrinting.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "service/bpd/BpdNamePrintJobTask.h"
#include "service/bpd/BpdPrinter.h"
#include "service/bpd/BpdPrinterPrintingError.h"
#include "service/model/settings/ServiceLog.h"

BpdPrinterPrinting& BpdPrinterPrinting::instance() {
  static BpdPrinterPrinting state;
  return state;
}

void BpdPrinterPrinting::doEnterState(BpdPrinter& printer) { enterLine(printer); }

DWORD BpdPrinterPrinting::doPrint(BpdPrinter& printer, Data& data) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "BpdPrinterPrinting::doPrint(handle=" + handleText(printer) + ")", 4, true);
  if (!printer.firstWriteDone) {
    printer.firstWriteDone = true;
    std::string account;
    if (printer.getAccountNumber(data, account) == 0) {
      printer.getJobInfo().setAccountNumber(account);
      serviceLog(logChannelServer, 8, [&] {
        return "BpdPrinterPrinting(handle=" + handleText(printer) + ") Found account number: " + account;
      });
    }
    BpdNamePrintJobTask name(&printer, printer.printConnection);
    const DWORD named = name.doExecute();
    if (named != 0) trace.log(" name not sent, rc=" + std::to_string(named));
  }
  const DWORD result = writeData(printer, data);
  if (result != 0) printer.setState(BpdPrinterPrintingError::instance());
  trace.setResult(result);
  return result;
}

DWORD BpdPrinterPrinting::doEndJob(BpdPrinter& printer) { return endJob(printer, true); }

DWORD BpdPrinterPrinting::doCancelPrint(BpdPrinter& printer) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "BpdPrinterPrinting::doCancelPrint(handle=" + handleText(printer) + ")", 2, true);
  trace.setResult(0);
  return 0;
}

DWORD BpdPrinterPrinting::doExchangeNpa(BpdPrinter& printer, Data& request, Data& reply) {
  return exchangeNpa(printer, request, reply);
}
