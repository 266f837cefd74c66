// OpPanelScanToFileTask: a panel request's scan to a file on a local
// device: the center's scan to file with the device, resolution, scan
// window, colour format and content type taken from the request. The
// network variant builds on it.
#pragma once

#include "center/tasks/ScanToFileTask.h"

class OpPanelScanToFileTask : public ScanToFileTask {
 public:
  OpPanelScanToFileTask();
  ~OpPanelScanToFileTask() override;

  // The panel request (borrowed: the caller keeps it for the run).
  int SetTaskParams(DEVMON_REQUEST_DATA* request) override;
  using ScanToFileTask::SetTaskParams;
  void SetScanInfo() override;

  const DEVMON_REQUEST_DATA* Request() const { return m_pRequest; }

 protected:
  // The request's window in inches into the scan area; false, nothing
  // taken, for a resolution or area no scan can have.
  bool TakeRequestArea();
  // The request's device, resolution, content and colour after the base
  // set-up.
  void ApplyRequest(int dpiX, int dpiY);

  DEVMON_REQUEST_DATA* m_pRequest = nullptr;
};
