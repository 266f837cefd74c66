/*
 * Supplies only a task name and an error heading; the shared panel scan handles the request.
 */
#include "center/tasks/OpPanelScanToFileTask.h"

OpPanelScanToFileTask::OpPanelScanToFileTask()
    : OpPanelScanTask("OpPanelScanToFileTask", "Error(s) in OpPanelScanToFileTask::SetScanInfo\n") {}

OpPanelScanToFileTask::~OpPanelScanToFileTask() = default;
