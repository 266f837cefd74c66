#include "service/cpd/CpdStartPrintJobTask.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "protocols/NpaCommands.h"
#include "service/cpd/CpdPrinter.h"
#include "service/model/settings/ServiceLog.h"
#include "service/model/settings/ServiceSettings.h"
#include "service/model/tasks/BidiTask.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr long long kFirstDay = 1009843200;  // 2002-01-01 00:00:00 UTC
constexpr long long kSecondsPerDay = 86400;
constexpr int kIdentitySize = 6;
constexpr int kJobRunningField = 17;

// Three generator words, each low byte first: drawn once, the settings
// store keeps them.
Data drawIdentity() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  unsigned char bytes[kIdentitySize];
  for (int i = 0; i < 3; ++i) {
    const unsigned word = static_cast<unsigned>(std::rand()) & 0xFFFF;
    bytes[2 * i] = static_cast<unsigned char>(word & 0xFF);
    bytes[2 * i + 1] = static_cast<unsigned char>(word >> 8);
  }
  return Data(bytes, kIdentitySize);
}

}  // namespace

CpdStartPrintJobTask::CpdStartPrintJobTask(CpdPrinter* printer, LinkedComponent* connection, const PrintJobInfo& job)
    : StartPrintJobTask(printer, connection, job), cpdPrinter(printer) {}

CpdStartPrintJobTask::~CpdStartPrintJobTask() = default;

long CpdStartPrintJobTask::dayCount(long long secondsSince1970) {
  if (secondsSince1970 < kFirstDay) return 0;
  return static_cast<long>((secondsSince1970 - kFirstDay) / kSecondsPerDay);
}

DWORD CpdStartPrintJobTask::doExecute() {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdStartPrintJobTask::doExecute() handle=" + std::to_string(printer->getHandle()), 2, true);
  if (service_settings::readLong("CpdPrinterDate", 0) != 0) {
    const short days = static_cast<short>(dayCount(static_cast<long long>(std::time(nullptr))));
    const Data stored = service_settings::readBinary("CpdPrinterHostId", drawIdentity());
    unsigned char identity[kIdentitySize] = {0, 0, 0, 0, 0, 0};
    // A shorter stored value leaves the rest 0; nothing beyond it is read.
    std::memcpy(identity, stored.getBuffer(), static_cast<std::size_t>(std::min(stored.size(), kIdentitySize)));
    SetLastDateCommand command;
    command.setDayCount(days);
    command.setHostIdentity(identity);
    Data reply;
    DWORD result = 0;
    {
      BidiTask task(printer, connection, &command.getPacket(), &reply);
      result = task.doExecute();
    }
    if (result != 0 && serviceLogEnabled(logChannelServer, 8))
      serviceLog(logChannelServer, 8, "SetLastDate command failed, rc=" + std::to_string(result));
  }
  const DWORD result = StartPrintJobTask::doExecute();
  if (result == 0) cpdPrinter->setCacheField(kJobRunningField, Data(1, 0x01));
  trace.setResult(result);
  return result;
}
