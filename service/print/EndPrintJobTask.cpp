#include "service/print/EndPrintJobTask.h"

#include "export/Common/Data.h"
#include "protocols/NpaCommands.h"
#include "service/model/frame/Printer.h"
#include "service/model/tasks/BidiTask.h"

EndPrintJobTask::EndPrintJobTask(Printer* printer, LinkedComponent* connection)
    : printer(printer), connection(connection) {}

EndPrintJobTask::~EndPrintJobTask() = default;

DWORD EndPrintJobTask::doExecute() {
  JobEndCommand command;
  command.setPrinterJobId(static_cast<short>(printer->getJobInfo().getPrinterJobId()));
  Data reply;
  BidiTask task(printer, connection, &command.getPacket(), &reply);
  const DWORD result = task.doExecute();
  return result == 1 ? 0 : result;
}
