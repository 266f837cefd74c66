// COpPanelScanToFaxTask: a panel request's scan to fax: the center's fax
// task with the request's scan settings; after each page the e-mail and
// fax question decides whether another follows.
#pragma once

#include "center/tasks/FaxTask.h"
#include "center/tasks/OpPanelScanTask.h"

class COpPanelScanToFaxTask : public OpPanelScanTask<FaxTask> {
 public:
  COpPanelScanToFaxTask();
  ~COpPanelScanToFaxTask() override;

  int SetTaskParams(DEVMON_REQUEST_DATA* request) override;
  using OpPanelScanTask::SetTaskParams;
};
