// Starts a scan job on a Bpd scanner's device, on the scanner's start thread:
// observes the device's "system" object, asks it to enter host send mode
// with the client's scan parameters, waits for the device to confirm, has
// the "jobFactory" make a scan job object, observes that object's state and
// page events and tells it to start. Every step is one request sent with the
// scanner's sendRequest. Made on the start thread's stack for one start.
#pragma once

#include <atomic>
#include <string>

#include "export/Common/Event.h"
#include "service/model/events/Observer.h"
#include "service/model/tasks/Task.h"

class BpdScanner;

class BpdScanStartJobTask : public Task, public Observer {
 public:
  // jobName receives the name of the device's job object.
  BpdScanStartJobTask(BpdScanner* scanner, DWORD jobOwner, std::string& jobName);
  ~BpdScanStartJobTask() override;

  // 0 started; 170 host send mode refused; 1460 not confirmed (or the
  // device answered that it failed, or the scanner is being closed); 1359 no
  // job object or its start refused; otherwise the failed request's error.
  DWORD doExecute() override;
  using Observer::doUpdate;
  // On the transport's reader thread: the device's answer to host send mode.
  void doUpdate(Data& block) override;
  DWORD exitHostMode();

 private:
  DWORD send(const std::string& request, int requestId, std::string& reply);
  // Waits for the confirmation of host send mode while scan data keep
  // coming: false when none came (or the scanner is being closed).
  bool waitForHostMode();

  bool attached = false;
  std::atomic<bool> hostModeOk{false};
  Event answerEvent{true, false};
  BpdScanner* scanner;
  std::string& jobName;
  DWORD jobOwner;
};
