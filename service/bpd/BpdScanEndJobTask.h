// Ends a scan job on a Bpd scanner's device, on the thread of the scanner's
// end: when the device job still runs, tells the clients it is being
// cancelled, cancels the job object and (when asked) waits for the data to
// stop; then asks the device to leave host send mode, waits briefly for the
// confirmation and removes the three observers the start registered. Every
// step is one request sent with the scanner's sendRequest. Made on the
// caller's stack for one end.
#pragma once

#include <atomic>

#include "export/Common/Event.h"
#include "service/model/events/Observer.h"
#include "service/model/tasks/Task.h"

class BpdScanner;

class BpdScanEndJobTask : public Task, public Observer {
 public:
  BpdScanEndJobTask(BpdScanner* scanner, std::atomic<bool>& scanningFlag, bool waitForData);
  ~BpdScanEndJobTask() override;

  // 0, or the error of the first request that failed (the exit request's
  // only when the device did not confirm the exit).
  DWORD doExecute() override;
  using Observer::doUpdate;
  // On the transport's reader thread: the confirmation of the exit.
  void doUpdate(Data& block) override;
  DWORD exitHostMode();

 private:
  DWORD send(const std::string& request, int requestId);

  bool attached = false;
  std::atomic<bool> hostModeOn{true};
  Event answerEvent{true, false};
  BpdScanner* scanner;
  std::atomic<bool>& scanningFlag;
  bool waitForData;
};
