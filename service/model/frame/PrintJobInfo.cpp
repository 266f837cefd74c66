#include "service/model/frame/PrintJobInfo.h"

PrintJobInfo::PrintJobInfo() = default;

PrintJobInfo::PrintJobInfo(LONG spoolerJobId, LONG printerJobId, std::string queueName, WideString wideJobName,
                           std::string hostName, std::string jobName, std::string userName,
                           std::string accountNumber)
    : spoolerJobId(spoolerJobId),
      printerJobId(printerJobId),
      queueName(std::move(queueName)),
      wideJobName(std::move(wideJobName)),
      hostName(std::move(hostName)),
      jobName(std::move(jobName)),
      userName(std::move(userName)),
      accountNumber(std::move(accountNumber)) {}

PrintJobInfo::PrintJobInfo(const PrintJobInfo& other) { copyFrom(other); }

PrintJobInfo& PrintJobInfo::operator=(const PrintJobInfo& other) {
  if (this != &other) copyFrom(other);
  return *this;
}

PrintJobInfo::~PrintJobInfo() = default;

void PrintJobInfo::copyFrom(const PrintJobInfo& other) {
  spoolerJobId = other.spoolerJobId;
  printerJobId = other.printerJobId;
  queueName = other.queueName;
  wideJobName = other.wideJobName;
  hostName = other.hostName;
  jobName = other.jobName;
  userName = other.userName;
  accountNumber = other.accountNumber;
  jobComplete = other.jobComplete;
}
