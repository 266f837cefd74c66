#include "service/bpd/BpdPrinterState.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "platform/base/base.h"
#include "platform/base/errornames.h"
#include "protocols/TransportNames.h"
#include "service/bpd/BpdEndPrintJobTask.h"
#include "service/bpd/BpdPrinter.h"
#include "service/bpd/BpdPrinterClosed.h"
#include "service/bpd/BpdPrinterOpen.h"
#include "service/model/settings/ServiceLog.h"
#include "service/model/tasks/BidiTask.h"
#include "service/model/tasks/Task.h"

namespace {

// The visitor exchanges of the states are one-shot tasks.
class VisitorExchange : public Task {
 public:
  static DWORD run(Device* device, LinkedComponent* connection, const char* visitorName, Data* data) {
    return runVisitor(device, connection, visitorName, data);
  }
};

void line(const std::string& text) {
  serviceLog(logChannelServer, 8, [&] { return text; });
}

}  // namespace

BpdPrinterState::~BpdPrinterState() = default;

std::string BpdPrinterState::handleText(BpdPrinter& printer) const { return std::to_string(printer.getHandle()); }

DWORD BpdPrinterState::refuse(BpdPrinter& printer, const char* operation) const {
  line(std::string("BpdPrinterState::") + operation + "(handle=" + handleText(printer) +
       ") rc=" + platform::errorName(ERROR_INVALID_FUNCTION) + ".");
  return 1;
}

void BpdPrinterState::enterLine(BpdPrinter& printer) const {
  line(std::string(getName()) + "::doEnterState(handle=" + handleText(printer) + ")");
}

void BpdPrinterState::doEnterState(BpdPrinter&) {}

DWORD BpdPrinterState::doOpen(BpdPrinter& printer) {
  ++printer.openCount;
  return 0;
}

DWORD BpdPrinterState::doClose(BpdPrinter& printer) {
  if (printer.openCount > 0 && --printer.openCount == 0) printer.setState(BpdPrinterClosed::instance());
  return 0;
}

DWORD BpdPrinterState::doStartJob(BpdPrinter& printer, const PrintJobInfo&) { return refuse(printer, "doStartJob"); }

DWORD BpdPrinterState::doPrint(BpdPrinter& printer, Data&) { return refuse(printer, "doPrint"); }

DWORD BpdPrinterState::doEndJob(BpdPrinter& printer) { return refuse(printer, "doEndJob"); }

DWORD BpdPrinterState::doCancelPrint(BpdPrinter& printer) { return refuse(printer, "doCancelPrint"); }

DWORD BpdPrinterState::doExchangeNpa(BpdPrinter& printer, Data&, Data&) {
  line("BpdPrinterState::doExchangeNpa(handle=" + handleText(printer) +
       ")rc=" + platform::errorName(ERROR_INVALID_FUNCTION) + ".");
  return 1;
}

DWORD BpdPrinterState::endJob(BpdPrinter& printer, bool fromPrinting) const {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      std::string(getName()) + "::doEndJob(handle=" + handleText(printer) + ")", 2, true);
  LinkedComponent* connection = printer.getConnection(ConnectionName::print);
  DWORD result = 0;
  {
    BpdEndPrintJobTask task(&printer, connection);
    result = task.doExecute();
  }
  connection->close();
  printer.changeCount(*connection, 0);
  printer.releaseConnection(connection);
  // The job's connection is given back: nothing may write on it any more.
  printer.printConnection = nullptr;
  if (fromPrinting) printer.setBidiAllowed(printer.isNpaMode());
  printer.setState(BpdPrinterOpen::instance());
  trace.setResult(result);
  return result;
}

DWORD BpdPrinterState::exchangeNpa(BpdPrinter& printer, Data& request, Data& reply) const {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      std::string(getName()) + "::doExchangeNpa(handle=" + handleText(printer) + ")", 2, true);
  LinkedComponent* connection = printer.getConnection(ConnectionName::bidi);
  DWORD result = 0;
  {
    BidiTask task(&printer, connection, &request, &reply);
    result = task.doExecute();
  }
  printer.releaseConnection(connection);
  trace.setResult(result);
  return result;
}

DWORD BpdPrinterState::visit(BpdPrinter& printer, LinkedComponent* connection, const char* visitorName, Data* data) {
  return VisitorExchange::run(&printer, connection, visitorName, data);
}

DWORD BpdPrinterState::writeData(BpdPrinter& printer, Data& data) const {
  if (!printer.printConnection) {
    data.setErrorCode(ERROR_INVALID_FUNCTION);
    return 1;
  }
  printer.printConnection->doWrite(data);
  return data.getErrorCode();
}
