// Asks a printer for its device summary and records what the host needs of
// it: the largest packet the printer takes in a write ("MaxWritePacketSize")
// and its NPA revision levels ("NpaRevisionLevel") become properties of the
// device, and the transport is told the packet size
// ("setMaxPacketSizeVisitor"). The exchange runs as BidiTask's does, on a
// worker thread, without the printer's bidi permission.
#pragma once

#include "service/model/events/Observer.h"
#include "service/model/tasks/Task.h"

#include <mutex>

class DcSummaryTask : public Task, public Observer {
 public:
  // request is overwritten with the summary command; reply takes the answer.
  DcSummaryTask(Device* device, LinkedComponent* connection, Data* request, Data* reply);
  ~DcSummaryTask() override;

  // 0 (also for an exchange that answers 1) or the exchange's error.
  DWORD doExecute() override;
  // The worker thread's body.
  DWORD runMethod();
  using Observer::doUpdate;
  void doUpdate(Data& packet) override;

 private:
  Data* request;
  Data* reply;
  Device* device;
  LinkedComponent* connection;
  std::mutex replyLock;
  bool replied = false;
};
