// OpPanelScanToFileTask: a panel request's scan to a file on a local
// device: the center's scan to file with the device, resolution, scan
// window, colour format and content type taken from the request. The
// network variant builds on it.
#pragma once

#include "center/tasks/OpPanelScanTask.h"
#include "center/tasks/ScanToFileTask.h"

class OpPanelScanToFileTask : public OpPanelScanTask<ScanToFileTask> {
 public:
  OpPanelScanToFileTask();
  ~OpPanelScanToFileTask() override;
};
