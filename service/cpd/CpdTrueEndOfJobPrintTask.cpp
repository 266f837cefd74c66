#include "service/cpd/CpdTrueEndOfJobPrintTask.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "protocols/NpaCommand.h"
#include "service/model/events/Notification.h"
#include "service/model/events/NotificationIds.h"
#include "service/model/frame/Printer.h"
#include "service/model/settings/ServiceLog.h"
#include "service/model/settings/ServiceSettings.h"
#include "service/model/tasks/BidiTask.h"

namespace {

// The jobs-completed query, always sent as it is.
constexpr unsigned char kQueryJobsCompleted[] = {0xA5, 0x00, 0x08, 0x50, 0x05, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01};

}  // namespace

CpdTrueEndOfJobPrintTask::CpdTrueEndOfJobPrintTask(Printer* printer, LinkedComponent* connection, bool doQueryPrinter)
    : printer(printer), connection(connection), doQueryPrinter(doQueryPrinter) {}

CpdTrueEndOfJobPrintTask::~CpdTrueEndOfJobPrintTask() = default;

DWORD CpdTrueEndOfJobPrintTask::doExecute() {
  const std::string handle = std::to_string(printer->getHandle());
  FunctionTrace trace(serviceLogger(), &logChannelServer, "CpdTrueEndOfJobPrintTask::doExecute() handle=" + handle, 2,
                      true);
  DWORD outcome = 0;
  if (doQueryPrinter) {
    const DWORD interval = service_settings::readLong("TeojInterval", 1000);
    const DWORD duration = service_settings::readLong("TeojDuration", 60000);
    const DWORD started = GetTickCount();
    Data request(kQueryJobsCompleted, sizeof kQueryJobsCompleted);
    Data reply;
    BidiTask query(printer, connection, &request, &reply);
    // Elapsed time rather than a deadline, so that the tick count's wrap
    // does not end or stretch the polling.
    while (GetTickCount() - started < duration) {
      reply.clear();
      request = Data(kQueryJobsCompleted, sizeof kQueryJobsCompleted);
      const DWORD result = query.doExecute();
      if (result != 0) {
        serviceLog(logChannelServer, 8, [&] { return "QueryJobsCompleted failed, rc=" + std::to_string(result); });
        // A printer that went away never reports the job done.
        if (Printer::isDeviceGone(result)) {
          outcome = result;
          break;
        }
      } else {
        serviceLog(logChannelServer, 8, [&] {
          return "QueryJobsCompleted response from printer handle=" + handle + " " +
                 toHexString(reply.getBuffer(), reply.size());
        });
        if (reply.size() == kCompletedReplySize) break;
      }
      Sleep(interval);
    }
  } else {
    trace.log("CpdTrueEndOfJobPrintTask::doExecute: doQueryPrinter=false.");
  }
  Notification trueEnd;
  trueEnd.setCategory(kPrinterNotification);
  trueEnd.setId(kTrueEndOfJob);
  // The client (the print monitor) finishes the spooler job whose id comes
  // first in the payload, 16 bits little-endian: without it the job is held
  // until the monitor's time-out.
  const LONG spoolerJobId = printer->getJobInfo().getSpoolerJobId();
  const unsigned char jobId[] = {static_cast<unsigned char>(spoolerJobId & 0xFF),
                                 static_cast<unsigned char>((spoolerJobId >> 8) & 0xFF)};
  trueEnd.getPayload().append(jobId, sizeof jobId);
  printer->doDeliverNotification(trueEnd);
  trace.setResult(outcome);
  return outcome;
}
