// Flushes a cut-short job out of a printer: blocks of 4096 NUL bytes are
// written down the job's connection until the printer acknowledges the
// cancel with its cancel-acknowledged alert, after 256 blocks (1 MiB),
// after the fifth block the connection took nothing of, or once a block
// finds the device gone (Printer::isDeviceGone). Observes the
// printer for the alert. Run by CpdEndPrintJobTask.
#pragma once

#include "platform/base/base.h"
#include "service/model/events/Observer.h"
#include "service/model/tasks/Task.h"

#include <condition_variable>
#include <mutex>

class Printer;

class CancelPrintJobTask : public Task, public Observer {
 public:
  static constexpr int kBlockSize = 4096;
  static constexpr int kMaximumBlocks = 256;
  static constexpr int kMaximumEmptyWrites = 4;
  static constexpr DWORD kPauseMs = 50;

  CancelPrintJobTask(Printer* printer, LinkedComponent* connection);
  ~CancelPrintJobTask() override;

  // 0 in every case.
  DWORD doExecute() override;
  using Observer::doUpdate;
  // On the transport's reader thread: notes the acknowledgement.
  void doUpdate(Data& packet) override;

  bool isAcknowledged();

 private:
  Printer* printer;
  LinkedComponent* connection;
  std::mutex mutex;
  std::condition_variable changed;
  bool acknowledged = false;
};
