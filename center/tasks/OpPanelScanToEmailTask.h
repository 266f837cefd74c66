// OpPanelScanToEmailTask: a panel request's scan to e-mail: the center's
// e-mail task with the request's scan settings; after each page the
// e-mail and fax question decides whether another follows.
#pragma once

#include "center/tasks/EmailTask.h"
#include "center/tasks/OpPanelScanTask.h"

class OpPanelScanToEmailTask : public OpPanelScanTask<CEmailTask> {
 public:
  OpPanelScanToEmailTask();
  ~OpPanelScanToEmailTask() override;

  int SetTaskParams(DEVMON_REQUEST_DATA* request) override;
  using OpPanelScanTask::SetTaskParams;
};
