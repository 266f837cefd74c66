#include "service/print/CancelPrintJobTask.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "protocols/CpdPrinterAlert.h"
#include "service/model/frame/Printer.h"
#include "service/model/settings/ServiceLog.h"

#include <chrono>

CancelPrintJobTask::CancelPrintJobTask(Printer* printer, LinkedComponent* connection)
    : printer(printer), connection(connection) {}

CancelPrintJobTask::~CancelPrintJobTask() = default;

bool CancelPrintJobTask::isAcknowledged() {
  std::lock_guard<std::mutex> guard(mutex);
  return acknowledged;
}

DWORD CancelPrintJobTask::doExecute() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "CancelPrintJobTask", 2, true);
  attachTo(printer);
  int count = 0;
  int failures = 0;
  long long total = 0;
  while (!isAcknowledged()) {
    // The NULs go down to the device (a connection's accept would hand them
    // up, towards the service, where they reach nothing).
    Data nuls(kBlockSize, 0);
    connection->doWrite(nuls);
    const int written = nuls.getErrorCode() == 0 ? nuls.getTransferred() : 0;
    // The device went away with the job: a channel that comes back carries
    // none of it, so nothing more goes.
    if (Printer::isDeviceGone(nuls.getErrorCode())) {
      serviceLog(logChannelServer, 8, "CancelPrintJobTask the device is gone, no more NULLs");
      break;
    }
    if (written == 0 && ++failures > kMaximumEmptyWrites) {
      serviceLog(logChannelServer, 8, "CancelPrintJobTask failed to send NULLs, bailing out");
      break;
    }
    total += written;
    if (serviceLogEnabled(logChannelServer, 8)) {
      serviceLog(
          logChannelServer, 8,
          "CancelPrintJobTask wrote " + std::to_string(written) + " bytes, " + std::to_string(total) + " bytes total");
    }
    ++count;
    if (count >= kMaximumBlocks) break;
    // The pause between blocks ends early when the acknowledgement comes.
    std::unique_lock<std::mutex> guard(mutex);
    changed.wait_for(guard, std::chrono::milliseconds(kPauseMs), [&] { return acknowledged; });
  }
  detachFrom(printer);
  if (isAcknowledged()) {
    if (serviceLogEnabled(logChannelServer, 8)) {
      serviceLog(logChannelServer, 8,
                 "CancelPrintJobTask sent " + std::to_string(count * 4) + "k of NULLs before getting response");
    }
  } else {
    serviceLog(logChannelServer, 8, "Cancel Print Acknowledge alert never received from printer");
  }
  trace.setResult(0);
  return 0;
}

void CancelPrintJobTask::doUpdate(Data& packet) {
  if (!isCancelAcknowledgedAlert(packet)) return;
  serviceLog(logChannelServer, 8, "Received Cancel Print Acknowledged Alert");
  {
    std::lock_guard<std::mutex> guard(mutex);
    acknowledged = true;
  }
  changed.notify_all();
}
