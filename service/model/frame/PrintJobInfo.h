// The record of a printer's current job: the spooler's and the printer's job
// ids, the queue, host, job and user names given at job start, the wide job
// name, the account number and the job's flags. The start-job call of the
// service core builds it; the printer keeps a copy; the print-job tasks read
// and update it. The record's lock is for its users; its own operations take
// none.
#pragma once

#include "export/Common/CriticalSection.h"
#include "export/Common/Data.h"

#include <string>

class PrintJobInfo {
 public:
  PrintJobInfo();
  PrintJobInfo(LONG spoolerJobId, LONG printerJobId, std::string queueName, WideString wideJobName,
               std::string hostName, std::string jobName, std::string userName, std::string accountNumber);
  // A copy of the ids, texts and jobComplete (as copyFrom) with its own lock.
  PrintJobInfo(const PrintJobInfo& other);
  PrintJobInfo& operator=(const PrintJobInfo& other);
  virtual ~PrintJobInfo();

  // Both ids, the five texts, the wide name and jobComplete; jobStarted, the
  // third flag and the lock stay.
  void copyFrom(const PrintJobInfo& other);

  LONG getSpoolerJobId() const { return spoolerJobId; }
  LONG getPrinterJobId() const { return printerJobId; }
  void setPrinterJobId(LONG id) { printerJobId = id; }
  std::string getQueueName() const { return queueName; }
  WideString getWideJobName() const { return wideJobName; }
  std::string getHostName() const { return hostName; }
  std::string getJobName() const { return jobName; }
  std::string getUserName() const { return userName; }
  std::string getAccountNumber() const { return accountNumber; }
  void setAccountNumber(std::string number) { accountNumber = std::move(number); }
  bool getJobComplete() const { return jobComplete; }
  void setJobComplete(bool value) { jobComplete = value; }
  bool getJobStarted() const { return jobStarted; }
  void setJobStarted(bool value) { jobStarted = value; }
  bool getThirdFlag() const { return thirdFlag; }
  void setThirdFlag(bool value) { thirdFlag = value; }
  CriticalSection& getLock() { return lock; }

 private:
  LONG spoolerJobId = 0;
  LONG printerJobId = 0;
  std::string queueName;
  WideString wideJobName;
  std::string hostName;
  std::string jobName;
  std::string userName;
  std::string accountNumber;
  bool jobComplete = false;
  bool jobStarted = false;
  bool thirdFlag = false;
  CriticalSection lock;
};
